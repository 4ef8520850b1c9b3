#pragma once

#include <cstdint>
#include <functional>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

#include "media/project/FFmpegPointers.h"

namespace mirovan {

// Converts decoded audio frames to one fixed format (channel count, sample format, rate),
// whatever each frame's own format. A stream may change its channel count, layout or rate
// midway: a frame unlike the one before gets a resampler of its own, once the old one has
// given up what it still held, so every frame is read as what it is.
class AudioFrameConverter {
public:
    // Converted samples: one plane per channel for a planar format, else one interleaved plane.
    using Take = std::function<void(const uint8_t* const* planes, int frames)>;

    AudioFrameConverter(int channels, AVSampleFormat format, int rate);

    // False when the frame cannot be converted (no sample rate, an unknown format, too
    // many channels).
    bool convert(const AVFrame& frame, const Take& take);
    // Drains what the resampler still holds; false when that fails.
    bool flush(const Take& take);

private:
    struct InputFormat {
        int channels = 0;
        uint64_t mask = 0;  // 0 for a layout without one
        int format = -1;
        int rate = 0;
        friend bool operator==(const InputFormat&, const InputFormat&) = default;
    };

    bool open(const AVFrame& frame, const InputFormat& input);
    bool run(const uint8_t* const* input, int count, const Take& take);

    int m_channels;
    AVSampleFormat m_format;
    int m_rate;
    InputFormat m_input;
    ResamplerPtr m_resampler;
    std::vector<std::vector<uint8_t>> m_planes;
};

}  // namespace mirovan
