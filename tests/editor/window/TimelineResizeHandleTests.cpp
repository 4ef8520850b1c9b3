/*
 * Drives the resize handle with synthetic mouse events and checks the heights and resets it
 * reports. SetUp wires the handle's two callbacks to a list and a counter, send() delivers one
 * event, and the tests then read both. The callbacks only record and never hand a height back to
 * the handle, so each drag starts again from 300.
 */
#include "editor/window/TimelineResizeHandle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <optional>
#include <vector>

#include "fakes/TestApplication.h"

namespace mirovan {
namespace {

// A handle over a timeline 300 points tall that may take 200…600, recording what it
// reports.
class TimelineResizeHandleTest : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::ensureApplication();
        handle.emplace([this](double height) { resized.push_back(height); }, [this] { ++resets; });
        handle->setHeightRange(300, 200, 600);
        handle->resize(400, TimelineResizeHandle::kHeight);
    }

    // The pointer's y is global: the handle measures the drag on the screen, where it
    // stays put while the timeline under it grows.
    void send(QEvent::Type type, double globalY) {
        const QPointF local(200, 4);
        // A move changes no button, yet the left one is still held; on release the left button is
        // the one that changed, and it is no longer held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, QPointF(500, globalY), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&*handle, &event);
    }

    std::vector<double> resized;
    int resets = 0;
    // Optional, so that the widget is built only after SetUp has made sure of the application, and
    // declared last, so that it is destroyed before the members its callbacks write to.
    std::optional<TimelineResizeHandle> handle;
};

TEST_F(TimelineResizeHandleTest, EachHeightComesFromTheDragsStartAndIsKeptInRange) {
    struct Case {
        const char* name;
        double moveBy;  // downwards
        double reported;
    };
    // From 300 the moves ask for 350, 150 and 700; the range 200 to 600 turns the last two into
    // 200 and 600.
    for (const Case& c : {Case{"50 up", -50, 350}, Case{"150 down stops at the lower end", 150, 200},
                          Case{"400 up stops at the upper end", -400, 600}}) {
        resized.clear();
        send(QEvent::MouseButtonPress, 500);
        // Steps on the way: each is measured from where the drag began.
        send(QEvent::MouseMove, 500 + c.moveBy / 2);
        EXPECT_TRUE(handle->showsGrip()) << c.name << ": the grip shows while dragging";
        send(QEvent::MouseMove, 500 + c.moveBy);
        send(QEvent::MouseButtonRelease, 500 + c.moveBy);
        // One report for each move and none for the press or the release.
        ASSERT_EQ(resized.size(), 2u) << c.name;
        EXPECT_DOUBLE_EQ(resized.back(), c.reported) << c.name;
        EXPECT_FALSE(handle->showsGrip()) << c.name;
    }
    EXPECT_EQ(resets, 0);
}

TEST_F(TimelineResizeHandleTest, ADragBeginsAtOnePointAndADoubleClickOnlyResets) {
    send(QEvent::MouseButtonPress, 500);
    send(QEvent::MouseMove, 500);
    EXPECT_TRUE(resized.empty()) << "a press that has not moved is no drag";
    EXPECT_FALSE(handle->showsGrip());
    send(QEvent::MouseMove, 501);
    // One point down from 300.
    EXPECT_EQ(resized, std::vector<double>{299});
    send(QEvent::MouseButtonRelease, 501);

    resized.clear();
    send(QEvent::MouseButtonPress, 500);
    send(QEvent::MouseButtonRelease, 500);
    send(QEvent::MouseButtonDblClick, 500);
    send(QEvent::MouseButtonRelease, 500);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(resized.empty());
}

}  // namespace
}  // namespace mirovan
