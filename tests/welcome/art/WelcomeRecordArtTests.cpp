/*
 * Checks the playhead of the record art twice: as a number from its position function, and as blue
 * pixels in pictures taken at the start and halfway through the sweep.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "welcome/art/ArtPictures.h"
#include "welcome/art/WelcomeRecordArt.h"
#include "welcome/art/WelcomeTheme.h"

namespace mirovan {
namespace {

using namespace arttest;

TEST(WelcomeRecordArtTest, ThePlayheadSweepsThePanelEverySevenSeconds) {
    const WelcomeTheme& theme = WelcomeTheme::light();
    // Both ends fit a 708-point panel: 0.02 * 708 - 1 = 13.16 and 0.98 * 708 - 1 = 692.84.
    EXPECT_DOUBLE_EQ(WelcomeRecordArt::playheadX(0), 13.16);
    EXPECT_NEAR(WelcomeRecordArt::playheadX(7 - 1e-9), 692.84, 1e-6);
    const auto at = [&](double t) {
        return render(
            QSize(746, 310), [&](QPainter& painter) { WelcomeRecordArt::paint(painter, theme, t); }, Qt::white);
    };
    const QImage start = at(0);
    const QImage middle = at(3.5);
    const double head = WelcomeRecordArt::kPanel.left() + 13.16 + 5;
    // The sweep is even, so 3.5 s lands midway between the ends, at 353.
    const double headMiddle = WelcomeRecordArt::kPanel.left() + 708 * 0.5 - 1 + 5;
    const double y = WelcomeRecordArt::kPanel.top() + 6 + 5;
    expectNear(pixelAt(start, {head, y}), theme.blue, 1, "the head at the start");
    expectNear(pixelAt(middle, {headMiddle, y}), theme.blue, 1, "the head halfway");
    EXPECT_GT(pixelAt(middle, {head, y}).red(), 100) << "the head has left the start";
}

}  // namespace
}  // namespace mirovan
