/*
 * Copies a frame's picture samples into one byte vector, so that two frames can be compared with
 * == even when their row strides differ.
 */
#pragma once

#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace mirovan::test {

// The samples of a 4:2:0 frame's three planes (8 or 10 bits), row padding left out.
inline std::vector<uint8_t> framePlanes(const AVFrame& frame) {
    const int sampleBytes = frame.format == AV_PIX_FMT_YUV420P10LE ? 2 : 1;
    std::vector<uint8_t> bytes;
    for (int plane = 0; plane < 3; ++plane) {
        // Chroma sizes round up: a luma plane 5 rows high has 3 chroma rows, and plain halving
        // would miss the last.
        const int rows = plane == 0 ? frame.height : (frame.height + 1) / 2;
        const int width = plane == 0 ? frame.width : (frame.width + 1) / 2;
        for (int y = 0; y < rows; ++y)
            bytes.insert(bytes.end(), frame.data[plane] + y * frame.linesize[plane],
                         frame.data[plane] + y * frame.linesize[plane] + width * sampleBytes);
    }
    return bytes;
}

}  // namespace mirovan::test
