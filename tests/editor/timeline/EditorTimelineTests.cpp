/*
 * Drives a real timeline widget over an open model and checks its scale, block positions, painted
 * pixels and the edits that gestures make. The fixture's blocks are stored in recording time but
 * stand at edited time: a recording time t from 14 s on plays at 10 + (t - 14) / 2. Tests turn a
 * time into a position through the timeline's own scale, so they don't depend on the exact width.
 * Mouse input goes straight to a lane in that lane's coordinates. Where repainting or layout
 * matters, the event loop is run before the result is read.
 */
#include "editor/timeline/EditorTimeline.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

#include "editor/model/EditorTestSupport.h"
#include "editor/model/MaskEditingSupport.h"
#include "editor/timeline/BlockLanes.h"
#include "editor/timeline/ClipTrack.h"
#include "editor/timeline/CutBadge.h"
#include "editor/timeline/DragTimeBadge.h"
#include "editor/timeline/HoverLine.h"
#include "editor/timeline/MarkerTrack.h"
#include "editor/timeline/MusicLaneTrack.h"
#include "editor/timeline/PlayheadLayer.h"
#include "editor/timeline/RulerBar.h"
#include "editor/timeline/TimedBlockTrack.h"
#include "editor/timeline/TrackLabels.h"
#include "fakes/TestApplication.h"
#include "model/project/edit/SliceFixture.h"

namespace mirovan {
namespace {

using namespace editortest;

using testing::slice;

// Sends one left-button event straight to the widget, handled before the call returns. Following
// Qt's convention, a move names no causing button and a release reports none still held. Moves
// report the left button as held even when no press came before.
void mouse(QWidget& widget, QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(&widget, &event);
}

// Presses at `from`, moves there in `steps` and releases: one pointer drag.
void drag(QWidget& widget, QPointF from, QPointF to, int steps = 6, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    mouse(widget, QEvent::MouseButtonPress, from, modifiers);
    // The last move already lands on the target, so the release adds no movement of its own.
    for (int i = 1; i <= steps; ++i)
        mouse(widget, QEvent::MouseMove, from + (to - from) * (double(i) / steps), modifiers);
    mouse(widget, QEvent::MouseButtonRelease, to, modifiers);
}

void click(QWidget& widget, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    mouse(widget, QEvent::MouseButtonPress, at, modifiers);
    mouse(widget, QEvent::MouseButtonRelease, at, modifiers);
}

// Searches the menu depth first, submenus included, for an exact text. Returns null when there is
// no such entry; a submenu's title is compared before its contents.
QAction* action(QMenu& menu, const QString& text) {
    for (QAction* item : menu.actions()) {
        if (item->text() == text)
            return item;
        if (item->menu()) {
            if (QAction* inner = action(*item->menu(), text))
                return inner;
        }
    }
    return nullptr;
}

// A 30-second recording cut to [0, 10] at speed 1 and [14, 30] at speed 2 (18 s of edit),
// with two captions, a zoom, a mask, a looping song and a flag.
class EditorTimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::ensureApplication();
        RecordingLog log;
        // A single flag at 6 s, inside the first slice, where recording and edited time are the
        // same.
        log.flags = {6};
        bundle.emplace(makeBundle(folder.path(), 30, log));
        model = EditorModel::open(*bundle, EditorServices(main));
        ProjectEdits edits = model->edits();
        // The second slice holds 16 s at double speed, so it adds 8 s to the first slice's 10. The
        // recording between 10 and 14 s is cut.
        edits.slices = {slice(0, 10), slice(14, 30, 2)};
        captionA.start = 2;
        captionA.end = 4;
        captionA.text = "Hello";
        captionB.start = 16;
        captionB.end = 20;
        // Left empty on purpose: its block has to show a substitute title.
        captionB.text = "";
        edits.captions = {captionA, captionB};
        zoom.start = 5;
        zoom.end = 8;
        zoom.zoom = 2;
        edits.zooms = {zoom};
        mask.start = 1;
        mask.end = 3;
        edits.masks = {mask};
        MusicTrack song;
        song.file = "song.m4a";
        song.title = "Song";
        // With the duration of 5 s set below, the loop restarts at 7, 12 and 17 s.
        song.offset = 2;
        song.loops = true;
        edits.audio.music = song;
        model->applyEdits(edits);
        model->view.musicDuration = 5.0;
        timeline.emplace(*model, main, nullptr, nullptr);
        timeline->resize(1400, 700);
        timeline->show();
        // Laying out can take a few turns (a scroll bar that comes and goes).
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    void TearDown() override {
        // The timeline was built on a reference to the model, so it goes before the model is
        // closed.
        timeline.reset();
        model->close();
    }

