// The picking inspector and the mask's motion section in the editor window, driven by
// real X clicks, with the smart-mask analysis answering when the test says.
#include <QProgressBar>

#include "editor/inspector/InspectorX11Support.h"
#include "editor/inspector/MaskInspector.h"
#include "editor/inspector/MaskMotionSection.h"
#include "editor/inspector/MaskPickingInspector.h"
#include "editor/preview/AIRipples.h"
#include "editor/preview/EditorPreview.h"
#include "editor/preview/FramingBox.h"
#include "editor/preview/IntelligenceGlow.h"
#include "editor/preview/MaskPickingOverlay.h"
#include "editor/preview/MaskPickingTools.h"
#include "editor/timeline/TimelinePalette.h"

namespace mirovan {
namespace {

using namespace inspectorx11;
using x11test::xdotool;

class MaskPickingInspectorX11Test : public EditorInspectorX11Test {
protected:
    MaskPickingInspector* picking() { return dynamic_cast<MaskPickingInspector*>(content()); }
    MaskInspector* maskPane() { return dynamic_cast<MaskInspector*>(content()); }
    // Opens a new pick with the editor's M key.
    void startPick() {
        xdotool({"key", "m"});
        ASSERT_TRUE(waitFor([&] { return picking() != nullptr; })) << "M opens a pick";
        settle();
    }
    // A click on the preview at `video`, answered by the selector with the box `picked`.
    void pickAt(Point video, const Rect& picked) {
        const size_t asked = analysis->selects.size();
        clickAt(onScreen(video));
        ASSERT_TRUE(waitFor([&] { return analysis->selects.size() > asked; })) << "the click asks the selector";
        analysis->selects.back().answer.setValue(selectionOver(picked));
        ASSERT_TRUE(waitFor([&] { return picking() && picking()->primaryButton()->isEnabled(); }));
    }
    const MaskRegion* stored(const Uuid& id) { return editortest::MaskEditing::find(editor(), id); }
    bool shows(const QString& text) {
        settle();
        QWidget* widget = shownWithText(content(), text);
        if (!widget)
            return false;
        reveal(widget);
        return within(QApplication::widgetAt(centreOf(widget)), widget);
    }
};

TEST_F(MaskPickingInspectorX11Test, ABoxKeptAsAPlainFrameAndAClickedObjectDoneBecomeMasks) {
    editor().setPlayhead(4);
    settle();
    startPick();
    EXPECT_EQ(header()->title(), "New Mask");
    EXPECT_EQ(header()->detail(), "Pick what to hide in the preview");
    EXPECT_FALSE(picking()->primaryButton()->isEnabled());
    EXPECT_FALSE(picking()->secondaryButton()->isVisible());

    // A dragged box: Plain Frame keeps it as it is.
    drag(onScreen({0.2, 0.2}), onScreen({0.6, 0.4}));
    ASSERT_TRUE(waitFor([&] { return picking()->secondaryButton()->isVisible(); }));
    EXPECT_EQ(picking()->secondaryButton()->text(), "Plain Frame");
    const size_t before = undoSteps();
    click(picking()->secondaryButton());
    ASSERT_TRUE(waitFor([&] { return editor().edits().masks.size() == 2 && !editor().picking().maskPicking().get(); }));
    const MaskRegion plain = editor().edits().masks[1];
    EXPECT_NEAR(plain.rect.minX(), 0.2, 0.02);
    EXPECT_NEAR(plain.rect.maxX(), 0.6, 0.02);
    EXPECT_NEAR(plain.rect.maxY(), 0.4, 0.02);
    EXPECT_FALSE(plain.shapePrompt);
    EXPECT_EQ(plain.roundness, 0.25);
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_TRUE(analysis->tracks.empty());
    ASSERT_TRUE(waitFor([&] { return maskPane() != nullptr; }));

    // A clicked object: Done commits it and starts following its shape.
    pause();
    startPick();
    pickAt({0.7, 0.7}, {{0.65, 0.65}, {0.1, 0.1}});
    EXPECT_EQ(picking()->primaryButton()->text(), "Done");
    EXPECT_FALSE(picking()->secondaryButton()->isVisible());
    click(picking()->primaryButton());
    ASSERT_TRUE(
        waitFor([&] { return editor().edits().masks.size() == 3 && editor().following().maskTracking().get(); }));
    EXPECT_EQ(editor().following().maskTracking().get()->id, editor().edits().masks[2].id);
    ASSERT_TRUE(waitFor([&] { return maskPane() != nullptr; }));
    EXPECT_TRUE(shows("Following shape\u2026"));

    const ProjectEdits saved = savedOnceIt([](const ProjectEdits& e) { return e.masks.size() == 3; });
    EXPECT_EQ(saved.masks[1].id, plain.id);
    EXPECT_FALSE(saved.masks[1].shapePrompt);
    ASSERT_TRUE(saved.masks[2].shapePrompt);
    EXPECT_FALSE(saved.masks[2].shapePrompt->clicks.empty());
}

// The picking overlay as the screen shows it: the picture dimmed by 18 %, a crosshair,
// the rubber band of a drag and the lit box it becomes, and the pulse at a click while
// the selector works.
TEST_F(MaskPickingInspectorX11Test, TheOverlayDimsThePictureDrawsTheBandAndPulsesAtAClick) {
    editor().setPlayhead(4);
    settle();
    EditorPreview& preview = window->view()->preview();
    MaskPickingOverlay* overlay = preview.pickingOverlay();
    ASSERT_NE(overlay, nullptr);
    const QPoint calm = onScreen({0.1, 0.9});
    const QImage before = grab("before-pick");
    startPick();
    ASSERT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->cursor().shape(), Qt::CrossCursor);
    const QImage dimmed = grab("picking");
    EXPECT_LE(distance(pixelAt(dimmed, calm), blended(pixelAt(before, calm), Qt::black, MaskPickingOverlay::kDim)), 3);

