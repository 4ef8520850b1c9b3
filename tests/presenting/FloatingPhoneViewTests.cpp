#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <memory>
#include <optional>

#include "presenting/FloatingPhoneView.h"
#include "presenting/FloatingWindowController.h"
#include "presenting/IdleFloatingDelegate.h"
#include "presenting/PresentationParts.h"
#include "stage/canvas/StageCanvasFixture.h"

namespace mirovan {
namespace {

struct FloatingPhone : presentingtest::PresentationParts {
    presentingtest::IdleFloatingDelegate delegate;
    std::unique_ptr<FloatingWindowController> controller;

    void open() {
        controller = std::make_unique<FloatingWindowController>(
            FloatingWindowController::Services{device, appearance, frames}, delegate, FloatingSurface::translucent);
        controller->show(nullptr);
    }

    QImage rendered(double pixelRatio) {
        FloatingPhoneView& view = controller->view();
        QImage picture((QSizeF(view.size()) * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(pixelRatio);
        picture.fill(Qt::transparent);
        view.render(&picture);
        return picture;
    }
};

struct FrameChange {
    const char* name;
    std::function<void(FloatingPhone&)> apply;
    double pixelRatio = 1;
};

// The frame around the screen is kept between paints, yet whatever changes it shows at
// once: after each change the window draws what a window opened afresh draws.
TEST(FloatingPhoneViewTest, AChangedLookSizeOrPixelRatioDrawsAsAFreshWindow) {
    const FrameChange changes[] = {
        {"another finish",
         [](FloatingPhone& phone) {
             phone.appearance.update([](Appearance& look) { look.genericFrame.finish = FrameFinish::sand; });
         }},
        {"a thicker bezel",
         [](FloatingPhone& phone) { phone.appearance.update([](Appearance& look) { look.genericFrame.bezel = 14; }); }},
        {"sharper corners",
         [](FloatingPhone& phone) {
             phone.appearance.update([](Appearance& look) { look.genericFrame.cornerFraction = 0.05; });
         }},
        {"a deeper shadow",
         [](FloatingPhone& phone) { phone.appearance.update([](Appearance& look) { look.shadowIntensity = 1; }); }},
        {"a longer screen", [](FloatingPhone& phone) { phone.controller->setScreenLength(560, false); }},
        {"twice the pixels", [](FloatingPhone&) {}, 2},
    };
    FloatingPhone phone;
    phone.open();
    phone.device.frameHub().publish(test::quadrantFrame(), 0);
    QImage before = phone.rendered(1);
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(changes[i].name);
        changes[i].apply(phone);
        const QImage after = phone.rendered(changes[i].pixelRatio);
        // The same changes made before the first paint.
        FloatingPhone fresh;
        fresh.open();
        for (std::size_t made = 0; made <= i; ++made)
            changes[made].apply(fresh);
        fresh.device.frameHub().publish(test::quadrantFrame(), 0);
        EXPECT_TRUE(after == fresh.rendered(changes[i].pixelRatio));
        EXPECT_FALSE(after == before);
        before = after;
    }
}

// The phone casts the look's shadow into the window's margin, down as on the stage; at
// intensity 0 the margin past the surface stays clear.
TEST(FloatingPhoneViewTest, ThePhoneCastsTheLooksShadowIntoTheMargin) {
    const auto alphaBelow = [](double intensity) {
        FloatingPhone phone;
        phone.appearance.update([intensity](Appearance& look) { look.shadowIntensity = intensity; });
        phone.open();
        const QRectF canvas = phone.controller->view().surfaceRect().adjusted(16, 16, -16, -16);
        const QImage picture = phone.rendered(1);
        // 20 points under the phone, past the 16-point surface; and as far above it.
        const int x = int(canvas.center().x());
        return std::pair{qAlpha(picture.pixel(x, int(canvas.bottom() + 20))),
                         qAlpha(picture.pixel(x, int(canvas.top() - 20)))};
    };
    EXPECT_EQ(alphaBelow(0), std::pair(0, 0));
    const auto [below, above] = alphaBelow(0.6);
    // The wide pass's 0.42 under a silhouette moved 24 points down, softened by its blur.
    EXPECT_GT(below, 0.2 * 255);
    EXPECT_LT(below, 0.42 * 255);
    EXPECT_LT(above, below) << "the shadow falls downward";
}

}  // namespace
}  // namespace mirovan
