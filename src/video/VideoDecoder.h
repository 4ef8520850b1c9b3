#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "video/PictureConverter.h"
#include "video/VideoFrame.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace mirovan {

class VideoDecoderError : public std::runtime_error {
public:
    enum class Kind { sessionCreationFailed, decodeFailed, missingParameterSets };

    explicit VideoDecoderError(Kind kind, int32_t status = 0);
    Kind kind() const { return m_kind; }
    int32_t status() const { return m_status; }
    static std::string description(Kind kind, int32_t status);

private:
    Kind m_kind;
    int32_t m_status;
};

// Turns the phone's Annex-B H.264 packets into BGRA frames with their presentation times
// (microseconds). libavcodec decodes in low-delay mode on the calling thread, into the
// shared recycled picture memory; frames are converted into pooled frames and handed to
// the frame handler before decode() returns.
// Frames and failures reach their handlers on the calling thread after the decoder's lock
// is released, so a handler may call back into the decoder (invalidate() above all), and
// any thread may call invalidate() at any time. The decoder must outlive those calls.
class VideoDecoder {
public:
    using FrameHandler = std::function<void(VideoFrameRef frame, int64_t presentationTime)>;
    using ErrorHandler = std::function<void(const VideoDecoderError& error)>;

    VideoDecoder(FrameHandler frameHandler, ErrorHandler errorHandler);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    void decode(std::span<const uint8_t> payload, bool isConfig, int64_t presentationTime);
    // Delivers the frames still inside the decoder, then drops it; the parameter sets stay.
    void invalidate();
    bool isReady() const;

    using NALUnit = std::vector<uint8_t>;
    // The units of an Annex-B byte stream, without their start codes.
    static std::vector<NALUnit> splitNALUnits(std::span<const uint8_t> bytes);

private:
    // What one call produced, handed to the handlers once the lock is released.
    struct Output {
        std::vector<std::pair<VideoFrameRef, int64_t>> frames;
        std::optional<VideoDecoderError> error;
    };

    void decodeLocked(std::span<const uint8_t> payload, bool isConfig, int64_t presentationTime, Output& output);
    void handleConfig(std::span<const uint8_t> payload, Output& output);
    void openDecoder();
    void closeDecoder();
    // Sends one packet (nullptr drains) and converts every frame that comes out.
    int sendAndReceive(AVPacket* packet, Output& output);
    void report(Output& output) const;

    FrameHandler m_frameHandler;
    ErrorHandler m_errorHandler;
    mutable std::mutex m_lock;
    std::optional<NALUnit> m_sps;
    std::optional<NALUnit> m_pps;
    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    PictureConverter m_converter;
};

}  // namespace mirovan
