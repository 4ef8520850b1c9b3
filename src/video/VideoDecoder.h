#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

#include "video/VideoFrame.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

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
// (microseconds). libavcodec decodes in low-delay mode on the calling thread; frames are
// converted into pooled frames and handed to the frame handler before decode() returns.
// Failures go to the error handler, which runs under the decoder's lock and must not
// call back into the decoder.
class VideoDecoder {
public:
    using FrameHandler = std::function<void(VideoFrameRef frame, int64_t presentationTime)>;
    using ErrorHandler = std::function<void(const VideoDecoderError& error)>;

    VideoDecoder(FrameHandler frameHandler, ErrorHandler errorHandler);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    void decode(const std::vector<uint8_t>& payload, bool isConfig, int64_t presentationTime);
    // Delivers the frames still inside the decoder, then drops it; the parameter sets stay.
    void invalidate();
    bool isReady() const;

    using NALUnit = std::vector<uint8_t>;
    // The units of an Annex-B byte stream, without their start codes.
    static std::vector<NALUnit> splitNALUnits(const std::vector<uint8_t>& bytes);

private:
    void handleConfig(const std::vector<uint8_t>& payload);
    void openDecoder();
    void closeDecoder();
    // Sends one packet (nullptr drains) and delivers every frame that comes out.
    int sendAndReceive(AVPacket* packet);
    void deliver(AVFrame* frame);

    FrameHandler m_frameHandler;
    ErrorHandler m_errorHandler;
    mutable std::mutex m_lock;
    std::optional<NALUnit> m_sps;
    std::optional<NALUnit> m_pps;
    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scaler = nullptr;
    std::shared_ptr<VideoFramePool> m_pool = VideoFramePool::make();
};

}  // namespace mirovan
