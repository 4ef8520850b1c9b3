/*
 * Sends hand-made wheel events to a window's native handle and checks the zoom factors the monitor
 * reports; without Alt it reports none.
 */
#include "presenting/ScrollZoomMonitor.h"

#include <gtest/gtest.h>

#include <QWheelEvent>

#include <vector>

#include "presenting/WindowInputFixture.h"

namespace mirovan {
namespace {

class ScrollZoomMonitorTest : public presentingtest::WindowInputFixture {};

TEST_F(ScrollZoomMonitorTest, AltScrollingScalesByTheWheelsNotchesOrTheTouchpadsPixels) {
    std::vector<double> factors;
    ScrollZoomMonitor monitor(&window, [&](double factor) { factors.push_back(factor); });
    const auto wheel = [&](QPoint pixels, QPoint angle, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), pixels, angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(window.windowHandle(), &event);
    };
    wheel({}, {120, 0}, Qt::AltModifier);  // Qt turns Alt + wheel sideways
    wheel({0, 3}, {0, 24}, Qt::AltModifier);
    wheel({}, {0, -120}, Qt::AltModifier);
    wheel({}, {0, 120}, Qt::NoModifier);
    ASSERT_EQ(factors.size(), 3u);
    // A notch of 120 is worth 0.1 either way, giving 1.1 and 0.9. Pixels win over the angle at
    // 0.01 each: 3 pixels give 1.03, where the angle of 24 would give 1.02.
    EXPECT_DOUBLE_EQ(factors[0], 1.1);
    EXPECT_DOUBLE_EQ(factors[1], 1.03);
    EXPECT_DOUBLE_EQ(factors[2], 0.9);
}

}  // namespace
}  // namespace mirovan