    // A drag: the band shows once it is more than 4 points long, and ends as a box.
    const QPoint from = onScreen({0.2, 0.2}), to = onScreen({0.6, 0.5});
    xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"});
    for (int step = 1; step <= 6; ++step) {
        const QPoint at = from + (to - from) * step / 6;
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
    }
    ASSERT_TRUE(waitFor([&] { return overlay->band().has_value(); }));
    const QImage banding = grab("band");
    // The border's 1.5 points lie inside the band, from the pixel where the drag began.
    const QPoint edge(from.x(), (from.y() + to.y()) / 2);
    int whiteOnEdge = 0;
    for (int dy = -6; dy <= 6; ++dy)
        whiteOnEdge += qGray(pixelAt(banding, edge + QPoint(0, dy))) > 180 ? 1 : 0;
    EXPECT_GT(whiteOnEdge, 3) << "a dashed white border";
    EXPECT_LT(whiteOnEdge, 13) << "with gaps";
    xdotool({"mouseup", "1"});
    ASSERT_TRUE(waitFor([&] { return editor().picking().maskPicking().get()->prompt.box.has_value(); }));
    EXPECT_FALSE(overlay->band());
    EXPECT_FALSE(overlay->tap());
    EXPECT_TRUE(analysis->selects.empty()) << "a box alone needs no selector";
    const QImage lit = grab("box");
    const QPoint inBox = onScreen({0.4, 0.35});
    EXPECT_GT(qGray(pixelAt(lit, inBox)), qGray(pixelAt(dimmed, inBox)) + 10) << "the box is lit";

