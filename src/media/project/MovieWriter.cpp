/*
 * Encodes pictures and sound and hands their packets to a MovieOutput. A status leads from created
 * through writing to completed, with failed and cancelled as the other ends. Sound has to be added
 * before start, which writes the header; frames and audio are accepted only while writing, and
 * finish drains the encoders before the trailer. Work that can fail runs inside guarded, which
 * keeps the first failure and throws it again on later calls.
 */
#include "media/project/MovieWriter.h"

#include <algorithm>
#include <cerrno>

#include "media/project/MediaError.h"
#include "media/project/Rec709Picture.h"
#include "media/scene/RecordingError.h"
#include "platform/core/LargeBuffer.h"
#include "platform/core/Log.h"

extern "C" {
#include <libavutil/imgutils.h>
}

namespace mirovan {

namespace {

const LogCategory kMovieWriterLog("MovieWriter");

constexpr int64_t kExportAudioBitRate = 192000;

bool isHevc(RecordingFormat format) { return format == RecordingFormat::hevc; }

// Image formats whose bytes are already the source format (opaque content makes the
// premultiplied and straight forms identical).
bool matchesSource(QImage::Format image, RecordingFormat format) {
    if (isHevc(format))
        return image == QImage::Format_RGBA64 || image == QImage::Format_RGBA64_Premultiplied ||
               image == QImage::Format_RGBX64;
    return image == QImage::Format_ARGB32 || image == QImage::Format_ARGB32_Premultiplied ||
           image == QImage::Format_RGB32;
}

// The planes of an encoder frame in one LargeBuffer block, each row and plane on a 64-byte
// boundary: a frame is megabytes, and the first frames of an export would otherwise fault
// in every page of fresh memory while the encoder waits for them.
void allocateLargePlanes(AVFrame& frame) {
    constexpr int kAlignment = 64;
    const auto format = static_cast<AVPixelFormat>(frame.format);
    int linesizes[4];
    // The width is rounded up before the row sizes are taken, then each row size again. For 8-bit
    // 4:2:0 a width of 1000 gives rows of 1024 bytes for luma and 512 for chroma.
    checkFFmpeg(av_image_fill_linesizes(linesizes, format, FFALIGN(frame.width, kAlignment)),
                "Cannot allocate a frame");
    ptrdiff_t strides[4];
    for (int i = 0; i < 4; ++i)
        strides[i] = FFALIGN(linesizes[i], kAlignment);
    size_t sizes[4];
    checkFFmpeg(av_image_fill_plane_sizes(sizes, format, frame.height, strides), "Cannot allocate a frame");
    size_t offsets[4] = {};
    size_t total = 0;
    // A size of 0 marks the end of the planes. Each step adds a multiple of 64, so the offsets
    // stay aligned: a plane of 1000 bytes takes 1024 + 64 = 1088.
    for (int i = 0; i < 4 && sizes[i] > 0; ++i) {
        offsets[i] = total;
        // Room past each plane for vector loads that run over its last row.
        total += FFALIGN(sizes[i], size_t(kAlignment)) + kAlignment;
    }
    auto* block = static_cast<uint8_t*>(LargeBuffer::allocate(total));
    if (!block)
        throw MediaError("Cannot allocate a frame", AVERROR(ENOMEM));
    // The release callback gets only the data and one opaque pointer, so the block's size travels
    // as that pointer's value.
    const auto release = [](void* size, uint8_t* data) { LargeBuffer::release(data, reinterpret_cast<size_t>(size)); };
    frame.buf[0] = av_buffer_create(block, total, release, reinterpret_cast<void*>(total), 0);
    // The block has no owner until the buffer exists, so it is released here on failure.
    // Afterwards it goes with the last reference to the buffer.
    if (!frame.buf[0]) {
        LargeBuffer::release(block, total);
        throw MediaError("Cannot allocate a frame", AVERROR(ENOMEM));
    }
    for (int i = 0; i < 4 && sizes[i] > 0; ++i) {
        frame.data[i] = block + offsets[i];
        frame.linesize[i] = static_cast<int>(strides[i]);
    }
    frame.extended_data = frame.data;
}

}  // namespace

double MovieWriter::bitsPerPixel(RecordingFormat format) { return isHevc(format) ? 0.12 : 0.2; }

// Grows with the pixels per second but not below 8 Mbit/s. H.264 at 1920x1080 and 30 frames gets
// about 12.4 Mbit/s; at 1280x720 the product is about 5.5 Mbit/s and is raised to 8.
double MovieWriter::averageBitRate(int width, int height, RecordingFormat format, int frameRate) {
    return std::max(8'000'000.0, static_cast<double>(width) * height * frameRate * bitsPerPixel(format));
}

MovieWriter::MovieWriter(const std::filesystem::path& file, int width, int height, RecordingFormat format,
                         int frameRate, bool expectsRealTime)
    : m_format(format), m_width(width), m_height(height), m_frameRate(frameRate) {
    // Checked before the file is created, so bad arguments leave nothing on disk.
    if (width < 2 || height < 2 || frameRate < 1)
        throw MediaError("Cannot create the movie", AVERROR(EINVAL));
    // Stays outside the try below: if the file cannot be created, nothing at that path is removed.
    m_output = std::make_unique<MovieOutput>(createNewFile(file), file, isHevc(format) ? "mov" : "mp4", false);
    try {
        VideoEncoderSettings settings;
        settings.codec = isHevc(format) ? VideoEncoderSettings::Codec::hevcMain10 : VideoEncoderSettings::Codec::h264;
        settings.width = width;
        settings.height = height;
        settings.frameRate = {frameRate, 1};
        settings.averageBitRate = averageBitRate(width, height, format, frameRate);
        settings.keyFrameInterval = maxKeyFrameInterval(frameRate);
        settings.realTime = expectsRealTime;
        m_video = openVideoEncoder(settings, true);
        m_packet = makePacket();
    } catch (...) {
        // Takes the error of the removal, so that the encoder's exception is the one the caller
        // sees.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        throw;
    }
}

MovieWriter::~MovieWriter() = default;

// Runs `work` unless the writer has already failed. The first exception sets the status to failed,
// is logged and kept; later calls throw it again without running their work. Status checks made
// inside `work` therefore also end the writer for good when they throw.
template <class Work>
void MovieWriter::guarded(Work&& work) {
    if (m_status == Status::failed)
        throwFailure();
    try {
        work();
    } catch (...) {
        m_status = Status::failed;
        m_error = std::current_exception();
        try {
            throw;
        } catch (const std::exception& error) {
            kMovieWriterLog.warning("writing {} failed: {}", path().string(), error.what());
        }
        throwFailure();
    }
}

void MovieWriter::throwFailure() const {
    if (m_error)
        std::rethrow_exception(m_error);
    throw RecordingError(RecordingError::Kind::writerFailed);
}

// Works only before start, since the header must list every stream. If the encoder cannot be
// opened the movie goes on without sound: m_audio stays null and appendAudio then drops what it
// gets.
void MovieWriter::addAudioInput() {
    if (m_audio || m_status != Status::created)
        return;
    try {
        m_audio = std::make_unique<AacAudioEncoder>(kExportAudioBitRate, true);
    } catch (const std::exception& error) {
        kMovieWriterLog.warning("movie {} stays without sound: {}", path().string(), error.what());
    }
}

void MovieWriter::start() {
    if (m_status != Status::created)
        return;
    guarded([&] {
        m_videoStream = m_output->addStream(m_video.get());
        m_videoStream->avg_frame_rate = m_video->framerate;
        // hvc1 says that the parameter sets are in the sample description, the form Apple's
        // players expect for HEVC.
        if (isHevc(m_format))
            m_videoStream->codecpar->codec_tag = MKTAG('h', 'v', 'c', '1');
        if (m_audio) {
            m_audioStream = m_output->addStream(m_audio->context());
            // Packets reach this sink only once audio is written or finished, which the status
            // holds back until the header is out.
            m_audio->setPacketSink([this](AVPacket* packet) {
                m_output->writePacket(packet, m_audioStream, m_audio->context()->time_base);
            });
        }
        m_output->writeHeader();
        // Set last, so a failed header never leaves the writer accepting frames.
        m_status = Status::writing;
    });
}

// The size of the bare picture without the row and plane padding of makeEncoderFrame: 3,110,400
// bytes for 1920x1080 in 8-bit 4:2:0. A negative FFmpeg error becomes 0.
std::size_t MovieWriter::encoderFrameBytes() const {
    return static_cast<std::size_t>(std::max(0, av_image_get_buffer_size(m_video->pix_fmt, m_width, m_height, 1)));
}

FramePtr MovieWriter::makeEncoderFrame() const {
    FramePtr frame = makeFrame();
    frame->format = m_video->pix_fmt;
    frame->width = m_width;
    frame->height = m_height;
    frame->color_primaries = AVCOL_PRI_BT709;
    frame->color_trc = AVCOL_TRC_BT709;
    frame->colorspace = AVCOL_SPC_BT709;
    frame->color_range = AVCOL_RANGE_MPEG;
    allocateLargePlanes(*frame);
    return frame;
}

void MovieWriter::prepareToConvert(const QImage& image, AVFrame& frame) const {
    if (image.width() != m_width || image.height() != m_height)
        throw MediaError("The frame does not have the movie's size", AVERROR(EINVAL));
    // The encoder may still hold a reference to this frame from an earlier append. In that case
    // the frame gets its own copy, with the old pixels, before it is written to.
    checkFFmpeg(av_frame_make_writable(&frame), "Cannot allocate a frame");
}

// An image in another format is first converted by Qt and then takes the plain path; `dither`
// counts only for images already in the source format.
void MovieWriter::convert(const QImage& image, AVFrame& frame, Dither dither) const {
    prepareToConvert(image, frame);
    if (!matchesSource(image.format(), m_format))
        convertToRec709(image.convertToFormat(sourceImageFormat()), frame);
    else if (dither == Dither::added)
        convertDitheredToRec709(image, frame);
    else
        convertToRec709(image, frame);
}

// Rewrites only the `changed` region, so `frame` must already hold the picture before the change.
// An image in another format is converted whole.
void MovieWriter::convertChanged(const QImage& image, AVFrame& frame, const QRegion& changed) const {
    if (!matchesSource(image.format(), m_format)) {
        convert(image, frame, Dither::added);
        return;
    }
    prepareToConvert(image, frame);
    convertDitheredToRec709(image, frame, changed);
}

QImage::Format MovieWriter::sourceImageFormat() const {
    return isHevc(m_format) ? QImage::Format_RGBA64 : QImage::Format_ARGB32;
}

void MovieWriter::writeVideoPacket(AVPacket* packet) {
    m_output->writePacket(packet, m_videoStream, m_video->time_base);
}

// `frameIndex` becomes the pts in the encoder's time base. A frame sent before start or after
// finishVideoInput throws inside guarded and so fails the writer.
void MovieWriter::appendFrame(AVFrame& frame, int64_t frameIndex) {
    guarded([&] {
        if (m_status != Status::writing || m_videoFinished)
            throw RecordingError(RecordingError::Kind::writerFailed);
        if (frame.width != m_width || frame.height != m_height || frame.format != m_video->pix_fmt)
            throw MediaError("The frame does not have the movie's size", AVERROR(EINVAL));
        frame.pts = frameIndex;
        encodeAndDrain(m_video.get(), &frame, m_packet.get(), [this](AVPacket* packet) { writeVideoPacket(packet); });
    });
}

// `from` and `to` index whole tracks that begin at output sample 0, so the clamped start is also
// the output position. For 1000 samples, -100 to 1500 becomes 0 to 1000.
void MovieWriter::appendAudio(const std::vector<float>& left, const std::vector<float>& right,
                              int64_t from, int64_t to) {
    const auto available = static_cast<int64_t>(std::min(left.size(), right.size()));
    const int64_t begin = std::clamp<int64_t>(from, 0, available);
    const int64_t end = std::clamp<int64_t>(to, 0, available);
    if (end <= begin)
        return;
    const auto count = static_cast<size_t>(end - begin);
    appendAudio(std::span<const float>(left).subspan(static_cast<size_t>(begin), count),
                std::span<const float>(right).subspan(static_cast<size_t>(begin), count), begin);
}

// `first` is the output position of the first sample given. With 1000 samples written, 500 samples
// at 1200 come after 200 of silence, while 500 at 800 lose their first 200 and add 300. Samples
// before position 0 are dropped.
void MovieWriter::appendAudio(std::span<const float> left, std::span<const float> right, int64_t first) {
    const int64_t begin = std::max<int64_t>(first, 0);
    const int64_t end = first + static_cast<int64_t>(std::min(left.size(), right.size()));
    if (!m_audio || end <= begin)
        return;
    guarded([&] {
        if (m_status != Status::writing || m_audioFinished)
            throw RecordingError(RecordingError::Kind::writerFailed);
        int64_t start = std::max(begin, m_audio->samplesWritten());
        m_audio->writeSilence(begin - m_audio->samplesWritten());
        if (end > start)
            m_audio->write(left.data() + (start - first), right.data() + (start - first), end - start);
    });
}

void MovieWriter::finishVideoInput() {
    if (m_videoFinished || m_status != Status::writing)
        return;
    // Set before the flush, so a flush that fails is not tried again.
    m_videoFinished = true;
    guarded([&] {
        // A null frame tells the encoder that no more will come, and it gives out the packets it
        // was holding back.
        encodeAndDrain(m_video.get(), nullptr, m_packet.get(),
                       [this](AVPacket* packet) { writeVideoPacket(packet); });
    });
}

void MovieWriter::finishAudioInput() {
    if (m_audioFinished || !m_audio || m_status != Status::writing)
        return;
    m_audioFinished = true;
    guarded([&] { m_audio->finish(); });
}

// Both encoders must be drained first, because no packet can follow the trailer. Outside the
// writing state this throws and marks the writer failed, also when called a second time.
void MovieWriter::finish() {
    if (m_status == Status::writing) {
        finishVideoInput();
        finishAudioInput();
    }
    guarded([&] {
        if (m_status != Status::writing)
            throw RecordingError(RecordingError::Kind::writerFailed);
        m_output->writeTrailer();
        m_status = Status::completed;
    });
}

// Removes the file in any state but completed or cancelled, also after a failure, so a finished
// movie is kept.
void MovieWriter::cancel() {
    if (m_status == Status::completed || m_status == Status::cancelled)
        return;
    m_status = Status::cancelled;
    std::error_code ignored;
    std::filesystem::remove(path(), ignored);
}

}  // namespace mirovan