    // Finds a lane's widget as its concrete class. The check is an EXPECT because gtest's ASSERT
    // can't be used in a function that returns a value.
    template <class Lane>
    Lane& lane(TimelineLane which) {
        auto* view = dynamic_cast<Lane*>(timeline->lane(which));
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // Takes edited time, not recording time. The result includes the inset of 12 points, so x(0)
    // is 12; it serves for the lanes and for the canvas alike.
    double x(double outputTime) const { return timeline->scale().xForTime(outputTime); }
    QImage canvasImage() const { return timeline->laneCanvas()->grab().toImage(); }
    // The lane's top in the canvas.
    double top(TimelineLane which) const { return timeline->lane(which)->geometry().top(); }

    // Members are destroyed in reverse order, so the folder and the executor outlive the bundle,
    // the model and the timeline that are built on them.
    Folder folder;
    ManualExecutor main;
    std::optional<ProjectBundle> bundle;
    std::shared_ptr<EditorModel> model;
    std::optional<EditorTimeline> timeline;
    CaptionLine captionA, captionB;
    ZoomBlock zoom;
    MaskRegion mask;
};

TEST_F(EditorTimelineTest, TheScaleFitsTheEditIntoTheLaneCanvas) {
    // The parent's width is what the edit is fitted into, less 12 points of inset at either end.
    const double width = timeline->laneCanvas()->parentWidget()->width();
    EXPECT_NEAR(timeline->scale().pointsPerSecond, (width - 24) / 18, 1e-9);
    EXPECT_EQ(timeline->scale().inset, 12);
    // Captions are shown because the edit has some; the camera and takes lanes are not.
    const auto lanes = timeline->visibleLanes();
    EXPECT_EQ(lanes, (std::vector<TimelineLane>{TimelineLane::clip, TimelineLane::phone, TimelineLane::music,
                                                TimelineLane::zoom, TimelineLane::masks, TimelineLane::captions,
                                                TimelineLane::taps}));
    // The labels line up with the lanes.
    for (TimelineLane which : lanes) {
        EXPECT_EQ(timeline->labels().rowRect(which).top(), top(which)) << rawText(which);
        EXPECT_EQ(timeline->labels().rowRect(which).height(), timeline->lane(which)->height()) << rawText(which);
    }
}

TEST_F(EditorTimelineTest, ACutKeepsTheScaleUntilThePointerLeavesThenTheTimelineSpringsToTheShorterEdit) {
    const double width = timeline->laneCanvas()->parentWidget()->width();
    const double before = timeline->scale().pointsPerSecond;
    // The remaining edit lasts 10 s instead of 18, so the same width gives 1.8 times as many
    // points per second.
    const double after = (width - 24) / 10;
    ProjectEdits edits = model->edits();
    edits.slices = {slice(0, 10)};
    model->applyEdits(edits);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(timeline->scale().pointsPerSecond, before) << "nothing shrinks under the pointer";

    // The leave event is sent by hand, as no real pointer is over the canvas.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(timeline->laneCanvas(), &leave);
    EXPECT_DOUBLE_EQ(timeline->scale().pointsPerSecond, before) << "a spring, not a jump";
    bool sawItOnTheWay = false;
    QElapsedTimer since;
    since.start();
    // The time limit ends the loop if the spring never settles. A damping fraction below 1 lets
    // the spring pass its target, so the tight tolerance is there to wait for rest rather than for
    // a first crossing.
    while (since.elapsed() < 2000 && std::abs(timeline->scale().pointsPerSecond - after) > 1e-9) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        const double now = timeline->scale().pointsPerSecond;
        // A full point per second away from both ends, so that neither the start nor the rest
        // counts as being on the way.
        sawItOnTheWay = sawItOnTheWay || (now > before + 1 && now < after - 1);
    }
    EXPECT_NEAR(timeline->scale().pointsPerSecond, after, 1e-9);
    EXPECT_TRUE(sawItOnTheWay);
    // A spring of response 0.3 s and damping fraction 0.85 has come to rest well within a second.
    EXPECT_LT(since.elapsed(), 1000);
}

TEST_F(EditorTimelineTest, BlocksStandWhereTheEditPlaysThem) {
    auto& clip = lane<ClipTrack>(TimelineLane::clip);
    const auto first = clip.sliceRect(model->edits().slices[0].id);
    const auto second = clip.sliceRect(model->edits().slices[1].id);
    // A slice is drawn 1 point in from its time at either side, which leaves a 2-point gap between
    // neighbours.
    EXPECT_NEAR(first->left(), x(0) + 1, 1);
    EXPECT_NEAR(first->right(), x(10) - 1, 1);
    EXPECT_NEAR(second->left(), x(10) + 1, 1);
    EXPECT_NEAR(second->right(), x(18) - 1, 1);
    // The 4-second cut between the slices and the 0 s after the last: one badge at 10 s.
    ASSERT_EQ(clip.cuts().size(), 1u);
    EXPECT_DOUBLE_EQ(clip.cuts()[0].output, 10);

    auto& captions = lane<TimedBlockTrack>(TimelineLane::captions);
    EXPECT_NEAR(captions.blockRect(captionA.id)->left(), x(2), 1);
    EXPECT_NEAR(captions.blockRect(captionA.id)->right(), x(4), 1);
    // Recording 16…20 plays at double speed after the cut: edited 11…13.
    EXPECT_NEAR(captions.blockRect(captionB.id)->left(), x(11), 1);
    EXPECT_NEAR(captions.blockRect(captionB.id)->right(), x(13), 1);
    EXPECT_EQ(captions.lane().blocks[1].title, "Empty caption");

    auto& zooms = lane<TimedBlockTrack>(TimelineLane::zoom);
    EXPECT_NEAR(zooms.blockRect(zoom.id)->left(), x(5), 1);
    EXPECT_EQ(zooms.lane().blocks[0].title, "Zoom 2.0×");

    // The song starts at 2 s and loops a 5-second song to the end: seams at 7, 12, 17.
    auto& music = lane<MusicLaneTrack>(TimelineLane::music);
    EXPECT_NEAR(music.blockRect()->left(), x(2), 1);
    EXPECT_NEAR(music.blockRect()->right(), x(18), 1);
    EXPECT_EQ(music.seamTimes(), (std::vector<double>{7, 12, 17}));

    auto& taps = lane<MarkerTrack>(TimelineLane::taps);
    ASSERT_EQ(taps.markers().size(), 1u);
    EXPECT_TRUE(taps.markers()[0].isFlag);
    // The marker's rectangle starts 5 points left of the flag's time.
    EXPECT_NEAR(taps.markers()[0].rect.left(), x(6) - 5, 1);
}

TEST_F(EditorTimelineTest, TheDrawnLanesShowTheBlocksAtTheirPlaces) {
    const QImage image = canvasImage();
    auto colourAt = [&](double px, double py) { return image.pixelColor(int(px), int(py)); };
    // Inside a caption block its yellow tint shows; 3 points past its end the lane is bare.
    const double captionsMiddle = top(TimelineLane::captions) + 20;
    const QColor inside = colourAt(x(4) - 3, captionsMiddle);
    const QColor outside = colourAt(x(4) + 3, captionsMiddle);
    // At 8 s no caption plays: the first ends at 4 s and the second starts at 11 s.
    const QColor bare = colourAt(x(8), captionsMiddle);
    EXPECT_EQ(outside, bare);
    EXPECT_NE(inside, bare);
    // Yellow has more red than blue, whatever the shade beneath the tint.
    EXPECT_GT(inside.red(), inside.blue());
    // The music seam at 7 s is a line of its own in the song block.
    const double musicMiddle = top(TimelineLane::music) + 16;
    EXPECT_NE(colourAt(x(7), musicMiddle), colourAt(x(7) + 2, musicMiddle));
    // The playhead line at 0 s crosses every lane in the accent colour.
    model->setPlayhead(9);
    // Lets the timeline handle the playhead move before the canvas is grabbed again.
    QApplication::processEvents();
    const QImage moved = canvasImage();
    const QColor accent = timeline->palette().color(QPalette::Highlight);
    EXPECT_EQ(moved.pixelColor(int(x(9)), int(top(TimelineLane::taps)) + 2), accent);
}

// The hover line stands over the edit only, both of its ends included.
TEST_F(EditorTimelineTest, TheHoverLineShowsFromTimeZeroToTheEndInclusive) {
    const TimelineScale& scale = timeline->scale();
    const double end = model->outputDuration();
    struct Case {
        const char* where;
        std::optional<double> x;
        bool shown;
    };
    // The ends are tested exactly, and half a point beyond them is already outside: time 0 stands
    // at 12, so 11.5 shows no line.
    const Case cases[] = {{"time 0", scale.xForTime(0), true},
                          {"the end", scale.xForTime(end), true},
                          {"the margin left of time 0", scale.xForTime(0) - 0.5, false},
                          {"past the end", scale.xForTime(end) + 0.5, false},
                          {"the pointer gone", std::nullopt, false}};
    for (const Case& c : cases) {
        timeline->hover().x = c.x;
        EXPECT_EQ(timeline->hoverLine().lineX().has_value(), c.shown) << c.where;
        if (c.shown) {
            EXPECT_EQ(*timeline->hoverLine().lineX(), *c.x) << c.where;
        }
    }
}

// A repaint of part of the canvas draws there exactly what a full paint draws: lanes
// may leave out what lies outside the exposed rectangle, never what reaches into it.
TEST_F(EditorTimelineTest, APartialRepaintDrawsWhatTheFullPaintDraws) {
    // A selected caption with the playhead inside it puts the selection's drawing and the playhead
    // line into the compared strips too.
    model->selecting().selectBlock(EditorSelection::caption(captionA.id), false);
    model->setPlayhead(3);
    QApplication::processEvents();
    QWidget* canvas = timeline->laneCanvas();
    auto paint = [&](const QRect& rect) {
        QImage image(canvas->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // render() places the region's top left corner at the given offset. Passing the strip's
        // own corner keeps its pixels at their canvas positions, so both images can be compared at
        // the same coordinates.
        canvas->render(&painter, rect.topLeft(), QRegion(rect));
        return image;
    };
    const QImage full = paint(canvas->rect());
    const int height = canvas->height();
    struct Strip {
        const char* what;
        QRect rect;
    };
    // The strips cut through blocks, a label, the playhead and a cut, where a lane that skips too
    // much would leave something out.
    const Strip strips[] = {
        {"a caption's end", QRect(int(x(4)) - 6, 0, 11, height)},
        {"inside a caption's label", QRect(int(x(2.5)), 0, 7, height)},
        {"the zoom's start", QRect(int(x(5)) - 3, 0, 5, height)},
        {"the playhead", timeline->playheadLayer().playheadStrip(3)},
        {"a cut between slices", QRect(int(x(10)) - 8, 0, 16, height)},
        {"a single row", QRect(int(x(1)), int(top(TimelineLane::captions)) + 10, 300, 4)},
    };
    for (const Strip& strip : strips) {
        SCOPED_TRACE(strip.what);
        const QImage part = paint(strip.rect);
        int differing = 0;
        // Outside the strip the partial image stays transparent, so the comparison is kept to the
        // strip.
        for (int py = strip.rect.top(); py <= strip.rect.bottom(); ++py) {
            for (int px = strip.rect.left(); px <= strip.rect.right(); ++px)
                differing += part.pixel(px, py) != full.pixel(px, py);
        }
        EXPECT_EQ(differing, 0);
    }
}

// Collects, in lane-canvas coordinates, what the canvas's lanes are asked to repaint.
class RepaintedArea : public QObject {
public:
    // Watches the widgets that are below the canvas at this moment; later children and the canvas
    // itself are not covered.
    explicit RepaintedArea(QWidget* canvas) : m_canvas(canvas) {
        for (QWidget* lane : canvas->findChildren<QWidget*>())
            lane->installEventFilter(this);
    }
    QRegion area;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(watched);
            // The event's region is in the lane's own coordinates, so it is moved by the lane's
            // origin within the canvas.
            area += static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(m_canvas, QPoint()));
        }
        // Returning false lets the widget paint as usual.
        return false;
    }

