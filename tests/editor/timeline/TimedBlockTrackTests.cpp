/*
 * Drives a TimedBlockTrack with synthetic mouse events and checks which lane callbacks it makes,
 * where it places blocks and what it paints. The fixture's callbacks merely record their arguments
 * and leave the blocks as they are, so a block stays in place after a drag, an accept or a reject.
 * Expected positions follow from x = 12 + 50 * edited seconds, where edited time leaves out the
 * cut.
 */
#include "editor/timeline/TimedBlockTrack.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "fakes/TestApplication.h"

namespace mirovan {
namespace {

// Keeps to Qt's convention for mouse events: a move names no button but reports the left one as
// held, and a release names the left button with none held any more. A move sent through here is
// therefore a drag.
void send(QWidget& widget, QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(&widget, &event);
}

// A move with no button held, unlike the one send makes, so the track sees hovering and not a
// drag.
void hover(QWidget& widget, QPointF at) {
    QMouseEvent event(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Start and end are seconds of the recording, not of the edit. Each block gets its own random id,
// which the tests use to find its rectangle and to check the callbacks.
TimedBlock block(double start, double end, bool isSuggestion = false) {
    TimedBlock b;
    b.id = Uuid::random();
    b.start = start;
    b.end = end;
    b.title = "Block";
    b.shortTitle = "B";
    b.isSuggestion = isSuggestion;
    return b;
}

// A lane at 50 points per second over a recording with a cut from 10 to 14 s, whose
// actions are recorded.
class TimedBlockTrackTest : public ::testing::Test {
protected:
    void SetUp() override { apptest::ensureApplication(); }

    // Can be called again within a test, but that destroys the previous track, so a reference
    // returned earlier must no longer be used. The recorded calls are not cleared.
    TimedBlockTrack& make(std::vector<TimedBlock> blocks, bool withAdd = true) {
        ClipSlice first, second;
        first.end = 10;
        second.start = 14;
        second.end = 30;
        // Starts from an empty lane, so that an onAdd set by an earlier call does not remain when
        // withAdd is false.
        lane = TimedBlockLane{};
        lane.blocks = std::move(blocks);
        lane.timeline = {first, second};
        // The two kept slices together: 10 s before the cut and 16 s after it.
        lane.duration = 26;
        // Without snap candidates a dragged block lands exactly where the pointer takes it, which
        // lets the tests expect exact times.
        lane.snapCandidates = [](const Uuid&) { return std::vector<double>{}; };
        lane.onSelect = [this](const Uuid& id, bool extend) { selects.emplace_back(id, extend); };
        lane.onSeek = [this](double t) { seeks.push_back(t); };
        if (withAdd)
            lane.onAdd = [this](double t) { adds.push_back(t); };
        lane.onMove = [this](const Uuid&, double start, double end, bool isMove) {
            moves.push_back({start, end, isMove});
        };
        lane.onSnap = [](std::optional<double>) {};
        lane.onOpen = [this](const Uuid& id) { opens.push_back(id); };
        lane.onAccept = [this](const Uuid& id) { accepts.push_back(id); };
        lane.onReject = [this](const Uuid& id) { rejects.push_back(id); };
        // The track fetches its lane through this function, which returns a copy of the fixture's
        // current one.
        track.emplace([this] { return lane; });
        track->resize(2000, 40);
        track->refresh({50, 12});
        return *track;
    }

    struct Move {
        double start, end;
        bool isMove;
    };
    // Declared before the track that reads it, so it is destroyed after the track.
    TimedBlockLane lane;
    std::optional<TimedBlockTrack> track;
    std::vector<std::pair<Uuid, bool>> selects;
    std::vector<double> seeks, adds;
    std::vector<Move> moves;
    std::vector<Uuid> opens, accepts, rejects;
};

TEST_F(TimedBlockTrackTest, BlocksArePlacedInEditedTimeAndHiddenInsideCuts) {
    const auto shortBlock = block(1, 1.1);
    const auto cutOut = block(11, 13);
    const auto afterCut = block(12, 16);
    auto& view = make({shortBlock, cutOut, afterCut});
    // A tenth of a second is 5 points, so the minimum width applies.
    EXPECT_EQ(*view.blockRect(shortBlock.id), QRectF(12 + 50, 4, 12, 32));  // at least 12 points
    EXPECT_FALSE(view.blockRect(cutOut.id));
    // Starting in the cut, it starts where playing resumes (10 s) and ends at 12 s.
    EXPECT_EQ(*view.blockRect(afterCut.id), QRectF(12 + 500, 4, 100, 32));
    // The hidden block still occupies its place: no ghost there, and a click seeks.
    send(view, QEvent::MouseButtonPress, QPointF(12 + 500 - 20, 20));
    send(view, QEvent::MouseButtonRelease, QPointF(12 + 500 - 20, 20));
    ASSERT_EQ(seeks.size(), 1u);
    // The click is at x = 492, and (492 - 12) / 50 = 9.6.
    EXPECT_NEAR(seeks[0], 9.6, 1e-9);
}

TEST_F(TimedBlockTrackTest, ClicksSelectDoubleClicksOpenAndDragsNeverExtend) {
    const auto a = block(2, 4);
    auto& view = make({a});
    const QPointF middle = view.blockRect(a.id)->center();
    send(view, QEvent::MouseButtonPress, middle, Qt::ShiftModifier);
    send(view, QEvent::MouseButtonRelease, middle, Qt::ShiftModifier);
    send(view, QEvent::MouseButtonDblClick, middle);
    send(view, QEvent::MouseButtonRelease, middle);
    ASSERT_GE(selects.size(), 1u);
    EXPECT_TRUE(selects[0].second);
    EXPECT_EQ(opens, std::vector<Uuid>{a.id});
    EXPECT_TRUE(adds.empty());
    selects.clear();
    // Shift is held as in the click above, yet this press becomes a drag and must select without
    // extending. The track can't report the selection on the press, when it does not yet know
    // which of the two it will be.
    send(view, QEvent::MouseButtonPress, middle, Qt::ShiftModifier);
    send(view, QEvent::MouseMove, middle + QPointF(25, 0), Qt::ShiftModifier);
    send(view, QEvent::MouseButtonRelease, middle + QPointF(25, 0), Qt::ShiftModifier);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_FALSE(selects[0].second);
    ASSERT_EQ(moves.size(), 1u);
    // 25 points are half a second, and both edges move by it.
    EXPECT_DOUBLE_EQ(moves[0].start, 2.5);
    EXPECT_DOUBLE_EQ(moves[0].end, 4.5);
    EXPECT_TRUE(moves[0].isMove);
    // An edge handle moves one edge.
    const QRectF rect = *view.blockRect(a.id);
    // The drag above was merely recorded, so the block still spans 2 to 4 s. The press lands 2
    // points inside its right edge, and moving 50 points adds one second to the end alone.
    send(view, QEvent::MouseButtonPress, QPointF(rect.right() - 2, 20));
    send(view, QEvent::MouseMove, QPointF(rect.right() + 48, 20));
    send(view, QEvent::MouseButtonRelease, QPointF(rect.right() + 48, 20));
    EXPECT_DOUBLE_EQ(moves.back().start, 2);
    EXPECT_DOUBLE_EQ(moves.back().end, 5);
    EXPECT_FALSE(moves.back().isMove);
}

TEST_F(TimedBlockTrackTest, FreeSpaceSeeksAndAddsOnlyWithAnAddAction) {
    auto& withAdd = make({});
    send(withAdd, QEvent::MouseButtonDblClick, QPointF(12 + 100, 20));
    EXPECT_EQ(adds, std::vector<double>{2});
    // Replaces the track that withAdd refers to, and the earlier add is still recorded, hence the
    // clear.
    auto& withoutAdd = make({}, false);
    adds.clear();
    send(withoutAdd, QEvent::MouseButtonDblClick, QPointF(12 + 100, 20));
    EXPECT_TRUE(adds.empty());
    // Past the end seeks to the end.
    send(withoutAdd, QEvent::MouseButtonPress, QPointF(1990, 20));
    send(withoutAdd, QEvent::MouseButtonRelease, QPointF(1990, 20));
    EXPECT_EQ(seeks.back(), 26);
}

TEST_F(TimedBlockTrackTest, SuggestionsOfferKeepAndRemoveWhenWideEnoughAndHovered) {
    // 63 and 64 points wide, one on each side of the width from which the buttons are offered.
    const auto narrow = block(1, 1 + 63 / 50.0, true);
    const auto wide = block(5, 5 + 64 / 50.0, true);
    auto& view = make({narrow, wide});
    // The keep button sits 6 + 18 + 4 points left of the block's right edge.
    auto keepButton = [&](const TimedBlock& b) {
        const QRectF rect = *view.blockRect(b.id);
        return QPointF(rect.right() - 6 - 18 - 4 - 9, rect.center().y());
    };
    auto removeButton = [&](const TimedBlock& b) {
        const QRectF rect = *view.blockRect(b.id);
        return QPointF(rect.right() - 6 - 9, rect.center().y());
    };
    for (const auto* b : {&narrow, &wide}) {
        // The buttons belong to a hovered block, so the pointer has to arrive before the press. On
        // the narrow block the same spot is plain block, and the press there selects it.
        hover(view, keepButton(*b));
        send(view, QEvent::MouseButtonPress, keepButton(*b));
        send(view, QEvent::MouseButtonRelease, keepButton(*b));
    }
    EXPECT_EQ(accepts, std::vector<Uuid>{wide.id});
    // Accepting did not take the block out of the lane, so it is still there to be rejected.
    hover(view, removeButton(wide));
    send(view, QEvent::MouseButtonPress, removeButton(wide));
    send(view, QEvent::MouseButtonRelease, removeButton(wide));
    EXPECT_EQ(rejects, std::vector<Uuid>{wide.id});
    // The narrow one was simply selected.
    ASSERT_FALSE(selects.empty());
    EXPECT_EQ(selects.front().first, narrow.id);
}

// A lane of a long project seen whole: blocks narrower than their drawn 12 points, each
// drawn over the one before it, which the lane copies a run at a time.
TEST_F(TimedBlockTrackTest, ADenseLaneShowsAHoveredBlockAndEveryStripAsItsWholePaintDoes) {
    std::vector<TimedBlock> blocks;
    // Blocks start 7.5 points apart and are drawn 12 wide, so neighbours overlap by 4.5 points.
    for (double t = 0; t < 30; t += 0.15)
        blocks.push_back(block(t, t + 0.1));
    auto& view = make(blocks);
    // Renders just rect, but into an image of the full size and at its own place, so that the same
    // coordinates can be compared between a strip and a whole paint.
    auto paint = [&](const QRect& rect) {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view.render(&painter, rect.topLeft(), QRegion(rect));
        return image;
    };
    auto differing = [](const QImage& a, const QImage& b, const QRect& rect) {
        int count = 0;
        // The bounds are inclusive because QRect's right and bottom are the last pixels inside it.
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y);
        }
        return count;
    };
    const QImage before = paint(view.rect());
    const TimedBlock& hovered = blocks[30];
    const QRectF rect = *view.blockRect(hovered.id);
    // Two points in from the left, because the next block begins 7.5 points on and is drawn over
    // this one there.
    hover(view, rect.topLeft() + QPointF(2, rect.height() / 2));
    const QImage after = paint(view.rect());
    // The hovered block shows its handles and stronger outline; nothing far from it changes.
    EXPECT_GT(differing(before, after, rect.toAlignedRect()), 20);
    // The 30 point margins leave room for the hovered block's handles and its overlapping
    // neighbours.
    const QRect farLeft(0, 0, int(rect.left()) - 30, view.height());
    const QRect farRight(int(rect.right()) + 30, 0, view.width() - int(rect.right()) - 30, view.height());
    EXPECT_EQ(differing(before, after, farLeft), 0);
    EXPECT_EQ(differing(before, after, farRight), 0);
    // A strip repainted alone, through the hovered block or through a run, shows what the
    // whole paint shows there.
    for (const QRect& strip : {QRect(int(rect.left()) - 3, 0, 9, view.height()), QRect(700, 0, 5, view.height()),
                               QRect(1100, 10, 300, 4)}) {
        SCOPED_TRACE(strip.left());
        // Compared with the hovered whole paint, as the pointer is still over the block.
        EXPECT_EQ(differing(paint(strip), after, strip), 0);
    }
    // Unhovered again, it looks as it did.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    EXPECT_EQ(differing(paint(view.rect()), before, view.rect()), 0);
}

}  // namespace
}  // namespace mirovan
