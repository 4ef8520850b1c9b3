#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "fakes/FrameRows.h"
#include "video/PictureChanges.h"
#include "video/PictureConverter.h"

extern "C" {
#include <libavutil/frame.h>
}

using namespace mirovan;

namespace {

using Picture = std::shared_ptr<AVFrame>;

// A 4:2:0 picture of noise, the same for the same seed.
Picture noisePicture(int width, int height, unsigned seed) {
    Picture picture(av_frame_alloc(), [](AVFrame* frame) { av_frame_free(&frame); });
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = width;
    picture->height = height;
    EXPECT_EQ(av_frame_get_buffer(picture.get(), 0), 0);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> sample(16, 235);
    for (int plane = 0; plane < 3; ++plane)
        for (int y = 0; y < (plane == 0 ? height : (height + 1) / 2); ++y)
            for (int x = 0; x < (plane == 0 ? width : (width + 1) / 2); ++x)
                picture->data[plane][y * picture->linesize[plane] + x] = uint8_t(sample(random));
    return picture;
}

Picture copyOf(const AVFrame& picture) {
    Picture copy(av_frame_alloc(), [](AVFrame* frame) { av_frame_free(&frame); });
    copy->format = picture.format;
    copy->width = picture.width;
    copy->height = picture.height;
    EXPECT_EQ(av_frame_get_buffer(copy.get(), 0), 0);
    EXPECT_EQ(av_frame_copy(copy.get(), &picture), 0);
    return copy;
}

// One sample of `plane` at (x, y) of that plane, moved.
struct Touch {
    int plane;
    int x;
    int y;
};

void touch(AVFrame& picture, const Touch& at) {
    uint8_t& sample = picture.data[at.plane][at.y * picture.linesize[at.plane] + at.x];
    sample = uint8_t(sample ^ 0x55);
}

}  // namespace

// Each change is found in its block of 16 rows by 32 columns, a chroma sample standing for
// its two columns and rows; a row's neighbouring blocks make one box, carried on down.
TEST(PictureChangesTest, ChangesAreBoxedByBlocks) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<Touch> touches;
        std::vector<PictureBox> boxes;
    };
    const std::vector<Case> cases = {
        {"nothing", 100, 70, {}, {}},
        {"one luma sample", 100, 70, {{0, 37, 20}}, {{32, 16, 64, 32}}},
        {"one blue sample", 100, 70, {{1, 10, 5}}, {{0, 0, 32, 16}}},
        {"the last red sample", 101, 71, {{2, 50, 35}}, {{96, 64, 101, 71}}},
        {"neighbouring blocks, chroma among them", 100, 70, {{0, 30, 3}, {0, 40, 12}, {2, 45, 1}}, {{0, 0, 96, 16}}},
        {"two blocks apart in a band", 640, 480, {{0, 10, 5}, {0, 600, 5}}, {{0, 0, 32, 16}, {576, 0, 608, 16}}},
        {"far corners apart", 640, 480, {{0, 0, 0}, {0, 639, 479}}, {{0, 0, 32, 16}, {608, 464, 640, 480}}},
        {"carried on down", 640, 480, {{0, 100, 15}, {0, 101, 16}, {0, 120, 40}}, {{96, 0, 128, 48}}},
        {"a step aside starts anew", 640, 480, {{0, 100, 15}, {0, 130, 16}}, {{96, 0, 128, 16}, {128, 16, 160, 32}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture before = noisePicture(c.width, c.height, 1);
        const Picture now = copyOf(*before);
        for (const Touch& at : c.touches)
            touch(*now, at);
        EXPECT_EQ(changedBoxes(*now, *before), c.boxes);
    }
    EXPECT_FALSE(changedBoxes(*noisePicture(100, 70, 1), *noisePicture(100, 72, 1)));
}

// A picture brought up to the next one only where they differ ends as the next one
// converted whole, through several pictures in turn, at shrinks of odd and even sizes.
TEST(PictureChangesTest, ConvertingOnlyTheChangesGivesTheWholeConversion) {
    struct Case {
        int width, height;
    };
    for (const Case& size : {Case{240, 520}, Case{241, 523}, Case{180, 390}, Case{359, 779}}) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        Picture before = noisePicture(360, 780, 7);
        PictureConverter tracking(1);
        std::shared_ptr<VideoFrame> picture = VideoFramePool::acquire(size.width, size.height);
        ASSERT_TRUE(tracking.convertInto(*before, *picture));
        std::mt19937 random(11);
        for (int step = 0; step < 6; ++step) {
            Picture now = copyOf(*before);
            // A block of new samples somewhere, a lone luma and a lone chroma sample, and the
            // picture's last samples.
            const int left = int(random() % 300), top = int(random() % 700);
            for (int y = top; y < top + 40 + step * 7; ++y)
                for (int x = left; x < left + 33; ++x)
                    touch(*now, {0, std::min(x, 359), std::min(y, 779)});
            touch(*now, {0, int(random() % 360), int(random() % 780)});
            for (int lone = 0; lone < 12; ++lone)
                touch(*now, {1 + lone % 2, int(random() % 180), int(random() % 390)});
            if (step == 3)
                touch(*now, {0, 359, 779});
            if (step == 4)
                touch(*now, {2, 179, 389});
            const auto changes = changedBoxes(*now, *before);
            ASSERT_TRUE(changes);
            const auto boxes = tracking.convertChanges(*now, *before, *changes, *picture);
            ASSERT_TRUE(boxes) << "step " << step;
            long area = 0;
            for (const PictureBox& box : *boxes)
                area += box.area();
            EXPECT_LT(area, long(size.width) * size.height / 2) << "step " << step;
            PictureConverter plain(1);
            const VideoFrameRef expected = plain.convert(*now, size.width, size.height);
            ASSERT_TRUE(expected);
            EXPECT_TRUE(test::sameFirstRows(*picture, *expected)) << "step " << step;
            before = now;
        }
    }
}

// Pictures of another size, or a picture not shrunk on its planes, are not brought up to
// date: the caller converts them whole.
TEST(PictureChangesTest, OnlyAShrinkOnThePlanesOfTheSameSizeIsBroughtUpToDate) {
    const Picture before = noisePicture(360, 780, 3);
    PictureConverter converter(1);
    std::shared_ptr<VideoFrame> picture = VideoFramePool::acquire(240, 520);
    ASSERT_TRUE(converter.convertInto(*before, *picture));
    EXPECT_FALSE(converter.convertChanges(*noisePicture(362, 780, 4), *before, {}, *picture));
    std::shared_ptr<VideoFrame> larger = VideoFramePool::acquire(400, 800);
    EXPECT_FALSE(converter.convertChanges(*copyOf(*before), *before, {}, *larger));
    EXPECT_TRUE(converter.convertChanges(*copyOf(*before), *before, {}, *picture));
}
