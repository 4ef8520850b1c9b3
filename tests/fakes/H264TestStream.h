#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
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

    // How colours are coded into YCbCr, and whether the stream says so (matrix, range,
    // primaries and transfer of the same standard).
    enum class Matrix { bt601, bt709 };
    struct ColourCoding {
        Matrix matrix = Matrix::bt601;
        bool fullRange = false;
        bool tagged = false;
    };

    struct Encoding {
        int fps = 60;
        const char* preset = "ultrafast";
        int64_t bitRate = 0;  // 0 keeps libavcodec's default
        ColourCoding colours;
    };

    struct RGB {
        uint8_t red, green, blue;
    };

    // Frame i is filled with a colour that changes with i (luma ramps from `baseLuma`).
    static H264TestStream make(int width, int height, int frameCount, int fps = 60, int baseLuma = 40);

    // Every frame shows the colours as vertical bands of equal width, the first on the left.
    static H264TestStream bands(int width, int height, int frameCount, const std::vector<RGB>& colours,
                                const ColourCoding& coding);

    // Frame i is whatever `paint` draws for index i.
    static H264TestStream encode(int width, int height, int frameCount, const Encoding& encoding,
                                 const Painter& paint);

    // The Y, Cb and Cr samples of a colour under the coding.
    static std::array<uint8_t, 3> samples(RGB colour, const ColourCoding& coding);

    // The stream as one Annex-B file (what `ffmpeg -f h264` reads).
    void writeAnnexB(const std::filesystem::path& file) const;
};

}  // namespace mirovan::testing