private:
    QWidget* m_canvas;
};

TEST_F(EditorTimelineTest, APlayheadMoveRepaintsOnlyTheStripsItLeavesAndEnters) {
    model->setPlayhead(3);
    // Paints the move to 3 s before the watching starts; otherwise its repaint would be counted
    // with the next one.
    QApplication::processEvents();
    const RepaintedArea repainted(timeline->laneCanvas());
    model->setPlayhead(12);
    QApplication::processEvents();
    const QRegion strips =
        QRegion(timeline->playheadLayer().playheadStrip(3)) + timeline->playheadLayer().playheadStrip(12);
    // Without this check, a timeline that repaints nothing would pass the next one.
    EXPECT_FALSE(repainted.area.isEmpty());
    EXPECT_TRUE((repainted.area - strips).isEmpty()) << "repainted " << repainted.area.boundingRect().width()
                                                     << " points wide";
}

TEST_F(EditorTimelineTest, DraggingACaptionSnapsToThePlayheadAndChangesTheDocumentOnce) {
    // Selecting moves the playhead into the block: select first, then place the playhead.
    model->setSelection(EditorSelection::caption(captionA.id));
    model->setPlayhead(6);
    auto& captions = lane<TimedBlockTrack>(TimelineLane::captions);
    const QRectF block = *captions.blockRect(captionA.id);
    const double pps = timeline->scale().pointsPerSecond;
    // Steps are counted from here, so whatever the set-up put on the stack doesn't matter.
    const auto before = model->history().undoStack.size();
    std::vector<std::optional<double>> guides;
    Connection watch = model->view.snapGuide.observe([&](const std::optional<double>& t) { guides.push_back(t); });
    std::vector<bool> dragging;
    Connection watchDrag = model->view.isDraggingBlock.observe([&](bool on) { dragging.push_back(on); });
    // Start 2 s → 6 s less 5 points: within the 8-point tolerance of the playhead.
    const QPointF from = block.center();
    drag(captions, from, from + QPointF(4 * pps - 5, 0));
    const auto& moved = model->edits().captions[0];
    // The start snaps to the playhead at 6 s and the block keeps its length of 2 s. Its end then
    // meets the zoom's end at 8 s as well, so the guide at 6 below is what tells that the start
    // was matched.
    EXPECT_DOUBLE_EQ(moved.start, 6);
    EXPECT_DOUBLE_EQ(moved.end, 8);
    ASSERT_FALSE(guides.empty());
    EXPECT_EQ(guides.back(), std::nullopt);  // gone when the drag ends
    EXPECT_NE(std::find(guides.begin(), guides.end(), std::optional(6.0)), guides.end());
    // The dragging state is announced once at each end of the drag, not with each move.
    EXPECT_EQ(dragging, (std::vector<bool>{true, false}));
    // One undo step for the whole drag.
    EXPECT_EQ(model->history().undoStack.size(), before + 1);
    model->undo();
    EXPECT_DOUBLE_EQ(model->edits().captions[0].start, 2);
}