    // Start over and click: the pulse rings the click while the selector works.
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitFor([&] { return !editor().picking().maskPicking().get(); }));
    EXPECT_FALSE(overlay->isVisible());
    startPick();
    const QPoint at = onScreen({0.7, 0.7});
    clickAt(at);
    ASSERT_TRUE(waitFor([&] { return analysis->selects.size() == 1; }));
    ASSERT_TRUE(overlay->pulsePoint());
    EXPECT_EQ(overlay->mapToGlobal(overlay->pulsePoint()->toPoint()), at);
    settle();
    const QImage pulsing = grab("pulse");
    int ringed = 0;
    for (const QPoint& side : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
        bool white = false;
        for (int r = 15; r <= 20; ++r)
            white = white || qGray(pixelAt(pulsing, at + side * r)) > qGray(pixelAt(dimmed, at + side * r)) + 40;
        ringed += white ? 1 : 0;
    }
    EXPECT_EQ(ringed, 4) << "a ring of 16 to 20 points round the click";
    analysis->selects[0].answer.setValue(selectionOver({{0.65, 0.65}, {0.1, 0.1}}));
    ASSERT_TRUE(waitFor([&] { return !editor().picking().maskPicking().get()->isWorking; }));
    EXPECT_FALSE(overlay->pulsePoint());
}

// While the selector works on a band added to a selection, the glow rings the selection
// and stops at the phone screen's edge; when the work ends the pulse and the glow fade
// out over 0.2 s instead of vanishing, and the click's ripple lies under the band.
TEST_F(MaskPickingInspectorX11Test, TheGlowRingsTheWorkedRegionOnTheScreenAndTheIndicatorsFadeOut) {
    editor().setPlayhead(4);
    settle();
    MaskPickingOverlay* overlay = window->view()->preview().pickingOverlay();
    startPick();
    const QList<QWidget*> layers = overlay->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(layers.empty());
    EXPECT_NE(layers.back(), static_cast<QWidget*>(overlay->ripples())) << "the rubber band lies above the ripples";

    // A click: the selector answers with a region at the screen's left edge, away from it.
    const QPoint at = onScreen({0.7, 0.7});
    clickAt(at);
    ASSERT_TRUE(waitFor([&] { return analysis->selects.size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return overlay->pulseOpacity() >= 1; }));
    const Rect picked{{0, 0.35}, {0.25, 0.2}};
    analysis->selects[0].answer.setValue(selectionOver(picked));
    ASSERT_TRUE(waitFor([&] { return !editor().picking().maskPicking().get()->isWorking; }));
    QElapsedTimer fading;
    fading.start();
    QCoreApplication::processEvents();
    const QRect ringArea(at - QPoint(24, 24), QSize(49, 49));
    const QImage ring = window->screen()->grabWindow(0, ringArea.x(), ringArea.y(), 49, 49).toImage();
    const double opacityThen = overlay->pulseOpacity();
    ASSERT_TRUE(waitFor([&] { return overlay->pulseOpacity() <= 0; }, std::chrono::seconds(2)));
    const qint64 fadeMs = fading.elapsed();
    const QImage calm = grab("selection");
    int ringed = 0;
    for (const QPoint& side : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
        bool white = false;
        for (int r = 15; r <= 20; ++r)
            white = white || qGray(ring.pixel(QPoint(24, 24) + side * r)) > qGray(pixelAt(calm, at + side * r)) + 12;
        ringed += white ? 1 : 0;
    }
    EXPECT_GT(opacityThen, 0) << "the pulse fades out where it stood";
    EXPECT_GE(ringed, 3) << "and is still drawn as it fades";
    EXPECT_GE(fadeMs, 120);
    EXPECT_LE(fadeMs, 600);

    // A band added with Shift: the selector works again and the glow rings the selection.
    xdotool({"keydown", "shift"});
    drag(onScreen({0.5, 0.15}), onScreen({0.8, 0.3}));
    xdotool({"keyup", "shift"});
    ASSERT_TRUE(waitFor([&] { return analysis->selects.size() == 2; })) << "the band asks the selector";
    EXPECT_FALSE(overlay->tap());
    EXPECT_FALSE(overlay->pulsePoint()) << "after a band there is no pulse";
    IntelligenceGlowFrame* glow = overlay->glow();
    ASSERT_TRUE(waitFor([&] { return glow->isVisible() && glow->opacity() >= 1; }));
    const auto shape = editor().picking().pickingWorkingShape();
    ASSERT_TRUE(shape);
    const QSizeF size = overlay->size();
    const auto geometry = editor().picking().previewMaskGeometry(*shape, {size.width(), size.height()});
    ASSERT_TRUE(geometry);
    const QImage glowing = grab("glow");
    const QPoint right = overlay->mapToGlobal(
        QPointF(geometry->frame.maxX() + 1.5, geometry->frame.minY() + geometry->frame.height() / 2).toPoint());
    EXPECT_GT(distance(pixelAt(glowing, right), pixelAt(calm, right)), 20) << "the glow beside the region";
    const QPoint beyondScreen = onScreen({0, 0.45}) - QPoint(4, 0);
    EXPECT_LE(distance(pixelAt(glowing, beyondScreen), pixelAt(calm, beyondScreen)), 3)
        << "none on the phone's frame past the screen";
    const QPoint farAway = overlay->mapToGlobal(
        QPointF(geometry->frame.maxX() + IntelligenceGlow::measures(QSizeF(geometry->frame.width(), geometry->frame.height())).margin + 6,
                geometry->frame.minY() + geometry->frame.height() / 2).toPoint());
    EXPECT_LE(distance(pixelAt(glowing, farAway), pixelAt(calm, farAway)), 3) << "nor beyond its margin";

    // The work ends: the glow fades out with the pulse's ease.
    analysis->selects[1].answer.setValue(selectionOver(picked));
    ASSERT_TRUE(waitFor([&] { return !editor().picking().maskPicking().get()->isWorking; }));
    fading.restart();
    EXPECT_TRUE(glow->isVisible() && glow->isFadingOut());
    ASSERT_TRUE(waitFor([&] { return glow->isHidden(); }, std::chrono::seconds(2)));
    EXPECT_GE(fading.elapsed(), 120);
    EXPECT_LE(fading.elapsed(), 600);
}

