#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include <QImage>
#include <QRegion>

#include "media/project/AacAudioEncoder.h"
#include "media/project/FFmpegPointers.h"
#include "media/project/MovieOutput.h"
#include "media/project/VideoEncoding.h"
#include "model/look/RecordingOptions.h"

namespace mirovan {

// Writes one exported movie: `h264` as MPEG-4 with libx264 (yuv420p), `hevc` as
// QuickTime with libx265 Main 10 (yuv420p10le, tagged hvc1), both Rec. 709, with an
// optional AAC 48 kHz stereo track fed with the mixed project audio. The caller renders
// each frame into an image of sourceImageFormat() and drives the order:
//   create, addAudioInput (optional), start, appendFrame / appendAudio, finish.
// Synchronous: the exporter drives it from one thread (conversion aside, see convert, and
// cancel, which may come from another). The first failure puts the writer in the failed
// state; every later call throws that error.
class MovieWriter {
public:
    enum class Status { created, writing, completed, failed, cancelled };

    // Creates the output file, which must not exist yet (two exports never share a
    // file), and opens the video encoder. Throws MediaError.
    MovieWriter(const std::filesystem::path& file, int width, int height, RecordingFormat format,
                int frameRate, bool expectsRealTime);
    ~MovieWriter();

    static double averageBitRate(int width, int height, RecordingFormat format, int frameRate);
    static double bitsPerPixel(RecordingFormat format);
    static int maxKeyFrameInterval(int frameRate) { return 2 * frameRate; }

    // Adds the AAC track. When the encoder cannot be made the movie simply has no sound
    // and appendAudio does nothing. Call before start().
    void addAudioInput();
    bool hasAudioInput() const { return m_audio != nullptr; }

    // Writes the file header; the timeline starts at zero.
    void start();

    // 32-bit BGRA (QImage::Format_ARGB32) for h264; 64-bit RGBA with 16-bit components
    // (QImage::Format_RGBA64) for hevc, so the 10-bit encode gets more than 8 bits.
    QImage::Format sourceImageFormat() const;

    // A picture reaches the movie in two steps, so that the colour conversion can run on
    // another thread than the encoding: a frame in the encoder's format, an image
    // converted into it (safe on any thread, for frames of its own; an image of another
    // format is converted first, one of another size is refused), and the frame encoded
    // as shown at frameIndex / frameRate seconds. The encoder
    // copies the frame, so it may be reused once appendFrame returns. A rendered movie
    // frame asks for `Dither::added`: an 8-bit premultiplied image gets ditherRow's noise
    // against banding on the way, the image itself unchanged.
    enum class Dither { none, added };
    FramePtr makeEncoderFrame() const;
    // The bytes of an encoder frame's pictures.
    std::size_t encoderFrameBytes() const;
    void convert(const QImage& image, AVFrame& frame, Dither dither = Dither::none) const;
    // `convert` with `Dither::added` into a frame that already holds that conversion of a
    // picture differing from `image` only inside `changed`: only what reaches into it is
    // converted again.
    void convertChanged(const QImage& image, AVFrame& frame, const QRegion& changed) const;
    void appendFrame(AVFrame& frame, int64_t frameIndex);
    // Appends samples [from, to) of the 48 kHz mix, clamped to the shorter channel.
    // Nothing happens without an audio track or for an empty range. A range that starts
    // after the samples written so far is preceded by silence; an overlap is skipped.
    void appendAudio(const std::vector<float>& left, const std::vector<float>& right, int64_t from,
                     int64_t to);
    // The same for a piece of the mix that holds its samples first … first + size − 1.
    void appendAudio(std::span<const float> left, std::span<const float> right, int64_t first);

    void finishVideoInput();
    void finishAudioInput();
    bool isVideoFinished() const { return m_videoFinished; }
    bool isAudioFinished() const { return m_audioFinished; }

    // Finishes what is not finished yet and completes the file. Throws on failure.
    void finish();
    // Stops writing and removes the unfinished file.
    void cancel();

    Status status() const { return m_status; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::filesystem::path& path() const { return m_output->path(); }

private:
    template <class Work>
    void guarded(Work&& work);
    [[noreturn]] void throwFailure() const;
    void writeVideoPacket(AVPacket* packet);
    void prepareToConvert(const QImage& image, AVFrame& frame) const;

    std::unique_ptr<MovieOutput> m_output;
    RecordingFormat m_format;
    int m_width;
    int m_height;
    int m_frameRate;
    CodecContextPtr m_video;
    PacketPtr m_packet;
    AVStream* m_videoStream = nullptr;
    std::unique_ptr<AacAudioEncoder> m_audio;
    AVStream* m_audioStream = nullptr;
    bool m_videoFinished = false;
    bool m_audioFinished = false;
    std::atomic<Status> m_status = Status::created;
    std::exception_ptr m_error;
};

}  // namespace mirovan
