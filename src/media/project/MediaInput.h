#pragma once

#include <cstdint>

extern "C" {
#include <libavformat/avformat.h>
}

#include "media/project/FFmpegPointers.h"
#include "media/project/MediaFileIO.h"
#include "video/RecycledPictureMemory.h"

namespace mirovan {

// One media file opened for demuxing. Only the container families this program reads
// are allowed (QuickTime/MPEG-4, MP3, WAV, AAC, FLAC, AIFF, Ogg, CAF), and the file is
// read through our own descriptor with every further open refused, so a playlist or a
// reference movie cannot make FFmpeg read another file or a URL.
class MediaInput {
public:
    // Opens the file and reads its stream information; a file larger than `maxBytes`, or a
    // movie whose index claims more than the file holds (movieIndexOverclaim), is refused
    // before FFmpeg reads it. Throws MediaError.
    explicit MediaInput(const ConfinedPath& path, uint64_t maxBytes = UINT64_MAX);
    ~MediaInput();
    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;

    AVFormatContext* context() const { return m_format; }
    // The first stream of the type, or -1.
    int firstStream(AVMediaType type) const;
    AVStream* stream(int index) const { return m_format->streams[index]; }
    // An opened decoder for the stream; `threads` 0 lets FFmpeg choose. Throws MediaError.
    CodecContextPtr openDecoder(int streamIndex, int threads = 0,
                                PictureMemory memory = PictureMemory::perDecoder) const;

    // The demuxer families allowed, as FFmpeg's format_whitelist.
    static const char* allowedFormats();

    // The largest picture any decoder of ours is allowed to make: a phone or tablet screen
    // with room to spare. A stream claiming more is refused by the decoder before it
    // allocates the picture.
    static constexpr int64_t kLargestPicturePixels = int64_t{4096} * 4096;

private:
    UniqueFd m_fd;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
};

}  // namespace mirovan
