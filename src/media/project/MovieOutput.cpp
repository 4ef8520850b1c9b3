/*
 * Drives an FFmpeg muxer whose bytes go through a descriptor the object already owns. Streams and
 * fragmenting are set up first, then come writeHeader, the packets and writeTrailer. Failed FFmpeg
 * calls in these steps surface as exceptions, while the callbacks FFmpeg makes return error codes.
 */
#include "media/project/MovieOutput.h"

#include <cerrno>
#include <cstring>

extern "C" {
#include <libavutil/opt.h>
}

#include "media/project/FFmpegLog.h"
#include "media/project/MediaError.h"

namespace mirovan {

MovieOutput::MovieOutput(UniqueFd file, std::filesystem::path path, const char* formatName, bool fastStart)
    : m_file(std::move(file)), m_path(std::move(path)), m_fastStart(fastStart) {
    routeFFmpegLog();
    checkFFmpeg(avformat_alloc_output_context2(&m_format, nullptr, formatName, m_path.c_str()),
                "Cannot create the movie");
    m_io = makeFileIOContext(m_file.get(), true);
    m_format->pb = m_io;
    m_format->opaque = this;
    // The only file the muxer may open is its own output, to reread it for the index
    // move; everything goes through our descriptor.
    m_format->io_open = openForRereading;
    m_format->io_close2 = closeRereading;
}

MovieOutput::~MovieOutput() {
    if (m_format)
        avformat_free_context(m_format);
    // Freed after the context that points to it; avformat_free_context leaves a caller's own pb
    // alone.
    freeFileIOContext(m_io);
}

int MovieOutput::openForRereading(AVFormatContext* format, AVIOContext** io, const char* url, int flags,
                                  AVDictionary**) {
    auto* self = static_cast<MovieOutput*>(format->opaque);
    // The comparison is on the exact path given to the constructor; any other file, or opening for
    // writing, is refused.
    if ((flags & AVIO_FLAG_WRITE) || !url || self->m_path != url)
        return AVERROR(EPERM);
    try {
        *io = makeFileIOContext(self->m_file.get(), false);
    } catch (const MediaError& error) {
        // An exception must not pass through the muxer's C code, so it goes back as an error code.
        return error.code();
    }
    return 0;
}

int MovieOutput::closeRereading(AVFormatContext*, AVIOContext* io) {
    freeFileIOContext(io);
    return 0;
}

AVStream* MovieOutput::addStream(const AVCodecContext* encoder) {
    AVStream* stream = addStream(encoder->time_base);
    checkFFmpeg(avcodec_parameters_from_context(stream->codecpar, encoder), "Cannot set up a stream");
    return stream;
}

AVStream* MovieOutput::addStream(AVRational timeBase) {
    AVStream* stream = avformat_new_stream(m_format, nullptr);
    if (!stream)
        throw MediaError("Cannot add a stream", AVERROR(ENOMEM));
    stream->time_base = timeBase;
    return stream;
}

void MovieOutput::fragment(int64_t microseconds) {
    m_fragmentMicroseconds = microseconds;
    // Makes FFmpeg flush its I/O buffer after packets instead of waiting for it to fill.
    m_format->flags |= AVFMT_FLAG_FLUSH_PACKETS;
}

void MovieOutput::writeHeader() {
    AVDictionary* options = nullptr;
    if (m_fastStart)
        av_dict_set(&options, "movflags", "+faststart", 0);
    if (m_fragmentMicroseconds > 0) {
        // Appending keeps an earlier value: with fast start the flags become
        // "+faststart+empty_moov+default_base_moof".
        av_dict_set(&options, "movflags", "+empty_moov+default_base_moof", AV_DICT_APPEND);
        av_dict_set_int(&options, "frag_duration", m_fragmentMicroseconds, 0);
    }
    int result = avformat_write_header(m_format, &options);
    // Freed before the check, which may throw.
    av_dict_free(&options);
    checkFFmpeg(result, "Cannot start writing the movie");
}

void MovieOutput::writePacket(AVPacket* packet, AVStream* stream, AVRational encoderTimeBase) {
    // Uses the stream's time base as it is after writeHeader, which may replace the one asked for.
    // From 1/30 to 1/15360, a pts of 2 becomes 1024.
    av_packet_rescale_ts(packet, encoderTimeBase, stream->time_base);
    packet->stream_index = stream->index;
    checkFFmpeg(av_interleaved_write_frame(m_format, packet), "Cannot write to the movie");
}

void MovieOutput::writeTrailer() {
    checkFFmpeg(av_write_trailer(m_format), "Cannot finish the movie");
    // Pushes out the last buffered bytes, so that a write failing only now is still reported.
    avio_flush(m_io);
    if (m_io->error < 0)
        throw MediaError("Cannot finish the movie", m_io->error);
}

}  // namespace mirovan