// Picking an existing plain mask again shows only the new selection, not its frame.
TEST_F(MaskPickingInspectorX11Test, PickingAPlainMaskAgainHidesItsFrame) {
    editor().setPlayhead(6);
    select(EditorSelection::mask(blocks.mask.id));
    auto* framing = partOf<FramingBox>(&window->view()->preview());
    ASSERT_NE(framing, nullptr);
    ASSERT_TRUE(waitFor([&] { return framing->isVisible(); })) << "a plain mask is framed";
    editor().picking().repickMask(blocks.mask.id);
    ASSERT_TRUE(waitFor([&] { return editor().picking().maskPicking().get().has_value(); }));
    settle();
    EXPECT_FALSE(framing->isVisible());
    EXPECT_TRUE(window->view()->preview().pickingOverlay()->isVisible());
}

// Z during a pick adds a zoom, yet the pick keeps the picture: no framing box shades it
// or takes its clicks, and the pick's tools come only once something is picked.
TEST_F(MaskPickingInspectorX11Test, AZoomAddedDuringAPickShowsNoBoxAndTheToolsWaitForASelection) {
    editor().setPlayhead(4);
    settle();
    EditorPreview& preview = window->view()->preview();
    auto* framing = partOf<FramingBox>(&preview);
    ASSERT_NE(framing, nullptr);
    startPick();
    EXPECT_FALSE(preview.pickingTools()->isVisible()) << "nothing is picked yet";
    const size_t zooms = editor().edits().zooms.size();
    xdotool({"key", "z"});
    ASSERT_TRUE(waitFor([&] { return editor().edits().zooms.size() == zooms + 1; }));
    settle();
    ASSERT_TRUE(editor().picking().maskPicking().get().has_value());
    EXPECT_FALSE(framing->isVisible()) << "the zoom's box over the pick";
    EXPECT_FALSE(framing->shade().isVisible());
    // The middle of the picture, inside where the zoom's box would stand.
    pickAt({0.5, 0.5}, {{0.45, 0.45}, {0.1, 0.1}});
    EXPECT_TRUE(waitFor([&] { return preview.pickingTools()->isVisible(); })) << "a selection brings the tools";
}

