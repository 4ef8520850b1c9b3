/*
 * Opens a media file for demuxing and makes decoders for its streams. The constructor checks the
 * file's size and index on the bare descriptor, then lets FFmpeg recognise the container and probe
 * the streams through an I/O context over that same descriptor. The format context uses the I/O
 * context, which uses the descriptor, so they are released in that order, both in the destructor
 * and when opening fails.
 */
#include "media/project/MediaInput.h"

#include <cerrno>
#include <sys/stat.h>
#include <vector>

extern "C" {
#include <libavutil/dict.h>
}

#include "media/project/FFmpegLog.h"
#include "media/project/MediaError.h"
#include "media/project/MovieIndexCheck.h"
#include "platform/core/RegularFile.h"

namespace mirovan {

namespace {

// FFmpeg calls this when a demuxer wants to open something besides the file itself.
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

}  // namespace

const char* MediaInput::allowedFormats() {
    return "mov,mp3,wav,aac,flac,aiff,ogg,caf";
}

MediaInput::MediaInput(const ConfinedPath& path, uint64_t maxBytes) : m_fd(openRegularFileForReading(path)) {
    struct stat info {};
    if (::fstat(m_fd.get(), &info) != 0)
        throw MediaError("Cannot read " + path.string(), AVERROR(errno));
    if (static_cast<uint64_t>(info.st_size) > maxBytes)
        throw MediaError("Cannot read " + path.string(), AVERROR(EFBIG),
                         "it is " + byteSizeText(static_cast<uint64_t>(info.st_size)) + ", more than the " +
                             byteSizeText(maxBytes) + " such a file may be");
    // FFmpeg would size its tables from what the index claims before reading them.
    if (const auto overclaim = movieIndexOverclaim(m_fd.get(), static_cast<uint64_t>(info.st_size)))
        throw MediaError("Cannot read " + path.string(), AVERROR_INVALIDDATA, *overclaim);
    // Done before the container is opened, so that what FFmpeg says about a damaged file reaches
    // the program's log.
    routeFFmpegLog();
    m_io = makeFileIOContext(m_fd.get(), false);
    m_format = avformat_alloc_context();
    // The destructor does not run when a constructor throws, so each failure from here on frees
    // the I/O context by hand; the descriptor, a finished member, closes itself.
    if (!m_format) {
        freeFileIOContext(m_io);
        throw MediaError("Cannot open " + path.string(), AVERROR(ENOMEM));
    }
    // With `pb` set beforehand, avformat_open_input reads through it and does not open the path,
    // which then serves as a name. The custom I/O flag keeps FFmpeg from closing a context that is
    // ours to free.
    m_format->pb = m_io;
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    m_format->io_open = refuseNestedOpen;

    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", allowedFormats(), 0);
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int result = avformat_open_input(&m_format, path.string().c_str(), nullptr, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed after success and
    // failure alike.
    av_dict_free(&options);
    if (result < 0) {
        // avformat_open_input frees the context on failure.
        freeFileIOContext(m_io);
        // A container outside the allowed list is refused with EINVAL.
        const int reasonCode = result == AVERROR(EINVAL) ? AVERROR_INVALIDDATA : result;
        throw MediaError("Cannot read " + path.string(), result, mediaErrorReason(reasonCode));
    }
    // The probing decoders are bound like ours: a header may claim any picture size.
    std::vector<AVDictionary*> streamOptions(m_format->nb_streams, nullptr);
    // avformat_find_stream_info takes one dictionary for each stream, in stream order;
    // av_dict_set_int creates each from its null entry.
    for (AVDictionary*& streamOption : streamOptions)
        av_dict_set_int(&streamOption, "max_pixels", kLargestPicturePixels, 0);
    result = avformat_find_stream_info(m_format, streamOptions.empty() ? nullptr : streamOptions.data());
    for (AVDictionary*& streamOption : streamOptions)
        av_dict_free(&streamOption);
    // Unlike after a failed open, the format context still exists here and has to be closed,
    // before the I/O context it reads from.
    if (result < 0) {
        avformat_close_input(&m_format);
        freeFileIOContext(m_io);
        throw MediaError("Cannot read " + path.string(), result);
    }
}

MediaInput::~MediaInput() {
    avformat_close_input(&m_format);
    freeFileIOContext(m_io);
}

int MediaInput::firstStream(AVMediaType type) const {
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        // Cover art appears as a video stream with this disposition. Passing over it makes a song
        // with a cover answer -1 for video, not the index of a still picture.
        if (m_format->streams[i]->codecpar->codec_type == type &&
            !(m_format->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return static_cast<int>(i);
    }
    return -1;
}

// `streamIndex` is used unchecked, so a -1 from firstStream must be dealt with before the call.
CodecContextPtr MediaInput::openDecoder(int streamIndex, int threads, PictureMemory memory) const {
    const AVCodecParameters* parameters = m_format->streams[streamIndex]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
        throw MediaError("No decoder for the stream", AVERROR_DECODER_NOT_FOUND);
    CodecContextPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder)
        throw MediaError("Cannot create decoder", AVERROR(ENOMEM));
    checkFFmpeg(avcodec_parameters_to_context(decoder.get(), parameters), "Cannot set up decoder");
    // Tells the decoder the unit of the packets' times, which avcodec_parameters_to_context does
    // not copy.
    decoder->pkt_timebase = m_format->streams[streamIndex]->time_base;
    decoder->thread_count = threads;
    decoder->max_pixels = kLargestPicturePixels;
    // The picture memory, like the thread count, has to be settled before avcodec_open2, when the
    // decoder sets up its threads.
    if (memory == PictureMemory::recycled)
        useRecycledPictureMemory(*decoder);
    checkFFmpeg(avcodec_open2(decoder.get(), codec, nullptr), "Cannot open decoder");
    return decoder;
}

}  // namespace mirovan