TEST_F(EditorTimelineTest, ACaptionSnapsToABlockEdgeAndCtrlTurnsSnappingOff) {
    model->setPlayhead(17);
    auto& captions = lane<TimedBlockTrack>(TimelineLane::captions);
    const double pps = timeline->scale().pointsPerSecond;
    // The caption's end (4 s) dragged to 3 points short of the zoom's end (8 s).
    const QPointF from = captions.blockRect(captionA.id)->center();
    drag(captions, from, from + QPointF(4 * pps - 3, 0));
    EXPECT_DOUBLE_EQ(model->edits().captions[0].start, 6);
    EXPECT_DOUBLE_EQ(model->edits().captions[0].end, 8);
    // Holding Ctrl, 3 points off the zoom's end no longer snap.
    const QPointF moved = captions.blockRect(captionA.id)->center();
    drag(captions, moved, moved + QPointF(3, 0), 6, Qt::ControlModifier);
    // The end moves by just the 3 points of the pointer, converted to seconds; the tolerance is
    // too fine for a snap to slip through.
    EXPECT_NEAR(model->edits().captions[0].end, 8 + 3 / pps, 1e-9);
    EXPECT_FALSE(model->view.snapGuide.get());
}

TEST_F(EditorTimelineTest, TheDragBadgeTellsTheRangeAndItsLength) {
    // A range whose end lies before its start gets the length 0.0, not a negative one. 59.96 s is
    // rounded before it is split into minutes, so it reads 1:00.0 rather than 0:60.0.
    const std::vector<std::tuple<double, double, QString>> cases{
        {2, 5.5, QStringLiteral("0:02.0 \u2013 0:05.5  \u00B7  3.5 s")},
        {5, 2, QStringLiteral("0:05.0 \u2013 0:02.0  \u00B7  0.0 s")},
        {59.96, 61, QStringLiteral("1:00.0 \u2013 1:01.0  \u00B7  1.0 s")},
    };
    for (const auto& [start, end, text] : cases)
        EXPECT_EQ(dragBadgeText(start, end), text);
}