TEST_F(MaskPickingInspectorX11Test, CancellingAChangeOfSelectionKeepsTheStoredMask) {
    const MaskRegion mask = shapeMask();
    add(mask);
    select(EditorSelection::mask(mask.id));
    pause();
    const size_t before = undoSteps();
    click("Edit Selection\u2026");
    ASSERT_TRUE(waitFor([&] { return picking() != nullptr; }));
    EXPECT_EQ(header()->title(), "Change Selection");
    click(picking()->effect()->segment(1));
    ASSERT_TRUE(waitFor([&] { return editor().picking().maskPicking().get()->style == MaskStyle::pixelate; }));
    EXPECT_TRUE(waitFor([&] { return header()->color() == LanePalette::pixelate(); }));  // redrawn a turn later
    click("Cancel");
    ASSERT_TRUE(waitFor([&] { return maskPane() != nullptr; }));
    EXPECT_EQ(stored(mask.id)->style, MaskStyle::blur);
    EXPECT_EQ(undoSteps(), before);
    EXPECT_EQ(header()->title(), "Blur");
}

TEST_F(MaskPickingInspectorX11Test, AFixHidesTheMaskUntilItPicksPixelsThenAppliesTheFix) {
    const MaskRegion mask = shapeMask();
    add(mask);
    select(EditorSelection::mask(mask.id));
    editor().setPlayhead(6);
    settle();

    // Nothing picked: the primary button hides the mask from this frame to its end.
    click("Fix This Frame");
    ASSERT_TRUE(waitFor([&] { return picking() && !analysis->selects.empty(); }));
    EXPECT_EQ(header()->title(), "Fix This Frame");
    EXPECT_FALSE(picking()->mode()->isVisible());
    analysis->selects.back().answer.setValue(PickedMask{std::vector<uint8_t>(256 * 256, 0), {{0, 0}, {1, 1}}, QImage()});
    ASSERT_TRUE(waitFor([&] { return picking()->primaryButton()->isEnabled(); }));
    EXPECT_EQ(picking()->primaryButton()->text(), "Hide to End");
    EXPECT_FALSE(picking()->secondaryButton()->isVisible());
    click(picking()->primaryButton());
    // The hide is a fix with nothing picked: the frames from 6 s on cover nothing.
    ASSERT_TRUE(waitFor([&] {
        const MaskRegion* now = stored(mask.id);
        return !editor().picking().maskPicking().get() && !editor().following().maskTracking().get() &&
               now->shapeFixes.size() == 1;
    }));
    EXPECT_TRUE(analysis->tracks.empty());
    const MaskRegion hidden = *stored(mask.id);
    EXPECT_TRUE(hidden.shapeFixes[0].clicks.empty());
    EXPECT_FALSE(hidden.shapeFixes[0].box);
    const auto frames = editor().shapeFrames(hidden);
    ASSERT_TRUE(frames);
    EXPECT_TRUE(frames->boundsAt(4));
    EXPECT_FALSE(frames->boundsAt(7));
    ASSERT_TRUE(waitFor([&] { return maskPane() != nullptr; }));
    EXPECT_TRUE(shows("1 frame fixed by hand. Nearby frames follow each fix."));

    // Pixels picked on an earlier frame: Apply Fix follows again with the fix, Hide moves aside.
    editor().setPlayhead(4);
    settle();
    click("Fix This Frame");
    ASSERT_TRUE(waitFor([&] { return picking() && analysis->selects.size() == 2; }));
    analysis->selects.back().answer.setValue(PickedMask{std::vector<uint8_t>(256 * 256, 0), {{0, 0}, {1, 1}}, QImage()});
    pickAt({0.3, 0.25}, {{0.2, 0.2}, {0.2, 0.1}});
    EXPECT_EQ(picking()->primaryButton()->text(), "Apply Fix");
    EXPECT_EQ(picking()->secondaryButton()->text(), "Hide to End");
    EXPECT_TRUE(picking()->secondaryButton()->isVisible());
    click(picking()->primaryButton());
    ASSERT_TRUE(
        waitFor([&] { return !editor().picking().maskPicking().get() && editor().following().maskTracking().get(); }));
    EXPECT_EQ(editor().following().maskTracking().get()->id, mask.id);
    ASSERT_EQ(analysis->tracks.size(), 1u);
    EXPECT_FALSE(analysis->tracks[0].request.prompt.clicks.empty());
}

