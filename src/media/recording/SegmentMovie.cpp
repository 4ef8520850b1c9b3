#include "media/recording/SegmentMovie.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include "media/project/FFmpegLog.h"
#include "media/project/MediaError.h"
#include "media/project/MediaFileIO.h"

namespace mirovan {
namespace {

constexpr AVRational kMicroseconds{1, 1000000};
constexpr int64_t kFragmentMicroseconds = 2000000;
// A frame's length when nothing says otherwise (the close at the last frame's own time).
constexpr int64_t kOneFrame = 16667;

void removeConfined(const ConfinedPath& path) {
    UniqueFd folder = openConfined(path.parent(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    if (folder)
        ::unlinkat(folder.get(), path.filename().c_str(), 0);
}

}  // namespace

SegmentMovie::SegmentMovie(UniqueFd file, ConfinedPath path) : m_file(std::move(file)), m_path(std::move(path)) {}

std::unique_ptr<SegmentMovie> SegmentMovie::create(const ConfinedPath& path, int width, int height,
                                                   const std::vector<uint8_t>& extradata) {
    routeFFmpegLog();
    std::unique_ptr<SegmentMovie> movie(new SegmentMovie(createNewFile(path), path));
    try {
        checkFFmpeg(avformat_alloc_output_context2(&movie->m_format, nullptr, "mov", nullptr),
                    "Cannot create the segment");
        movie->m_io = makeFileIOContext(movie->m_file.get(), true);
        movie->m_format->pb = movie->m_io;
        // Each fragment goes to the disk as soon as the muxer closes it.
        movie->m_format->flags |= AVFMT_FLAG_FLUSH_PACKETS;
        AVStream* stream = avformat_new_stream(movie->m_format, nullptr);
        if (!stream)
            throw MediaError("Cannot add the segment's track", AVERROR(ENOMEM));
        AVCodecParameters* parameters = stream->codecpar;
        parameters->codec_type = AVMEDIA_TYPE_VIDEO;
        parameters->codec_id = AV_CODEC_ID_H264;
        parameters->width = width;
        parameters->height = height;
        parameters->color_primaries = AVCOL_PRI_BT709;
        parameters->color_trc = AVCOL_TRC_BT709;
        parameters->color_space = AVCOL_SPC_BT709;
        parameters->extradata = static_cast<uint8_t*>(av_mallocz(extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!parameters->extradata)
            throw MediaError("Cannot add the segment's track", AVERROR(ENOMEM));
        std::memcpy(parameters->extradata, extradata.data(), extradata.size());
        parameters->extradata_size = static_cast<int>(extradata.size());
        stream->time_base = kMicroseconds;
        movie->m_stream = stream;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "movflags", "+empty_moov+default_base_moof", 0);
        av_dict_set_int(&options, "frag_duration", kFragmentMicroseconds, 0);
        const int result = avformat_write_header(movie->m_format, &options);
        av_dict_free(&options);
        checkFFmpeg(result, "Cannot start the segment");
        movie->m_held.reset(av_packet_alloc());
        if (!movie->m_held)
            throw MediaError("Cannot start the segment", AVERROR(ENOMEM));
    } catch (...) {
        movie.reset();
        removeConfined(path);
        throw;
    }
    return movie;
}

SegmentMovie::~SegmentMovie() {
    if (m_format)
        avformat_free_context(m_format);
    freeFileIOContext(m_io);
}

void SegmentMovie::write(AVPacket* packet, int64_t time) {
    if (m_heldTime >= 0)
        writeHeld(time - m_heldTime);
    av_packet_move_ref(m_held.get(), packet);
    m_heldTime = time;
}

void SegmentMovie::writeHeld(int64_t duration) {
    AVPacket* packet = m_held.get();
    packet->pts = packet->dts = av_rescale_q(m_heldTime, kMicroseconds, m_stream->time_base);
    packet->duration = av_rescale_q(duration, kMicroseconds, m_stream->time_base);
    packet->stream_index = m_stream->index;
    m_heldTime = -1;
    const int result = av_write_frame(m_format, packet);
    av_packet_unref(packet);
    checkFFmpeg(result, "Cannot write the segment");
}

void SegmentMovie::close(int64_t end) {
    if (m_closed)
        return;
    m_closed = true;
    if (m_heldTime >= 0)
        writeHeld(end > m_heldTime ? end - m_heldTime : kOneFrame);
    checkFFmpeg(av_write_trailer(m_format), "Cannot finish the segment");
    avio_flush(m_io);
    if (m_io->error < 0)
        throw MediaError("Cannot finish the segment", m_io->error);
}

}  // namespace mirovan