TEST_F(EditorTimelineTest, TrimmingASliceChangesTheDocumentOnceAtTheEnd) {
    auto& clip = lane<ClipTrack>(TimelineLane::clip);
    const Uuid id = model->edits().slices[0].id;
    const QRectF block = *clip.sliceRect(id);
    const double pps = timeline->scale().pointsPerSecond;
    const auto before = model->history().undoStack.size();
    // 3 points in from the right edge, which takes hold of the slice's end rather than its body.
    const QPointF handle(block.right() - 3, block.center().y());
    mouse(clip, QEvent::MouseButtonPress, handle);
    // Five moves of 0.4 s each take the end back by 2 s, from 10 to 8.
    for (int i = 1; i <= 5; ++i)
        mouse(clip, QEvent::MouseMove, handle - QPointF(i * 0.4 * pps, 0));
    // While dragging, only the view and the playhead follow.
    EXPECT_EQ(model->edits().slices[0].end, 10);
    // The playhead stands 1/60 s before the dragged end, so it stays inside what the slice keeps
    // instead of falling on the cut.
    EXPECT_NEAR(model->playhead(), 8 - 1.0 / 60, 1e-6);
    EXPECT_TRUE(clip.cuts().size() == 1);
    mouse(clip, QEvent::MouseButtonRelease, handle - QPointF(2 * pps, 0));
    EXPECT_NEAR(model->edits().slices[0].end, 8, 1e-9);
    // The moves left the document alone, so the release makes the one undo step.
    EXPECT_EQ(model->history().undoStack.size(), before + 1);
    EXPECT_NEAR(model->playhead(), 8 - 1.0 / 60, 1e-6);
    // The trimmed-off stretch joins the cut: its badge now sits at 8 s.
    ASSERT_EQ(clip.cuts().size(), 1u);
    EXPECT_DOUBLE_EQ(clip.cuts()[0].output, 8);
}

