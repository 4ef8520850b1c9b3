#include <gtest/gtest.h>

#include "StageCanvasFixture.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;

// The first time the stage shows, its phone grows from 94 % and fades in.
struct StageCanvasAppearTest : ::testing::Test, test::StageCanvasFixture {
    // The 12-point bezel's screen on a 1000 × 700 stage: 244.886 × 544.190 points, centred.
    static QPoint onScreen(double x, double y) {
        return QPointF(500 - 244.886 / 2 + x * 244.886, 350 - 544.190 / 2 + y * 544.190).toPoint();
    }
    QColor at(QPoint p) const { return canvas->grab().toImage().pixelColor(p); }
};

TEST_F(StageCanvasAppearTest, ThePhoneGrowsInAndFadesInOnceWhenTheStageFirstShows) {
    canvas = std::make_unique<StageCanvas>(stage, executor,
                                           StagePhone{hub,
                                                      [this] { return video; },
                                                      [this] { return rotation; },
                                                      [this] { return streaming; },
                                                      [](AndroidTouchAction, Point) {},
                                                      {},
                                                      {},
                                                      {}},
                                           false);
    canvas->resize(1000, 700);
    // Past the reveal of the picture before the stage is ever shown.
    executor.advance(3s);
    canvas->show();
    const QColor background = at({40, 40});
    const QPoint centreLeft = onScreen(0.25, 0.25);  // in the red quadrant
    // Not there at first: the background shows where the picture will be.
    EXPECT_EQ(at(centreLeft), background);

    // On its way: faded partly in, and still smaller, so that the picture's edge lies
    // inside where it will end.
    executor.advance(100ms);
    const QColor partly = at(centreLeft);
    EXPECT_GT(partly.red(), background.red() + 40);
    EXPECT_LT(partly.red(), 245);
    // 2.4 points inside the picture's left edge lies on the bezel while the phone is
    // still about 4 % smaller.
    const QPoint nearEdge = onScreen(0.01, 0.25);
    EXPECT_LT(at(nearEdge).red(), partly.red() - 30);

    executor.advance(1s);
    EXPECT_EQ(at(centreLeft), QColor(255, 0, 0));
    EXPECT_EQ(at(nearEdge), QColor(255, 0, 0));
    // Shown again, it does not replay.
    canvas->hide();
    canvas->show();
    EXPECT_EQ(at(centreLeft), QColor(255, 0, 0));
}

}  // namespace
}  // namespace mirovan
