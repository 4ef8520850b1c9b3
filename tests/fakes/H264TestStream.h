#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace mirovan::testing {

// An H.264 stream made with libx264 at run time, cut the way the scrcpy server sends it:
// one configuration packet (SPS and PPS, Annex-B) and one packet per picture.
struct H264TestStream {
    std::vector<uint8_t> config;
    std::vector<std::vector<uint8_t>> frames;  // frames[0] is a key frame
    int width = 0;
    int height = 0;

    // The three planes of one YUV 4:2:0 picture to paint.
    struct Picture {
        uint8_t* planes[3];
        int strides[3];
    };
    using Painter = std::function<void(int index, const Picture& picture)>;

    struct Encoding {
        int fps = 60;
        const char* preset = "ultrafast";
        int64_t bitRate = 0;  // 0 keeps libavcodec's default
    };

    // Frame i is filled with a colour that changes with i (luma ramps from `baseLuma`).
    static H264TestStream make(int width, int height, int frameCount, int fps = 60, int baseLuma = 40);

    // Frame i is whatever `paint` draws for index i.
    static H264TestStream encode(int width, int height, int frameCount, const Encoding& encoding,
                                 const Painter& paint);
};

}  // namespace mirovan::testing
