/*
 * Decodes one movie's video stream into timed pictures, and holds helpers to turn a converted
 * frame and wrap it as a QImage. `seek` and `moveTo` only set the position; `next` then pulls
 * pictures from `decodeOne` and drops those that are over before it. `moveTo` avoids a seek when
 * decoding onward reaches the time without rereading a key frame. That choice rests on the last
 * picture handed out and the timestamp of the last packet sent, which `next` and `decodeOne` keep
 * up to date.
 */
#include "media/project/SegmentDecoder.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "media/project/MediaError.h"
#include "platform/core/Numeric.h"

extern "C" {
#include <libavutil/display.h>
}

namespace mirovan {

namespace {

std::shared_ptr<AVFrame> shareFrame(AVFrame* frame) {
    return std::shared_ptr<AVFrame>(frame, [](AVFrame* f) { av_frame_free(&f); });
}

}  // namespace

int SegmentDecoder::displayQuarterTurns(const AVStream* stream) {
    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!matrix || size < 9 * sizeof(int32_t))
        return 0;
    // The matrix turns counterclockwise by this many degrees.
    const double rotation = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (!std::isfinite(rotation))
        return 0;
    // Negated to count clockwise turns and rounded to the nearest quarter: a rotation of 90 gives
    // -1, which becomes 3, and -90 gives 1.
    const long turns = std::lround(-rotation / 90) % 4;
    return static_cast<int>(turns < 0 ? turns + 4 : turns);
}

SegmentDecoder::SegmentDecoder(const ConfinedPath& file, PictureMemory memory, DecoderThreads threads)
    : m_input(file), m_stream(m_input.firstStream(AVMEDIA_TYPE_VIDEO)) {
    if (m_stream < 0)
        throw MediaError("No video in " + file.string(), AVERROR_STREAM_NOT_FOUND);
    AVStream* stream = m_input.stream(m_stream);
    m_timeBase = stream->time_base;
    // The average rate is preferred, then the stream's base rate, then 30 a second. The resulting
    // duration stands in for pictures that carry none: at 25 a second, 0.04 s.
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    m_frameDuration = rate.num > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 30;
    m_decoder = m_input.openDecoder(m_stream, threads == DecoderThreads::one ? 1 : 0, memory);
    m_quarterTurns = displayQuarterTurns(stream);
    m_packet = makePacket();
    // Other streams are never read.
    for (unsigned i = 0; i < m_input.context()->nb_streams; ++i)
        if (static_cast<int>(i) != m_stream)
            m_input.context()->streams[i]->discard = AVDISCARD_ALL;
}

void SegmentDecoder::seek(double seconds) {
    m_skipBefore = seconds;
    m_draining = false;
    m_ended = false;
    m_lastSentDts = AV_NOPTS_VALUE;
    m_lastDelivered.reset();
    m_resumed = false;
    if (seconds > 0) {
        // Rounded down to a tick: 1.26 s in a time base of 1/10 is tick 12. The backward flag
        // lands on a key frame at or before it, and `next` skips the pictures in between. If that
        // seek fails, decoding starts from the beginning.
        const auto target = saturatingCast<int64_t>(std::floor(seconds / av_q2d(m_timeBase)));
        if (av_seek_frame(m_input.context(), m_stream, target, AVSEEK_FLAG_BACKWARD) < 0)
            av_seek_frame(m_input.context(), m_stream, 0, AVSEEK_FLAG_BACKWARD);
    } else {
        av_seek_frame(m_input.context(), m_stream, 0, AVSEEK_FLAG_BACKWARD);
    }
    // Drops pictures still queued from the old position, and lets a decoder that was drained at
    // the end of the file take packets again.
    avcodec_flush_buffers(m_decoder.get());
}

void SegmentDecoder::moveTo(double seconds) {
    if (!decodesStraightOnTo(seconds)) {
        seek(seconds);
        return;
    }
    m_skipBefore = seconds;
    // The picture handed out last may still be on screen at the new time, so `next` is told to
    // consider it once more.
    m_resumed = true;
}

bool SegmentDecoder::decodesStraightOnTo(double seconds) const {
    // Pictures before the last one handed out are gone, so only a later time can be reached.
    if (m_ended || !m_lastDelivered || seconds < m_lastDelivered->time || m_lastSentDts == AV_NOPTS_VALUE)
        return false;
    AVStream* stream = m_input.stream(m_stream);
    const auto target = saturatingCast<int64_t>(std::floor(seconds / av_q2d(m_timeBase)));
    // With the last packet sent at 4.2 s and a target of 5 s, a key frame at 4 s means decoding
    // on; one at 4.8 s means seeking, which skips the pictures before it. Without an index entry
    // it seeks.
    const AVIndexEntry* key = avformat_index_get_entry_from_timestamp(stream, target, AVSEEK_FLAG_BACKWARD);
    // The key frame a seek would start from has been read already.
    return key && key->timestamp <= m_lastSentDts;
}

