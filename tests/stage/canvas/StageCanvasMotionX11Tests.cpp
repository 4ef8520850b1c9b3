/*
 * Checks the stage's animations by comparing pixels of the drawn canvas with positions and colours
 * worked out separately. A test changes the look, advances the fixture's virtual clock to a chosen
 * moment, takes a picture and probes a few points. The expected values come from the canvas's
 * layout, from the spring function or from a gradient painted off screen. The moving background is
 * the exception: it runs while the virtual clock stands, so that test pumps the event loop and
 * reads the real window instead.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "StageCanvasFixture.h"
#include "fakes/X11TestInput.h"
#include "media/scene/paint/StageBackgroundContent.h"
#include "model/look/CameraSpring.h"
#include "model/look/MotionPreset.h"
#include "platform/TemporaryFolder.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using x11test::pumpUntil;

// How the stage's picture moves and fades between looks, read from its pixels at
// chosen moments of the fixture's virtual clock. Runs under Xvfb with the xcb platform
// (its own CTest entry).
struct StageCanvasMotionX11Test : ::testing::Test, test::StageCanvasFixture {
    // Skipping here also skips the test body. The wait for exposure matters to the test that reads
    // the window from the screen, since an unexposed window has nothing there to read.
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        makeCanvas({1000, 700});
        canvas->move(0, 0);
        ASSERT_TRUE(pumpUntil([&] { return canvas->windowHandle() && canvas->windowHandle()->isExposed(); }));
    }

    // Renders the canvas at the current virtual time, so advance the clock first and then take the
    // picture.
    QImage shot() { return canvas->grab().toImage(); }

    static bool isRed(QColor c) { return c.red() > 200 && c.green() < 70 && c.blue() < 70; }

    // Where the phone picture's top-left quarter is centred, and where its left edge
    // lies, for a layout.
    struct Picture {
        double left, quarterY;
    };
    // A quarter of the way down lies in the middle of the red upper-left quadrant, so a probe just
    // inside the left edge meets red and stays clear of the blue quadrant below.
    static Picture pictureOf(const StageLayout& layout) {
        const Point topLeft = layout.phoneTopLeft();
        return {topLeft.x + layout.videoRect.minX(),
                topLeft.y + layout.videoRect.minY() + layout.videoRect.height() / 4};
    }

    // The first gradient preset as the stage draws it, at a canvas point.
    QColor gradientAt(QPoint p, int index = 0) {
        // Works on a copy of the current look, so the stage itself is untouched. The index comes
        // from the argument: a look set to gradient 5 still yields preset 0 by default.
        Appearance look = appearance.value();
        look.backgroundKind = BackgroundKind::gradient;
        look.gradientIndex = index;
        const Rect& canvasRect = canvas->layout().canvasRect;
        QImage image(QSize(int(canvasRect.width()), int(canvasRect.height())), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        StageBackgroundContent(look, {}).paint(painter, QRectF(image.rect()));
        painter.end();
        // The image starts at the canvas rectangle's corner, so that corner is taken off the
        // point. With a rectangle starting at (10, 0), canvas point (12, 12) would be image pixel
        // (2, 12).
        return image.pixelColor(p - QPoint(int(canvasRect.minX()), int(canvasRect.minY())));
    }

    // A share of 0 expects a, 1 expects b, and values between mix each channel linearly, give or
    // take 3 levels. From red 51 to red 151 at 0.5 the expected value is 101, so 98 to 104 pass.
    static void expectMix(QColor shown, QColor a, QColor b, double share, const char* what) {
        EXPECT_NEAR(shown.red(), a.red() + (b.red() - a.red()) * share, 3) << what;
        EXPECT_NEAR(shown.green(), a.green() + (b.green() - a.green()) * share, 3) << what;
        EXPECT_NEAR(shown.blue(), a.blue() + (b.blue() - a.blue()) * share, 3) << what;
    }

    std::string greenPicture(const char* name) {
        QImage image(QSize(40, 30), QImage::Format_RGB32);
        image.fill(QColor(0, 255, 0));
        const auto path = folder.path() / name;
        // The format is given explicitly, so the bytes are PNG whatever the name's extension says.
        // The background test depends on this: its two files differ in name only.
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return path.string();
    }

    testing::TemporaryFolder folder;
};

TEST_F(StageCanvasMotionX11Test, ANewPhoneSizeSpringsThePictureWhileAResizeTakesEffectAtOnce) {
    const Picture before = pictureOf(canvas->layout());
    appearance.update([](Appearance& look) { look.stagePhoneScale = 0.5; });
    // The layout already holds the final place right after the update. Only the drawn picture lags
    // behind it, which is why both ends of the movement can be read before the clock moves.
    const Picture after = pictureOf(canvas->layout());
    // The distance must be much larger than the 4-pixel probes below, or a picture that jumped
    // straight to its end could pass as a sprung one.
    ASSERT_GT(after.left - before.left, 40) << "the smaller phone's picture starts further right";

    std::chrono::milliseconds elapsed{0};
    for (const std::chrono::milliseconds at : {80ms, 200ms}) {
        // Times count from the change, so the clock moves by the difference: 80 ms, then 120 ms to
        // reach 200 ms.
        executor.advance(at - elapsed);
        elapsed = at;
        const double t = at.count() / 1000.0;
        // The share of the way still to go. With edges at 400 before and 450 after, 0.3 left puts
        // the edge at 450 - 50 × 0.3 = 435, and the probes at 439 and 431.
        const double left = 1 - springProgress(t, 0.5, 0.88);
        const double x = after.left + (before.left - after.left) * left;
        const int y = int(std::lround(after.quarterY + (before.quarterY - after.quarterY) * left));
        const QImage picture = shot();
        EXPECT_TRUE(isRed(picture.pixelColor(int(std::lround(x + 4)), y))) << "inside the sprung edge at " << t;
        EXPECT_FALSE(isRed(picture.pixelColor(int(std::lround(x - 4)), y))) << "outside the sprung edge at " << t;
    }
    executor.advance(2s);
    const QImage settled = shot();
    EXPECT_TRUE(isRed(settled.pixelColor(int(after.left + 4), int(after.quarterY))));
    EXPECT_FALSE(isRed(settled.pixelColor(int(after.left - 4), int(after.quarterY))));

    // A window resize is no change of the look: the picture follows it at once.
    canvas->resize(900, 700);
    // The clock is not advanced between the resize and the picture, so any spring started by the
    // resize would show the phone at its old place.
    const Picture resized = pictureOf(canvas->layout());
    const QImage now = shot();
    EXPECT_TRUE(isRed(now.pixelColor(int(resized.left + 4), int(resized.quarterY))));
    EXPECT_FALSE(isRed(now.pixelColor(int(resized.left - 4), int(resized.quarterY))));
}

TEST_F(StageCanvasMotionX11Test, BackgroundsCrossfadeAndAPictureOfAnUnlistedKindLeavesTheFirstGradient) {
    const QPoint corner(12, 12);
    const QColor colour = shot().pixelColor(corner);
    // The starting colour is (51, 102, 153) in 8-bit levels; the first fade is measured from it.
    ASSERT_EQ(colour, QColor::fromRgbF(0.2f, 0.4f, 0.6f).toRgb());
    appearance.update([](Appearance& look) {
        look.backgroundKind = BackgroundKind::gradient;
        look.gradientIndex = 0;
    });
    // Halfway through the 0.4 s ease-in-out both pictures show in equal parts.
    executor.advance(200ms);
    expectMix(shot().pixelColor(corner), colour, gradientAt(corner), 0.5, "kind fade at 0.2 s");
    executor.advance(200ms);
    expectMix(shot().pixelColor(corner), colour, gradientAt(corner), 1, "kind fade at 0.4 s");

    // The same PNG named .pdf is refused: the image kind shows the first gradient preset.
    const std::string refused = greenPicture("green.pdf");
    // Index 5 tells the two possible fallbacks apart: showing the look's own gradient instead of
    // the first preset would fail the check below.
    appearance.update([&](Appearance& look) {
        look.gradientIndex = 5;
        look.backgroundKind = BackgroundKind::image;
        look.imagePath = refused;
    });
    executor.advance(1s);
    // Both ends are the same colour and the share is 0, so this is a plain comparison within the
    // 3-level tolerance.
    expectMix(shot().pixelColor(corner), gradientAt(corner), gradientAt(corner), 0, "refused picture");

    // A listed kind in capitals is read, and the arriving picture fades in over 0.45 s.
    const std::string accepted = greenPicture("green.PNG");
    appearance.update([&](Appearance& look) { look.imagePath = accepted; });
    // Half of 0.45 s. The equal mix also requires that reading the file takes up no virtual time
    // before the fade starts.
    executor.advance(225ms);
    expectMix(shot().pixelColor(corner), gradientAt(corner), QColor(0, 255, 0), 0.5, "picture fade at 0.225 s");
    executor.advance(225ms);
    expectMix(shot().pixelColor(corner), gradientAt(corner), QColor(0, 255, 0), 1, "picture fade at 0.45 s");
}

TEST_F(StageCanvasMotionX11Test, TheMotionBackgroundMovesOnTheLiveStage) {
    appearance.update([](Appearance& look) { look.backgroundKind = BackgroundKind::motion; });
    executor.advance(1s);
    QScreen* screen = canvas->windowHandle()->screen();
    // Reads what the X server shows. Grabbing the widget would make it paint, and so could not
    // tell whether the window repaints by itself.
    const auto window = [&] { return screen->grabWindow(canvas->winId()).toImage(); };
    const MotionPreset& preset = MotionPreset::preset(appearance.value().motionIndex);
    const QColor base = QColor::fromRgbF(float(preset.base.red), float(preset.base.green), float(preset.base.blue));
    // The background's corners, away from the phone.
    const auto changedCorners = [](const QImage& a, const QImage& b) {
        // Compares a 10 by 10 grid of pixels in the top-left 200-pixel square, so more than 20
        // changes means over a fifth of the samples.
        int changed = 0;
        for (int y = 0; y < 200; y += 20)
            for (int x = 0; x < 200; x += 20)
                changed += a.pixel(x, y) != b.pixel(x, y);
        return changed;
    };
    QImage first;
    ASSERT_TRUE(pumpUntil([&] {
        // Overwritten on each attempt, so after the wait it holds the picture that met the
        // condition and serves as the fixed reference for the next one.
        first = window();
        const QColor corner = first.pixelColor(12, 12);
        return corner != QColor::fromRgbF(0.2f, 0.4f, 0.6f).toRgb() && corner != base.toRgb();
    })) << "the colour background gave way to more than the preset's base colour";
    // Nothing else changes and the virtual clock stands: the background's own clock
    // repaints the window.
    EXPECT_TRUE(pumpUntil([&] { return changedCorners(first, window()) > 20; }, 3s));
}

TEST_F(StageCanvasMotionX11Test, ALeavingPhoneKeepsTheScreenItHadWhenItWasHidden) {
    const Picture phone = pictureOf(canvas->layout());
    const QPoint quarter(int(phone.left + canvas->layout().videoRect.width() / 4), int(phone.quarterY));
    ASSERT_TRUE(isRed(shot().pixelColor(quarter)));
    stage.isPhonePresent.set(false);
    // The phone turns green as it starts to leave; the leaving snapshot does not.
    hub.publish(test::quadrantFrame(1080, 2400), 1);
    // The vector starts zeroed. Setting the second and fourth byte of each pixel gives full green
    // and full alpha, with red and blue left at 0.
    std::vector<uint8_t> green(1080 * 2400 * 4);
    for (std::size_t i = 0; i < green.size(); i += 4)
        green[i + 1] = green[i + 3] = 255;
    hub.publish(std::make_shared<VideoFrame>(1080, 2400, 1080 * 4, std::move(green)), 2);
    // Just long enough for the leaving to begin while the probe still lies on the red quadrant.
    // The limits below are looser than isRed's, leaving room for some blending.
    executor.advance(16ms);
    const QColor leaving = shot().pixelColor(quarter);
    EXPECT_GT(leaving.red(), 150) << "the snapshot's red quarter";
    EXPECT_LT(leaving.green(), 100);

    // Long waits on both sides let the leaving and the return finish, so the last picture shows
    // the resting phone.
    executor.advance(5s);
    stage.isPhonePresent.set(true);
    executor.advance(5s);
    const QColor back = shot().pixelColor(quarter);
    EXPECT_GT(back.green(), 200) << "once shown again the live picture shows";
    EXPECT_LT(back.red(), 60);
}

}  // namespace
}  // namespace mirovan
