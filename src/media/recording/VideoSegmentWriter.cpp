/*
 * Pictures from other threads pass through a one-slot mailbox to a serial queue, where they are
 * converted, encoded as H.264 and written to the open segment. append posts a drain, drain empties
 * the slot, and write opens an encoder and a segment when none is open. A change of picture size
 * or a failed encode closes the segment, and the next accepted picture starts another. finish runs
 * on the same queue, so it comes after the drains posted before it, and pictures reaching write
 * after it are ignored.
 */
#include "media/recording/VideoSegmentWriter.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/imgutils.h>
}

#include "media/project/MediaError.h"
#include "media/project/Rec709Picture.h"
#include "media/project/VideoEncoding.h"
#include "platform/core/Log.h"

namespace mirovan {
namespace {

const LogCategory kVideoSegmentWriterLog("VideoSegmentWriter");

}  // namespace

// With the webcam values 1280 by 720 gives 0.12 × 921600 × 30 = 3317760, which is kept, while 1920
// by 1080 gives 7464960 and is held to 6000000.
double VideoSegmentQuality::averageBitRate(int width, int height) const {
    const double rate = bitsPerPixel * width * height * frameRate;
    return std::min(std::max(rate, minimumBitRate), maximumBitRate);
}

VideoSegmentWriter::VideoSegmentWriter(ConfinedPath folder, std::string prefix, VideoSegmentQuality quality)
    : m_quality(quality), m_series(std::move(folder), std::move(prefix)) {}

VideoSegmentWriter::~VideoSegmentWriter() = default;

void VideoSegmentWriter::append(VideoFrameRef frame, double time) {
    std::lock_guard lock(m_mailboxLock);
    if (m_waiting) {
        ++m_dropped;
        // Logs the 1st, 100th, 200th drop and so on, so an encoder that stays behind does not
        // flood the log.
        if (m_dropped == 1 || m_dropped % 100 == 0)
            kVideoSegmentWriterLog.warning("{}: the encoder is behind; {} pictures dropped so far", m_series.prefix(),
                                           m_dropped);
    }
    m_waiting = Waiting{std::move(frame), time};
    // One posted drain is enough for whatever the slot holds. The flag is cleared under the same
    // lock that empties the slot, so a picture arriving later posts a drain of its own and is not
    // stranded.
    if (!m_drainPosted) {
        m_drainPosted = true;
        m_queue.post([this] { drain(); });
    }
}

void VideoSegmentWriter::drain() {
    std::optional<Waiting> waiting;
    {
        std::lock_guard lock(m_mailboxLock);
        // The exchange really empties the slot; moving out of the optional would leave it engaged,
        // and the next append would count a false drop.
        waiting = std::exchange(m_waiting, std::nullopt);
        m_drainPosted = false;
    }
    // Encoding happens outside the lock, so append does not wait for it.
    if (waiting)
        write(waiting->frame, waiting->time);
}

Completion<std::vector<VideoSegment>> VideoSegmentWriter::finish(double end) {
    return m_queue.complete<std::vector<VideoSegment>>([this, end] {
        // Takes a picture whose own drain is queued behind this work; that drain then finds an
        // empty slot.
        drain();
        closeSegment(end);
        // Set only after the last picture is written, because write refuses everything from here
        // on.
        m_isClosed = true;
        if (m_dropped > 0)
            kVideoSegmentWriterLog.info("{}: {} pictures dropped in all", m_series.prefix(), m_dropped);
        return m_series.segments();
    });
}

std::vector<VideoSegment> VideoSegmentWriter::segments() {
    return m_queue.read([this] { return m_series.segments(); });
}

std::exception_ptr VideoSegmentWriter::problem() {
    return m_queue.read([this] { return m_series.problem(); });
}

uint64_t VideoSegmentWriter::droppedFrames() const {
    std::lock_guard lock(m_mailboxLock);
    return m_dropped;
}

// The negated comparison also turns away a NaN time, and the initial m_lastTime of -1e300 lets the
// first picture through.
void VideoSegmentWriter::write(const VideoFrameRef& frame, double time) {
    // Times must increase by at least the files' microsecond.
    if (m_isClosed || !frame || !(time - m_lastTime >= 1e-6))
        return;
    const VideoSegment* open = m_series.current();
    // Compared with the source size, not the encoder's even one: a picture 101 wide is encoded 100
    // wide and would otherwise start a new file each time.
    if (open && (frame->width() != m_sourceWidth || frame->height() != m_sourceHeight))
        closeSegment(time);
    if (!m_series.isOpen() && !openEncoder(frame->width(), frame->height(), time))
        return;
    try {
        // The frame's own pixels, without a copy; an odd last row or column is left out.
        const QImage picture(frame->data(), m_picture->width, m_picture->height, frame->bytesPerRow(),
                             QImage::Format_RGB32);
        // The encoder may still hold a reference to the previous picture's buffer, so a shared
        // buffer is replaced before it is overwritten.
        checkFFmpeg(av_frame_make_writable(m_picture.get()), "Cannot encode");
        convertToRec709(picture, *m_picture);
        // Microseconds since the segment's start: 12.5 s in a segment begun at 12 s becomes
        // 500000.
        m_picture->pts = std::llround((time - m_series.current()->start) * 1e6);
        encodeAndDrain(m_encoder.get(), m_picture.get(), m_packet.get(), [&](AVPacket* packet) { writePacket(packet); });
    } catch (...) {
        m_series.setProblem(std::current_exception());
        closeSegment(m_lastTime);
        return;
    }
    // A failed packet write may have closed the segment, and then this picture does not count as
    // the last one.
    if (m_series.isOpen())
        m_lastTime = time;
}

bool VideoSegmentWriter::openEncoder(int width, int height, double time) {
    // The encoder needs even sizes.
    const int evenWidth = width & ~1;
    // Clearing the lowest bit turns 1081 into 1080; a side of 1 becomes 0 and is refused below.
    const int evenHeight = height & ~1;
    try {
        if (evenWidth < 2 || evenHeight < 2)
            throw MediaError("Cannot encode a picture of " + std::to_string(width) + " by " + std::to_string(height),
                             AVERROR(EINVAL));
        VideoEncoderSettings settings;
        settings.codec = VideoEncoderSettings::Codec::h264;
        settings.width = evenWidth;
        settings.height = evenHeight;
        settings.frameRate = {m_quality.frameRate, 1};
        settings.averageBitRate = m_quality.averageBitRate(evenWidth, evenHeight);
        // Two seconds of pictures at the nominal rate, 60 at 30 a second.
        settings.keyFrameInterval = 2 * m_quality.frameRate;
        settings.realTime = true;
        // Must agree with the factor 1e6 used in write and writePacket.
        settings.timeBase = {1, 1000000};
        m_encoder = openVideoEncoder(settings, true);
        m_picture.reset(av_frame_alloc());
        m_packet.reset(av_packet_alloc());
        if (!m_picture || !m_packet)
            throw MediaError("Cannot encode", AVERROR(ENOMEM));
        m_picture->format = AV_PIX_FMT_YUV420P;
        m_picture->width = evenWidth;
        m_picture->height = evenHeight;
        checkFFmpeg(av_frame_get_buffer(m_picture.get(), 0), "Cannot encode");
    } catch (...) {
        m_series.setProblem(std::current_exception());
        m_encoder.reset();
        return false;
    }
    // The codec fills in its extradata while opening, so the series can only be opened after the
    // encoder.
    const std::vector<uint8_t> extradata(m_encoder->extradata, m_encoder->extradata + m_encoder->extradata_size);
    if (!m_series.open(evenWidth, evenHeight, time, extradata)) {
        m_encoder.reset();
        return false;
    }
    m_sourceWidth = width;
    m_sourceHeight = height;
    return true;
}

void VideoSegmentWriter::writePacket(AVPacket* packet) {
    // Encoded pictures come out in order and without delay (no reordering); after a
    // failed write the file is closed and the rest of the picture is dropped.
    if (const VideoSegment* open = m_series.current())
        m_series.write(packet, open->start + static_cast<double>(packet->pts) / 1e6);
}

void VideoSegmentWriter::closeSegment(double time) {
    if (!m_series.isOpen())
        return;
    try {
        // A null picture flushes the encoder. This must precede closing the series, since the
        // remaining packets still belong in the open file; a failure here is recorded and the file
        // is closed all the same.
        encodeAndDrain(m_encoder.get(), nullptr, m_packet.get(), [&](AVPacket* packet) { writePacket(packet); });
    } catch (...) {
        m_series.setProblem(std::current_exception());
    }
    m_series.close(time);
    // A flushed encoder takes no more pictures, so the next segment needs a new one.
    m_encoder.reset();
}

}  // namespace mirovan
