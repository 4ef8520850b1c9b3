#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QScreen>
#include <QWindow>

#include "app/ProgramWithPhone.h"
#include "stage/canvas/PhoneSetupRow.h"
#include "stage/canvas/PhoneSetupView.h"
#include "ui/ChildrenOfType.h"
#include "welcome/WelcomeView.h"

namespace mirovan {
namespace {

using namespace mirovan::apptest;
using namespace std::chrono_literals;

// The program's phone-setup window while the fake phone comes up in adb: the first
// step's badge and highlight spring on screen, frame by frame on the program's own
// clock. Its own CTest entry runs it under Xvfb.
using PhoneSetupProgramX11Test = ProgramWithPhone;

// Where `seen` stands from `from` to `to` in the channel that changes most: 0 at the
// first, 1 at the second.
double shareOfTheWay(const QColor& from, const QColor& to, const QColor& seen) {
    const int channels[3][3] = {{from.red(), to.red(), seen.red()},
                                {from.green(), to.green(), seen.green()},
                                {from.blue(), to.blue(), seen.blue()}};
    int widest = 0;
    for (int c = 1; c < 3; ++c)
        if (std::abs(channels[c][1] - channels[c][0]) > std::abs(channels[widest][1] - channels[widest][0]))
            widest = c;
    const auto& [a, b, s] = channels[widest];
    return double(s - a) / double(b - a);
}

TEST_F(PhoneSetupProgramX11Test, AReadyPhoneSpringsTheFirstStepFromCurrentToDoneOnScreen) {
    // The welcome guide, seen already, would open where the window does.
    settings.setBool(WelcomeView::kSeenKey, true);
    launch();
    app->openWindow("phone-setup");
    QWidget* window = app->window("phone-setup");
    ASSERT_NE(window, nullptr);
    auto* setup = childOfType<PhoneSetupView>(window);
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
    ASSERT_EQ(setup->current(), AndroidSetupStep::plugIn);
    const PhoneSetupRow& first = *setup->rows()[0];
    const QPoint badge = first.mapTo(window, first.badgeRect().center() - QPoint(9, 0));
    QScreen* screen = window->windowHandle()->screen();
    const auto seen = [&] {
        return screen->grabWindow(window->winId(), badge.x(), badge.y(), 1, 1).toImage().pixelColor(0, 0);
    };
    const QColor accent = first.palette().color(QPalette::Highlight);
    const QColor green(0x34, 0xc7, 0x59);
    ASSERT_TRUE(pumpUntil([&] { return std::abs(seen().blue() - accent.blue()) <= 2; })) << seen().name().toStdString();

    ASSERT_TRUE(adb.connect(device.serial()));
    ASSERT_TRUE(pumpUntil([&] { return !setup->current(); }, 30s));
    // Each frame for a while after: none goes back, some stand part way, and the last
    // is the green of a done step.
    std::vector<double> shares;
    QElapsedTimer since;
    since.start();
    while (since.elapsed() < 800) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        shares.push_back(shareOfTheWay(accent, green, seen()));
    }
    int partWay = 0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        partWay += shares[i] > 0.05 && shares[i] < 0.95;
        if (i > 0) {
            EXPECT_GE(shares[i], shares[i - 1] - 0.02) << "frame " << i << " of " << shares.size();
        }
    }
    EXPECT_GE(partWay, 2) << "of " << shares.size() << " frames";
    const QColor last = seen();
    EXPECT_LE(std::abs(last.red() - green.red()) + std::abs(last.green() - green.green()) +
                  std::abs(last.blue() - green.blue()),
              4)
        << last.name().toStdString();
}

}  // namespace
}  // namespace mirovan