TEST_F(EditorTimelineTest, SplitSpeedAndCutBadgeWorkThroughTheClipLane) {
    auto& clip = lane<ClipTrack>(TimelineLane::clip);
    model->setPlayhead(4);
    {
        QMenu menu;
        // The menu is opened on the second slice, but the playhead at 4 s lies in the first, and
        // that is the one split: the playhead decides, not the clicked slice.
        clip.buildMenu(menu, model->edits().slices[1]);
        action(menu, QStringLiteral("Split at Playhead"))->trigger();
    }
    ASSERT_EQ(model->edits().slices.size(), 3u);
    EXPECT_DOUBLE_EQ(model->edits().slices[0].end, 4);
    EXPECT_TRUE(clip.sliceRect(model->edits().slices[1].id));
    {
        QMenu menu;
        clip.buildMenu(menu, model->edits().slices[0]);
        action(menu, QStringLiteral("4×"))->trigger();
    }
    EXPECT_EQ(model->edits().slices[0].speed, 4);
    // The slice from 0 to 4 s at four times the speed lasts 1 s; the 2 points are the gaps at its
    // sides.
    EXPECT_NEAR(clip.sliceRect(model->edits().slices[0].id)->width(), timeline->scale().pointsPerSecond * 1 - 2, 1);
    // Clicking the badge of the 4-second cut puts the stretch back.
    ASSERT_EQ(clip.cuts().size(), 1u);
    // The badge is 14 points wide, centred on the cut's edited time and at the top of the lane.
    // After the speed change the cut stands at 7 s: 1 s for the first slice and 6 s for the
    // second.
    const QRectF badge(clip.cuts()[0].output * timeline->scale().pointsPerSecond + 12 - 7, 0, 14, 14);
    click(clip, badge.center());
    EXPECT_TRUE(clip.cuts().empty());
    // The slice before the cut grows from 10 to 14 s and meets the next one. The two are not
    // merged.
    EXPECT_DOUBLE_EQ(model->edits().slices[1].end, 14);
    // With a single slice left "Delete Part" is refused.
    ProjectEdits one = model->edits();
    one.slices = {slice(0, 30)};
    model->applyEdits(one);
    QMenu menu;
    clip.buildMenu(menu, model->edits().slices[0]);
    EXPECT_FALSE(action(menu, QStringLiteral("Delete Part"))->isEnabled());
}

