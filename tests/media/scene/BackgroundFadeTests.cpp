#include <gtest/gtest.h>

#include <QImage>

#include "media/scene/BackgroundFade.h"

namespace mirovan {
namespace {

QImage filled(QColor colour) {
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

BackgroundFade::Shown shownAs(BackgroundKind kind, bool hasCustomImage = false) {
    return {kind, {0, 0, 0, 1}, false, hasCustomImage};
}

// The fades are symmetric ease-in-out curves: halfway through they stand at one half.
TEST(BackgroundFade, ANewKindFadesOverFourTenthsAndAPictureArrivingOverFortyFiveHundredths) {
    const struct {
        BackgroundFade::Shown to;
        double duration;
    } cases[] = {
        {shownAs(BackgroundKind::gradient), 0.4},
        {{BackgroundKind::color, {1, 1, 1, 1}, false, false}, 0.4},  // another ambient base
        {shownAs(BackgroundKind::image, true), 0.45},  // the picture's fade wins over the kind's
    };
    for (const auto& c : cases) {
        BackgroundFade fade;
        fade.follow(filled(Qt::black), shownAs(BackgroundKind::color), 10, 10);
        EXPECT_FALSE(fade.isFading(10)) << "the first picture shows at once";
        fade.follow(filled(QColor(200, 100, 0)), c.to, 10, 10);
        EXPECT_NEAR(fade.progress(10 + c.duration / 2), 0.5, 1e-6) << c.duration;
        const QColor middle = fade.blended(10 + c.duration / 2).pixelColor(1, 1);
        EXPECT_NEAR(middle.red(), 100, 1);
        EXPECT_NEAR(middle.green(), 50, 1);
        EXPECT_TRUE(fade.isFading(10 + c.duration * 0.99));
        EXPECT_FALSE(fade.isFading(10 + c.duration));
        EXPECT_EQ(fade.blended(10 + c.duration).pixelColor(1, 1), QColor(200, 100, 0));
    }
}

TEST(BackgroundFade, APictureOfTheSameLookTakesOverAtOnceAndAChangeMidFadeStartsFromWhatShowed) {
    BackgroundFade fade;
    fade.follow(filled(Qt::black), shownAs(BackgroundKind::color), 0, 0);
    // A resized window draws the same look anew: no fade.
    fade.follow(filled(Qt::blue), shownAs(BackgroundKind::color), 0, 1);
    EXPECT_FALSE(fade.isFading(1));
    EXPECT_EQ(fade.blended(1).pixelColor(0, 0), QColor(Qt::blue));

    fade.follow(filled(Qt::white), shownAs(BackgroundKind::gradient), 2, 2);
    fade.follow(filled(Qt::red), shownAs(BackgroundKind::motion), 2.2, 2.2);  // halfway: blue and white mixed
    const QColor start = fade.blended(2.2).pixelColor(0, 0);
    // Drawn late, a change still fades from the moment it was made.
    BackgroundFade late;
    late.follow(filled(Qt::black), shownAs(BackgroundKind::color), 0, 0);
    late.follow(filled(Qt::white), shownAs(BackgroundKind::gradient), 5, 5.3);
    EXPECT_TRUE(late.isFading(5.3));
    EXPECT_FALSE(late.isFading(5.4));
    EXPECT_NEAR(start.red(), 128, 2);
    EXPECT_NEAR(start.blue(), 255, 1);
    EXPECT_EQ(fade.blended(2.6).pixelColor(0, 0), QColor(Qt::red));
}

}  // namespace
}  // namespace mirovan
