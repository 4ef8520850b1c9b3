/*
 * Stores H.264 packets that are already encoded in a fragmented movie, without encoding them
 * again. Writing runs one packet behind: each write() sends out the packet before it, whose
 * duration is now known, and close() sends the last one and the trailer. A negative m_heldTime
 * means no packet is held.
 */
#include "media/recording/SegmentMovie.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include "media/project/MediaError.h"
#include "media/project/MediaFileIO.h"

namespace mirovan {
namespace {

constexpr AVRational kMicroseconds{1, 1000000};
constexpr int64_t kFragmentMicroseconds = 2000000;
// A frame's length when nothing says otherwise (the close at the last frame's own time).
constexpr int64_t kOneFrame = 16667;

// Unlinks by name within the opened parent folder. Its result is not checked, so the error that
// led here is the one the caller gets.
void removeConfined(const ConfinedPath& path) {
    UniqueFd folder = openConfined(path.parent(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    if (folder)
        ::unlinkat(folder.get(), path.filename().c_str(), 0);
}

}  // namespace

std::unique_ptr<SegmentMovie> SegmentMovie::create(const ConfinedPath& path, int width, int height,
                                                   std::span<const uint8_t> extradata) {
    std::unique_ptr<SegmentMovie> movie(new SegmentMovie());
    // Outside the try block, so a failure to create the file never removes one that already had
    // this name.
    UniqueFd file = createNewFile(path);
    try {
        movie->m_output = std::make_unique<MovieOutput>(std::move(file), path.full(), "mov", false);
        movie->m_output->fragment(kFragmentMicroseconds);
        AVStream* stream = movie->m_output->addStream(kMicroseconds);
        AVCodecParameters* parameters = stream->codecpar;
        parameters->codec_type = AVMEDIA_TYPE_VIDEO;
        parameters->codec_id = AV_CODEC_ID_H264;
        parameters->width = width;
        parameters->height = height;
        parameters->color_primaries = AVCOL_PRI_BT709;
        parameters->color_trc = AVCOL_TRC_BT709;
        parameters->color_space = AVCOL_SPC_BT709;
        // FFmpeg frees this with the stream, so it must come from FFmpeg's allocator, and its
        // parsers may read past the end, hence the zeroed padding that extradata_size leaves out.
        parameters->extradata = static_cast<uint8_t*>(av_mallocz(extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!parameters->extradata)
            throw MediaError("Cannot add the segment's track", AVERROR(ENOMEM));
        std::memcpy(parameters->extradata, extradata.data(), extradata.size());
        parameters->extradata_size = static_cast<int>(extradata.size());
        movie->m_stream = stream;
        movie->m_output->writeHeader();
        movie->m_held = makePacket();
        if (!movie->m_held)
            throw MediaError("Cannot start the segment", AVERROR(ENOMEM));
    } catch (...) {
        // Lets go of the output before its file is removed.
        movie.reset();
        removeConfined(path);
        throw;
    }
    return movie;
}

SegmentMovie::~SegmentMovie() = default;

void SegmentMovie::write(AVPacket* packet, int64_t time) {
    // With times 0 and 16000, the second call writes the first packet with duration 16000.
    if (m_heldTime >= 0)
        writeHeld(time - m_heldTime);
    av_packet_move_ref(m_held.get(), packet);
    m_heldTime = time;
}

void SegmentMovie::writeHeld(int64_t duration) {
    AVPacket* packet = m_held.get();
    // Decode and display times are equal, so packets must come in display order.
    packet->pts = packet->dts = m_heldTime;
    packet->duration = duration;
    // Cleared before the write, so if that throws, close() does not send the packet again.
    m_heldTime = -1;
    m_output->writePacket(packet, m_stream, kMicroseconds);
}

void SegmentMovie::close(int64_t end) {
    if (m_closed)
        return;
    // Set first, so a close that throws is not tried again.
    m_closed = true;
    // A packet held at 33000 lasts 17000 when the end is 50000, and 16667 when the end is 33000.
    if (m_heldTime >= 0)
        writeHeld(end > m_heldTime ? end - m_heldTime : kOneFrame);
    m_output->writeTrailer();
}

}  // namespace mirovan