// Cut into many short slices, the clip lane copies its plain blocks and badges a run at a
// time; a hovered badge or slice still shows hovered, and a strip shows what the whole shows.
TEST_F(EditorTimelineTest, AClipLaneOfManyShortSlicesShowsHoverAndStripsAsItsWholePaintDoes) {
    ProjectEdits edits = model->edits();
    edits.slices.clear();
    // Gives 60 slices of 0.3 s with 0.2 s cut out between them. Together they last 18 s, as long
    // as the fixture's edit.
    for (double t = 0; t < 30; t += 0.5)
        edits.slices.push_back(slice(t, t + 0.3));
    model->applyEdits(edits);
    QApplication::processEvents();
    auto& clip = lane<ClipTrack>(TimelineLane::clip);
    ASSERT_GT(clip.cuts().size(), 50u);
    auto paint = [&](const QRect& rect) {
        QImage image(clip.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        clip.render(&painter, rect.topLeft(), QRegion(rect));
        return image;
    };
    auto differing = [](const QImage& a, const QImage& b, const QRect& rect) {
        int count = 0;
        for (int py = rect.top(); py <= rect.bottom(); ++py) {
            for (int px = rect.left(); px <= rect.right(); ++px)
                count += a.pixel(px, py) != b.pixel(px, py);
        }
        return count;
    };
    // Taken with nothing hovered and used for both cases. In the second pass it therefore also
    // shows that the badge hovered first has gone back to its plain look.
    const QImage before = paint(clip.rect());
    struct Hover {
        const char* what;
        QPointF at;
        QRect around;
    };
    // The badge above the blocks' tops, the slice below the badges.
    const QRectF badge = CutBadge::rect(clip.cuts()[20], timeline->scale());
    const QRectF block = *clip.sliceRect(model->edits().slices[40].id);
    // The heights pick the target: 2 points down lies on the badge, 30 points down lies on the
    // slice.
    const Hover hovers[] = {{"a cut badge", {badge.center().x(), 2}, badge.toAlignedRect().adjusted(-2, -2, 2, 2)},
                            {"a slice", {block.center().x(), 30}, block.toAlignedRect()}};
    for (const Hover& hover : hovers) {
        SCOPED_TRACE(hover.what);
        mouse(clip, QEvent::MouseMove, hover.at);
        const QImage after = paint(clip.rect());
        EXPECT_GT(differing(before, after, hover.around), 10);
        // 30 points are left out on either side of the hovered item; beyond them not a pixel may
        // change.
        const QRect left(0, 0, hover.around.left() - 30, clip.height());
        const QRect right(hover.around.right() + 30, 0, clip.width() - hover.around.right() - 30, clip.height());
        EXPECT_EQ(differing(before, after, left) + differing(before, after, right), 0);
        // The first strip cuts through the hovered item's left edge, the others lie at fixed
        // places along the lane.
        for (const QRect& strip : {QRect(hover.around.left() - 3, 0, 9, clip.height()), QRect(300, 0, 5, clip.height()),
                                   QRect(900, 4, 300, 3)})
            EXPECT_EQ(differing(paint(strip), after, strip), 0) << strip.left();
    }
}

TEST_F(EditorTimelineTest, ClickingFreeLaneSpaceSeeksAndDoubleClickingAdds) {
    auto& captions = lane<TimedBlockTrack>(TimelineLane::captions);
    // Something has to be selected first, so that the click can be seen to clear it.
    model->setSelection(EditorSelection::zoom(zoom.id));
    // 15 s is free space: the second caption ends at 13 s of edited time.
    click(captions, QPointF(x(15), 20));
    EXPECT_FALSE(model->selection().get());
    EXPECT_NEAR(model->playhead(), 15, 1e-9);
    // Past the end seeks to the end.
    click(captions, QPointF(x(18) + 30, 20));
    EXPECT_DOUBLE_EQ(model->playhead(), 18);
    const auto count = model->edits().captions.size();
    mouse(captions, QEvent::MouseButtonDblClick, QPointF(x(15), 20));
    EXPECT_EQ(model->edits().captions.size(), count + 1);
}

TEST_F(EditorTimelineTest, CtrlClickExtendsTheSelection) {
    auto& captions = lane<TimedBlockTrack>(TimelineLane::captions);
    click(captions, captions.blockRect(captionA.id)->center());
    // The first click selects one caption; with Ctrl held the second click adds to it instead of
    // replacing it.
    click(captions, captions.blockRect(captionB.id)->center(), Qt::ControlModifier);
    EXPECT_EQ(model->selecting().selectedRefs(), (BlockIds{captionA.id, captionB.id}));
}

TEST_F(EditorTimelineTest, TheRulerScrubsThePlayheadWithinTheEdit) {
    RulerBar& ruler = timeline->ruler();
    // 2 points from the left lies within the inset before time 0, so the playhead is held at 0.
    // The click near the right edge is held at the edit's end in the same way.
    click(ruler, QPointF(2, 15));
    EXPECT_EQ(model->playhead(), 0);
    drag(ruler, QPointF(x(3), 15), QPointF(x(5), 15));
    // The tolerance is the time that one point stands for.
    EXPECT_NEAR(model->playhead(), 5, 1 / timeline->scale().pointsPerSecond);
    click(ruler, QPointF(ruler.width() - 1, 15));
    EXPECT_DOUBLE_EQ(model->playhead(), 18);
    // The model scrubs (and sounds) from the press to the release.
    mouse(ruler, QEvent::MouseButtonPress, QPointF(x(2), 15));
    EXPECT_TRUE(model->playback().isScrubbing().get());
    mouse(ruler, QEvent::MouseButtonRelease, QPointF(x(2), 15));
    EXPECT_FALSE(model->playback().isScrubbing().get());
}

// A selected suggested zoom offers its keep and remove buttons, each with its help.
TEST_F(EditorTimelineTest, ASuggestedZoomsButtonsSayWhatTheyDo) {
    // The edit goes through the model so that the zoom lane picks up the new origin.
    model->edit(std::nullopt, [&](ProjectEdits& edits) { edits.zooms[0].origin = ZoomOrigin::suggested; });
    model->setSelection(EditorSelection::zoom(zoom.id));
    QApplication::processEvents();
    auto& zooms = lane<TimedBlockTrack>(TimelineLane::zoom);
    const auto block = zooms.blockRect(zoom.id);
    ASSERT_TRUE(block);
    ASSERT_GE(block->width(), 64) << "wide enough for its buttons";
    // The remove button 6 points in from the block's right edge, keep 4 points before it.
    const QPointF remove(block->right() - 6 - 9, block->center().y());
    const QPointF keep(remove.x() - 18 - 4, block->center().y());
    EXPECT_EQ(zooms.helpAt(keep), QStringLiteral("Keep this zoom"));
    EXPECT_EQ(zooms.helpAt(remove), QStringLiteral("Remove this zoom"));
    // Away from the buttons, the help is the block's title.
    EXPECT_EQ(zooms.helpAt(QPointF(block->left() + 10, block->center().y())).toStdString(),
              zooms.lane().blocks.front().title);
    // The cross's disc is frosted: the window colour at 0.9 over the block, which shows
    // through (the block as seen in the gap between the discs); the check mark's disc is
    // the accent colour itself.
    const QImage lane = zooms.grab().toImage();
    // 11 points left of the remove button's centre is the middle of the 4-point gap between the
    // discs, so this pixel shows the bare block. It is taken on the same row as the disc's pixel.
    const QColor under = lane.pixelColor(QPoint(int(remove.x()) - 11, int(remove.y()) - 7));
    const QColor window = zooms.palette().color(QPalette::Window);
    // 7 points above the centre is still on the disc, whose radius is 9, but clear of the cross
    // drawn in its middle.
    const QColor frosted = lane.pixelColor(QPoint(int(remove.x()), int(remove.y()) - 7));
    const auto mix = [](int top, int below) { return 0.9 * top + 0.1 * below; };
    EXPECT_NEAR(frosted.red(), mix(window.red(), under.red()), 1.5);
    EXPECT_NEAR(frosted.green(), mix(window.green(), under.green()), 1.5);
    EXPECT_NEAR(frosted.blue(), mix(window.blue(), under.blue()), 1.5);
    EXPECT_EQ(lane.pixelColor(QPoint(int(keep.x()), int(keep.y()) - 7)), zooms.palette().color(QPalette::Highlight));
    model->setSelection(std::nullopt);
    QApplication::processEvents();
    EXPECT_EQ(zooms.helpAt(keep).toStdString(), zooms.lane().blocks.front().title) << "no buttons unselected";
}

TEST_F(EditorTimelineTest, LabelsReorderLanesThroughTheStoredOrder) {
    TrackLabels& labels = timeline->labels();
    // Dropping a lane's name on another lane puts it in that lane's place, here at the front. A
    // text that names no lane is refused and leaves the order as it was.
    EXPECT_TRUE(labels.acceptDrop(QStringLiteral("zoom"), TimelineLane::clip));
    EXPECT_EQ(timeline->visibleLanes().front(), TimelineLane::zoom);
    EXPECT_FALSE(labels.acceptDrop(QStringLiteral("a word"), TimelineLane::clip));
    EXPECT_EQ(timeline->visibleLanes().front(), TimelineLane::zoom);
    {
        QMenu menu;
        labels.buildMenu(menu, TimelineLane::zoom);
        // The first lane can't move up, just as the last one below can't move down.
        EXPECT_FALSE(action(menu, QStringLiteral("Move Up"))->isEnabled());
        action(menu, QStringLiteral("Move Down"))->trigger();
    }
    EXPECT_EQ(timeline->visibleLanes()[1], TimelineLane::zoom);
    {
        QMenu menu;
        labels.buildMenu(menu, TimelineLane::taps);
        EXPECT_FALSE(action(menu, QStringLiteral("Move Down"))->isEnabled());
        action(menu, QStringLiteral("Reset Track Order"))->trigger();
    }
    EXPECT_EQ(timeline->visibleLanes().front(), TimelineLane::clip);
}

TEST_F(EditorTimelineTest, BlockMenusActOnTheClickedBlockUnlessItIsSelected) {
    ProjectEdits edits = model->edits();
    CaptionLine third;
    third.start = 6;
    third.end = 7;
    edits.captions.push_back(third);
    model->applyEdits(edits);
    // With A and B selected, deleting the unselected third caption deletes only it.
    model->selecting().selectBlock(EditorSelection::caption(captionA.id), false);
    // The flag tells whether to add to the selection; with false, as in the line before, the block
    // replaces it.
    model->selecting().selectBlock(EditorSelection::caption(captionB.id), true);
    auto& captions = lane<TimedBlockTrack>(TimelineLane::captions);
    {
        QMenu menu;
        captions.lane().menu(menu, third.id);
        action(menu, QStringLiteral("Delete"))->trigger();
    }
    EXPECT_EQ(model->edits().captions.size(), 2u);
    // Selects both again, so the second half doesn't rely on what the deletion left selected.
    model->selecting().selectBlock(EditorSelection::caption(captionA.id), false);
    model->selecting().selectBlock(EditorSelection::caption(captionB.id), true);
    {
        QMenu menu;
        captions.lane().menu(menu, captionA.id);
        // The first caption is part of the selection, so its menu acts on the whole selection and
        // both captions go.
        action(menu, QStringLiteral("Delete"))->trigger();
    }
    EXPECT_TRUE(model->edits().captions.empty());
}

}  // namespace
}  // namespace mirovan