TEST_F(MaskPickingInspectorX11Test, TheMotionSectionShowsProgressAndTheQueueAndItsCancelsHoldWhileItUpdates) {
    const MaskRegion a = shapeMask(), b = shapeMask();
    add(a);
    add(b);
    editor().following().followShape(a.id, false, std::nullopt);
    editor().following().enqueueMaskFollow({b.id, MaskMotionMode::shape}, std::nullopt);
    select(EditorSelection::mask(a.id));
    ASSERT_TRUE(waitFor([&] { return analysis->tracks.size() == 1; }));
    EXPECT_TRUE(shows("Following shape\u2026"));
    EXPECT_TRUE(shows("Estimating time\u2026"));
    EXPECT_TRUE(shows("You can keep editing. The glow in the preview shows what's being followed."));
    analysis->tracks[0].progress(0.5);
    auto* bar = partOf<QProgressBar>(maskPane()->motion());
    ASSERT_TRUE(waitFor([&] { bar = partOf<QProgressBar>(maskPane()->motion()); return bar && bar->value() == 500; }));
    const QImage shot = grab("following");
    EXPECT_TRUE(drawn(shot, bar));

    // The waiting mask's Cancel takes it out of the queue.
    select(EditorSelection::mask(b.id));
    EXPECT_TRUE(shows("Waiting to follow\u2026"));
    EXPECT_TRUE(shows("Starts once the mask being followed now is done"));
    click("Cancel");
    ASSERT_TRUE(waitFor([&] { return editor().following().maskFollowQueue().get().empty(); }));

    // A press on Cancel, progress arriving, then the release: the follow stops.
    select(EditorSelection::mask(a.id));
    QWidget* cancel = shownWithText(content(), "Cancel");
    ASSERT_NE(cancel, nullptr);
    reveal(cancel);
    const QPoint at = centreOf(cancel);
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "mousedown", "1"});
    settle();
    analysis->tracks[0].progress(0.6);
    settle();
    xdotool({"mouseup", "1"});
    EXPECT_TRUE(waitFor([&] { return !editor().following().maskTracking().get(); })) << "the click on Cancel was lost";
}

TEST_F(MaskPickingInspectorX11Test, AFailedFollowAndAShortPathAreWarnedAndFollowAgainRestarts) {
    const MaskRegion late = shapeMask(2.3), covering = shapeMask(2.25);
    add(late);
    add(covering);
    select(EditorSelection::mask(late.id));
    EXPECT_TRUE(shows("The mask is longer than its followed path. Follow Again to cover the new part."));
    select(EditorSelection::mask(covering.id));
    EXPECT_FALSE(shows("The mask is longer than its followed path. Follow Again to cover the new part."));

    editor().following().followShape(covering.id, false, std::nullopt);
    ASSERT_TRUE(waitFor([&] { return analysis->tracks.size() == 1; }));
    analysis->tracks[0].answer.setException(std::make_exception_ptr(std::runtime_error("model step failed")));
    ASSERT_TRUE(waitFor([&] { return !editor().following().maskTracking().get(); }));
    settle();
    EXPECT_TRUE(shows("Following stopped with an error. Try again."));
    click("Follow Again");
    ASSERT_TRUE(waitFor([&] { return editor().following().maskTracking().get().has_value(); }));
    EXPECT_EQ(editor().following().maskTracking().get()->id, covering.id);
    EXPECT_EQ(analysis->tracks.size(), 2u);
    settle();
    EXPECT_FALSE(shows("Following stopped with an error. Try again."));
    EXPECT_TRUE(shows("Following shape\u2026"));
}

}  // namespace
}  // namespace mirovan
