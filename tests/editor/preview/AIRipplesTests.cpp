/*
 * Checks the ripple a click leaves on the preview, first as plain numbers and then as pixels.
 * AIRipple::lookAt turns an age in seconds into a radius, a width and opacities, while AIRipples
 * holds the running ripples and paints them. The widget test runs on real time, so it pumps events
 * and takes its limits from lookAt, not from fixed pixel values.
 */
#include "editor/preview/AIRipples.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <chrono>

#include "fakes/TestApplication.h"

namespace mirovan {
namespace {

TEST(AIRipplesTests, TheRingSpringsOpenAndTheDotFades) {
    const AIRipple::Look start = AIRipple::lookAt(0);
    EXPECT_DOUBLE_EQ(start.ringRadius, 10);
    EXPECT_DOUBLE_EQ(start.ringWidth, 3.5);
    EXPECT_DOUBLE_EQ(start.ringOpacity, 1);
    EXPECT_DOUBLE_EQ(start.dotOpacity, 0.35);
    const AIRipple::Look middle = AIRipple::lookAt(0.225);  // t = 0.5, e = 0.875
    // The values fit e = 1 - (1 - t)^3, which gives 0.875 at t = 0.5 and a radius of 31. The
    // ring's opacity fits 1 - t^2 = 0.75 instead, so the ring stays visible longer than the dot.
    EXPECT_DOUBLE_EQ(middle.ringRadius, 10 + 24 * 0.875);
    EXPECT_DOUBLE_EQ(middle.ringWidth, 1 + 2.5 * 0.125);
    EXPECT_DOUBLE_EQ(middle.ringOpacity, 0.75);
    EXPECT_DOUBLE_EQ(middle.dotOpacity, 0.35 * 0.125);
    for (double late : {0.45, 2.0}) {
        const AIRipple::Look gone = AIRipple::lookAt(late);
        EXPECT_DOUBLE_EQ(gone.ringRadius, 34);
        EXPECT_DOUBLE_EQ(gone.ringWidth, 1);
        EXPECT_DOUBLE_EQ(gone.ringOpacity, 0);
        EXPECT_DOUBLE_EQ(gone.dotOpacity, 0);
    }
}

// Two clicks 0.1 s apart ripple independently, drawn white over the picture, and both are
// gone 0.45 s after their clicks; the ripples never take the pointer.
TEST(AIRipplesTests, ClicksRippleWhiteAndLeaveAfterTheirTime) {
    apptest::ensureApplication();
    QWidget host;
    host.resize(200, 120);
    // A black ground makes the red channel a direct measure of the white painted over it.
    host.setAutoFillBackground(true);
    QPalette dark = host.palette();
    dark.setColor(QPalette::Window, Qt::black);
    host.setPalette(dark);
    auto* ripples = new AIRipples(&host);
    ripples->setGeometry(host.rect());
    host.show();
    EXPECT_TRUE(ripples->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QImage empty = host.grab().toImage();
    EXPECT_EQ(qRed(empty.pixel(50, 60)), 0) << "an empty list draws nothing";

    QElapsedTimer clock;
    clock.start();
    ripples->add(QPointF(50, 60));
    while (clock.elapsed() < 100)
        QApplication::processEvents();
    ripples->add(QPointF(150, 60));
    ASSERT_EQ(ripples->ripples().size(), 2u);
    // The ripple keeps growing while the picture is taken, however late that is on a busy
    // machine: its look is judged for its age before and after the grab.
    const auto age = [&] {
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        return now - ripples->ripples().back().started;
    };
    const AIRipple::Look younger = AIRipple::lookAt(age());
    const QImage shot = host.grab().toImage();
    const AIRipple::Look older = AIRipple::lookAt(age());
    const int dot = qRed(shot.pixel(150, 60));
    // Opacity falls with age, so the later look gives the lower limit and the earlier one the
    // upper. A new dot starts near 0.35 * 255 = 89.
    EXPECT_GE(dot, 255 * older.dotOpacity - 3) << "the newer dot";
    EXPECT_LE(dot, 255 * younger.dotOpacity + 3) << "the newer dot";
    // The brightest pixel right of the centre marks the ring; the search goes 39 pixels out, past
    // the largest radius of 34.
    int ringAt = 0;
    for (int x = 151; x < 150 + 40; ++x)
        if (qRed(shot.pixel(x, 60)) > qRed(shot.pixel(150 + ringAt, 60)))
            ringAt = x - 150;
    EXPECT_GT(qRed(shot.pixel(150 + ringAt, 60)), 150 * older.ringOpacity) << "the newer ring, white";
    EXPECT_GE(ringAt, younger.ringRadius - younger.ringWidth - 1) << "the newer ring, just opened";
    EXPECT_LE(ringAt, older.ringRadius + 1) << "the newer ring, just opened";
    // Both centres are 50 pixels away, further than a ring grows.
    EXPECT_EQ(qRed(shot.pixel(100, 60)), 0) << "between the two ripples";
    // The second ripple starts at about 100 ms and lives for 450, so 700 leaves some slack.
    while (clock.elapsed() < 700 && !ripples->ripples().empty())
        QApplication::processEvents();
    EXPECT_TRUE(ripples->ripples().empty());
    const QImage after = host.grab().toImage();
    EXPECT_EQ(qRed(after.pixel(150, 60)), 0);
    EXPECT_EQ(qRed(after.pixel(150 + 9, 60)), 0);
}

}  // namespace
}  // namespace mirovan