std::optional<DecodedPicture> SegmentDecoder::next(bool lastWhenPastEnd) {
    // A picture is shown until the next one starts; it counts when it is still on screen
    // at the requested position.
    const auto shows = [this](const DecodedPicture& picture) {
        // A picture at 1.00 s lasting 0.04 s shows at 1.03 but not at 1.04. The small margin keeps
        // rounding from counting a picture that ends right at the position.
        return picture.time + picture.duration > m_skipBefore + 1e-9;
    };
    std::optional<DecodedPicture> last;
    // The flag is cleared as it is read; otherwise each further call would return the same picture
    // again.
    if (std::exchange(m_resumed, false) && m_lastDelivered) {
        if (shows(*m_lastDelivered))
            return m_lastDelivered;
        // When nothing follows, it is the file's last picture.
        if (lastWhenPastEnd)
            last = m_lastDelivered;
    }
    while (auto picture = decodeOne()) {
        if (shows(*picture)) {
            m_lastDelivered = picture;
            return picture;
        }
        if (lastWhenPastEnd)
            last = std::move(picture);
    }
    m_lastDelivered = last;
    return last;
}

// Asks the decoder for a picture first and feeds it a packet only when it wants more, since one
// packet may yield no picture or several. Empty at the end of the stream, on a decoding error or
// when no frame can be allocated.
std::optional<DecodedPicture> SegmentDecoder::decodeOne() {
    while (!m_ended) {
        AVFrame* frame = av_frame_alloc();
        if (!frame)
            return std::nullopt;
        int received = avcodec_receive_frame(m_decoder.get(), frame);
        if (received == 0) {
            int64_t pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
            DecodedPicture picture;
            picture.time = pts == AV_NOPTS_VALUE ? 0 : static_cast<double>(pts) * av_q2d(m_timeBase);
            picture.duration = frame->pkt_duration > 0 ? static_cast<double>(frame->pkt_duration) * av_q2d(m_timeBase)
                                                       : m_frameDuration;
            // Ownership passes to the shared pointer here; on the other paths the frame is freed
            // just below.
            picture.frame = shareFrame(frame);
            return picture;
        }
        av_frame_free(&frame);
        if (received == AVERROR_EOF) {
            m_ended = true;
            break;
        }
        if (received != AVERROR(EAGAIN)) {
            m_ended = true;
            break;
        }
        // After the end was signalled no more input can come, so a decoder still asking for some
        // ends the loop instead of spinning.
        if (m_draining) {
            m_ended = true;
            break;
        }
        // The decoder wants more input.
        for (;;) {
            int read = av_read_frame(m_input.context(), m_packet.get());
            if (read < 0) {
                // A null packet makes the decoder release the pictures it still holds back for
                // reordering; a read error is treated like the end of the file.
                avcodec_send_packet(m_decoder.get(), nullptr);
                m_draining = true;
                break;
            }
            bool ours = m_packet->stream_index == m_stream;
            if (ours) {
                // Recorded for `decodesStraightOnTo`, which compares it with the index's key
                // frames.
                m_lastSentDts = m_packet->dts != AV_NOPTS_VALUE ? m_packet->dts : m_packet->pts;
                avcodec_send_packet(m_decoder.get(), m_packet.get());
            }
            av_packet_unref(m_packet.get());
            if (ours)
                break;
        }
    }
    return std::nullopt;
}

VideoFrameRef turnedClockwise(const VideoFrameRef& frame, int quarterTurns) {
    // Brings any count into 0 to 3, so -1 becomes 3. With no turn left the same frame is returned,
    // shared and not copied.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (!frame || turns == 0)
        return frame;
    const int width = frame->width();
    const int height = frame->height();
    const bool sideways = turns % 2 == 1;
    const int outWidth = sideways ? height : width;
    const int outHeight = sideways ? width : height;
    std::vector<uint8_t> storage(std::size_t(outWidth) * outHeight * 4);
    auto* out = reinterpret_cast<uint32_t*>(storage.data());
    for (int y = 0; y < height; ++y) {
        // Source rows may be padded and are stepped by `bytesPerRow`; the output is packed at four
        // bytes a pixel.
        const auto* in = reinterpret_cast<const uint32_t*>(frame->data() + std::size_t(y) * frame->bytesPerRow());
        for (int x = 0; x < width; ++x) {
            // Where stored pixel (x, y) lands after the turns.
            int tx = x, ty = y;
            // For a picture 3 wide and 2 high, one turn gives 2 by 3: (0, 0) lands at (1, 0) and
            // (2, 1) at (0, 2).
            if (turns == 1) {
                tx = height - 1 - y;
                ty = x;
            } else if (turns == 2) {
                tx = width - 1 - x;
                ty = height - 1 - y;
            } else if (turns == 3) {
                tx = y;
                ty = width - 1 - x;
            }
            out[std::size_t(ty) * outWidth + tx] = in[x];
        }
    }
    return std::make_shared<VideoFrame>(outWidth, outHeight, outWidth * 4, std::move(storage));
}

QImage wrapFrameImage(const VideoFrameRef& frame) {
    if (!frame)
        return {};
    // The QImage uses the frame's pixels without copying them. This heap-held reference keeps them
    // alive until Qt calls the cleanup function, when the last image sharing the data goes away.
    auto* keeper = new VideoFrameRef(frame);
    return QImage(frame->data(), frame->width(), frame->height(), frame->bytesPerRow(),
                  QImage::Format_ARGB32_Premultiplied,
                  [](void* info) { delete static_cast<VideoFrameRef*>(info); }, keeper);
}

}  // namespace mirovan
