#include <gtest/gtest.h>

#include <memory>

#include "fakes/FrameRows.h"
#include "media/project/ScreenPictureConverter.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace mirovan {
namespace {

// A 4:2:0 picture stored 200 × 100, whose samples follow their place.
std::shared_ptr<const AVFrame> storedPicture() {
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = 200;
    frame->height = 100;
    EXPECT_EQ(av_frame_get_buffer(frame, 0), 0);
    for (int plane = 0; plane < 3; ++plane)
        for (int y = 0; y < (plane == 0 ? 100 : 50); ++y)
            for (int x = 0; x < (plane == 0 ? 200 : 100); ++x)
                frame->data[plane][y * frame->linesize[plane] + x] = uint8_t(16 + (x * 3 + y * 5 + plane * 40) % 220);
    return std::shared_ptr<const AVFrame>(frame, [](const AVFrame* f) {
        AVFrame* owned = const_cast<AVFrame*>(f);
        av_frame_free(&owned);
    });
}

}  // namespace

// A picture that stands upright after a quarter turn is converted as stored at the
// screen's size turned back, then turned: made at the screen's size where that shrinks it
// to no less than half, at its own size otherwise (larger than it, or under half).
TEST(ScreenPictureConverterTest, ASidewaysPictureIsMadeAtTheUprightScreensSizeWhereItShrinksOnItsPlanes) {
    const DecodedFrame sideways{1.5, storedPicture(), 1, nullptr, {}};
    struct Case {
        QSize screen;
        QSize stored;  // the size it is converted at before the turn
    };
    for (const Case& c : {Case{{80, 160}, {160, 80}}, Case{{100, 200}, {200, 100}}, Case{{120, 240}, {200, 100}},
                          Case{{40, 80}, {200, 100}}}) {
        SCOPED_TRACE(::testing::Message() << c.screen.width() << " x " << c.screen.height());
        ScreenPictureConverter converter;
        const VideoFrameRef made = converter.convert(sideways, c.screen);
        PictureConverter plain(1);
        const VideoFrameRef expected =
            turnedClockwise(plain.convert(*sideways.picture, c.stored.width(), c.stored.height()), 1);
        ASSERT_TRUE(made && expected);
        EXPECT_EQ(QSize(made->width(), made->height()), c.stored.transposed());
        EXPECT_TRUE(test::sameFirstRows(*made, *expected));
    }
    // A frame that shows no phone gets the picture at its own size, upright.
    ScreenPictureConverter converter;
    const VideoFrameRef whole = converter.convert(sideways, std::nullopt);
    ASSERT_TRUE(whole);
    EXPECT_EQ(QSize(whole->width(), whole->height()), QSize(100, 200));
}

}  // namespace mirovan
