#pragma once

#include <filesystem>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "media/project/MediaFileIO.h"

namespace mirovan {

// The muxer side of a movie file that we created ourselves (see createNewFile): MPEG-4
// ("mp4") or QuickTime ("mov"), optionally with the index moved to the front for
// playback while downloading, or cut into fragments. Packets from several encoders are
// interleaved here.
class MovieOutput {
public:
    MovieOutput(UniqueFd file, std::filesystem::path path, const char* formatName, bool fastStart);
    ~MovieOutput();
    MovieOutput(const MovieOutput&) = delete;
    MovieOutput& operator=(const MovieOutput&) = delete;

    // A stream carrying the encoder's output. Call before writeHeader.
    AVStream* addStream(const AVCodecContext* encoder);
    // A stream of media compressed elsewhere, its times in `timeBase`; the caller describes
    // it in its codecpar. Call before writeHeader.
    AVStream* addStream(AVRational timeBase);
    // Cuts the movie into fragments of at most `microseconds` that reach the disk as they
    // close, so a file cut off midway keeps every fragment written before. Call before
    // writeHeader.
    void fragment(int64_t microseconds);
    void writeHeader();
    // Writes (and takes the contents of) a packet in the encoder's time base.
    void writePacket(AVPacket* packet, AVStream* stream, AVRational encoderTimeBase);
    void writeTrailer();

    const std::filesystem::path& path() const { return m_path; }
    int fd() const { return m_file.get(); }

private:
    static int openForRereading(AVFormatContext* format, AVIOContext** io, const char* url, int flags,
                                AVDictionary** options);
    static int closeRereading(AVFormatContext* format, AVIOContext* io);

    UniqueFd m_file;
    std::filesystem::path m_path;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
    bool m_fastStart;
    int64_t m_fragmentMicroseconds = 0;
};

}  // namespace mirovan
