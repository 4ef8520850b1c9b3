// The picking inspector and the mask's motion section in the editor window, driven by
// real X clicks, with the smart-mask analysis answering when the test says.
#include <QProgressBar>

#include "editor/inspector/InspectorX11Support.h"
#include "editor/inspector/MaskInspector.h"
#include "editor/inspector/MaskMotionSection.h"
#include "editor/inspector/MaskPickingInspector.h"
#include "editor/timeline/TimelinePalette.h"

namespace mirovan {
namespace {

using namespace inspectorx11;
using x11test::xdotool;

class MaskPickingX11Test : public EditorInspectorX11Test {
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

TEST_F(MaskPickingX11Test, ABoxKeptAsAPlainFrameAndAClickedObjectDoneBecomeMasks) {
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
    ASSERT_TRUE(waitFor([&] { return editor().edits().masks.size() == 2 && !editor().maskPicking().get(); }));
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
    ASSERT_TRUE(waitFor([&] { return editor().edits().masks.size() == 3 && editor().maskTracking().get(); }));
    EXPECT_EQ(editor().maskTracking().get()->id, editor().edits().masks[2].id);
    ASSERT_TRUE(waitFor([&] { return maskPane() != nullptr; }));
    EXPECT_TRUE(shows("Following shape\u2026"));

    const ProjectEdits saved = savedOnceIt([](const ProjectEdits& e) { return e.masks.size() == 3; });
    EXPECT_EQ(saved.masks[1].id, plain.id);
    EXPECT_FALSE(saved.masks[1].shapePrompt);
    ASSERT_TRUE(saved.masks[2].shapePrompt);
    EXPECT_FALSE(saved.masks[2].shapePrompt->clicks.empty());
}

TEST_F(MaskPickingX11Test, CancellingAChangeOfSelectionKeepsTheStoredMask) {
    const MaskRegion mask = shapeMask();
    add(mask);
    select(EditorSelection::mask(mask.id));
    pause();
    const size_t before = undoSteps();
    click("Edit Selection\u2026");
    ASSERT_TRUE(waitFor([&] { return picking() != nullptr; }));
    EXPECT_EQ(header()->title(), "Change Selection");
    click(picking()->effect()->segment(1));
    ASSERT_TRUE(waitFor([&] { return editor().maskPicking().get()->style == MaskStyle::pixelate; }));
    EXPECT_EQ(header()->color(), LanePalette::pixelate());
    click("Cancel");
    ASSERT_TRUE(waitFor([&] { return maskPane() != nullptr; }));
    EXPECT_EQ(stored(mask.id)->style, MaskStyle::blur);
    EXPECT_EQ(undoSteps(), before);
    EXPECT_EQ(header()->title(), "Blur");
}

TEST_F(MaskPickingX11Test, AFixHidesTheMaskUntilItPicksPixelsThenAppliesTheFix) {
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
        return !editor().maskPicking().get() && !editor().maskTracking().get() && now->shapeFixes.size() == 1;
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
    ASSERT_TRUE(waitFor([&] { return !editor().maskPicking().get() && editor().maskTracking().get(); }));
    EXPECT_EQ(editor().maskTracking().get()->id, mask.id);
    ASSERT_EQ(analysis->tracks.size(), 1u);
    EXPECT_FALSE(analysis->tracks[0].request.prompt.clicks.empty());
}

TEST_F(MaskPickingX11Test, TheMotionSectionShowsProgressAndTheQueueAndItsCancelsHoldWhileItUpdates) {
    const MaskRegion a = shapeMask(), b = shapeMask();
    add(a);
    add(b);
    editor().followShape(a.id, false, std::nullopt);
    editor().enqueueMaskFollow({b.id, MaskMotionMode::shape}, std::nullopt);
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
    ASSERT_TRUE(waitFor([&] { return editor().maskFollowQueue().get().empty(); }));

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
    EXPECT_TRUE(waitFor([&] { return !editor().maskTracking().get(); })) << "the click on Cancel was lost";
}

TEST_F(MaskPickingX11Test, AFailedFollowAndAShortPathAreWarnedAndFollowAgainRestarts) {
    const MaskRegion late = shapeMask(2.3), covering = shapeMask(2.25);
    add(late);
    add(covering);
    select(EditorSelection::mask(late.id));
    EXPECT_TRUE(shows("The mask is longer than its followed path. Follow Again to cover the new part."));
    select(EditorSelection::mask(covering.id));
    EXPECT_FALSE(shows("The mask is longer than its followed path. Follow Again to cover the new part."));

    editor().followShape(covering.id, false, std::nullopt);
    ASSERT_TRUE(waitFor([&] { return analysis->tracks.size() == 1; }));
    analysis->tracks[0].answer.setException(std::make_exception_ptr(std::runtime_error("model step failed")));
    ASSERT_TRUE(waitFor([&] { return !editor().maskTracking().get(); }));
    settle();
    EXPECT_TRUE(shows("Following stopped with an error. Try again."));
    click("Follow Again");
    ASSERT_TRUE(waitFor([&] { return editor().maskTracking().get().has_value(); }));
    EXPECT_EQ(editor().maskTracking().get()->id, covering.id);
    EXPECT_EQ(analysis->tracks.size(), 2u);
    settle();
    EXPECT_FALSE(shows("Following stopped with an error. Try again."));
    EXPECT_TRUE(shows("Following shape\u2026"));
}

}  // namespace
}  // namespace mirovan
