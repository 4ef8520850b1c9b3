#pragma once

#include <cstdint>
#include <functional>
#include <string>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libavutil/rational.h>
}

#include "media/project/FFmpegPointers.h"

namespace mirovan {

// What one video encode is asked for. Every movie we write is tagged Rec. 709 and
// converted with the Rec. 709 matrix to limited-range YCbCr.
struct VideoEncoderSettings {
    enum class Codec { h264, hevcMain10 };
    Codec codec = Codec::h264;
    int width = 0;
    int height = 0;
    AVRational frameRate{30, 1};
    double averageBitRate = 0;  // bits per second
    int keyFrameInterval = 60;  // frames
    bool realTime = false;      // favour latency over compression
    AVRational timeBase{0, 0};  // of the frames' pts; unset means one frame
};

// The threads an encode that is not real time gives its encoder on `cores` usable cores:
// one x264 thread per core and what x265 would choose, up to a bound, since each of their
// threads holds pictures of its own and an export's memory must not grow with the
// machine's cores.
struct EncoderThreads {
    static constexpr int kMost = 4;
    int x264 = 1;  // x264's frame threads: one per core
    int x265Pool = 1;  // x265's worker threads: one per core
    int x265Frames = 1;  // frames x265 encodes at once
};
EncoderThreads boundedEncoderThreads(int cores);

// An opened libx264 (yuv420p) or libx265 Main 10 (yuv420p10le) encoder. Throws MediaError.
CodecContextPtr openVideoEncoder(const VideoEncoderSettings& settings, bool globalHeader);

// A scaler into the encoder's pixel format using the Rec. 709 coefficients for the
// RGB to YCbCr matrix (swscale's default would be BT.601). `sourceMatrix` (an
// AVColorSpace) and `sourceFullRange` describe YCbCr sources; RGB sources are full
// range. Throws MediaError.
ScalerPtr makeRec709Scaler(int sourceWidth, int sourceHeight, AVPixelFormat sourceFormat,
                           bool sourceFullRange, int width, int height, AVPixelFormat format,
                           int sourceMatrix = AVCOL_SPC_BT709);

// Sends `frame` (nullptr: end of stream) and hands every packet that comes out to
// `write`. Throws MediaError when the encoder refuses.
void encodeAndDrain(AVCodecContext* encoder, const AVFrame* frame, AVPacket* packet,
                    const std::function<void(AVPacket*)>& write);

}  // namespace mirovan
