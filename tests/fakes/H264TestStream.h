#pragma once

#include <cstdint>
#include <vector>

namespace mirovan::testing {

// An H.264 stream made with libx264 at run time, cut the way the scrcpy server sends it:
// one configuration packet (SPS and PPS, Annex-B) and one packet per picture.
struct H264TestStream {
    std::vector<uint8_t> config;
    std::vector<std::vector<uint8_t>> frames;  // frames[0] is a key frame
    int width = 0;
    int height = 0;

    // Frame i is filled with a colour that changes with i (luma ramps from `baseLuma`).
    static H264TestStream make(int width, int height, int frameCount, int fps = 60, int baseLuma = 40);
};

}  // namespace mirovan::testing
