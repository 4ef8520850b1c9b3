// The picking inspector and the mask inspector's follow controls, on an editor whose
// smart-mask analysis answers when the test says.
#include <QPushButton>
#include <QTabBar>

#include "editor/inspector/EditorInspector.h"
#include "editor/inspector/InspectorHeader.h"
#include "editor/inspector/InspectorTestSupport.h"
#include "editor/inspector/MaskInspector.h"
#include "editor/inspector/MaskMotionSection.h"
#include "editor/inspector/MaskPickingInspector.h"
#include "ui/SegmentedPicker.h"
#include "editor/inspector/SmartMaskDownloadCard.h"
#include "editor/model/MaskEditingSupport.h"
#include "editor/timeline/TimelinePalette.h"

namespace mirovan {
namespace {

using namespace inspectortest;

// Builds an answer of the selector from the box mask of a prompt, on the 256 by 256 grid in the
// values 255 and 0, so that it contains picked pixels. The image stays null.
PickedMask selectionOver(const Rect& rect) {
    return {SmartMaskPrompt{0, rect, {}, {}}.boxMask(256, 255, 0), {{0, 0}, {1, 1}}, QImage()};
}

// MaskEditing supplies open(), the main queue, the bundle, the setup and the analysis. The
// analysis records its requests in selects and tracks, and a request stays pending until the test
// sets its answer, which lets a test look at the pane while work is under way.
class MaskPickingInspectorTest : public ::testing::Test, protected MaskEditing {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is made.
        apptest::ensureApplication();
        model = open();
        inspector.emplace(*model);
        inspector->resize(380, 1400);
        inspector->show();
        settle();
    }
    void TearDown() override {
        // The inspector refers to *model, so it is destroyed before the model closes.
        inspector.reset();
        model->close();
    }
    // The main queue is drained first, so that widget updates caused by model changes are there
    // for the Qt passes that follow. The passes are repeated because handling one event can post
    // another.
    void settle() {
        main.runUntilIdle();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // This and maskPane() throw std::bad_cast when the other pane is up, so calling one also
    // checks which pane the inspector has switched to. Call them afresh after a switch, since the
    // old reference may be gone.
    MaskPickingInspector& picking() { return dynamic_cast<MaskPickingInspector&>(*inspector->content()); }
    MaskInspector& maskPane() { return dynamic_cast<MaskInspector&>(*inspector->content()); }
    // A shape mask from 2 s to 8 s with frames every half second, picked by a click at 3 s.
    MaskRegion shapeMask() {
        const Rect box{{0.2, 0.2}, {0.2, 0.1}};
        const std::vector<uint8_t> data = framesOver(framesEvery(2, 8, 0.5), box).encodedData();
        MaskRegion mask;
        mask.start = 2;
        mask.end = 8;
        mask.rect = box;
        // The click lies in the middle of the box: 0.2 + 0.2 / 2 = 0.3 across and 0.2 + 0.1 / 2 =
        // 0.25 down.
        mask.shapePrompt = SmartMaskPrompt{3, std::nullopt, {{{box.midX(), box.midY()}, true}}, {}};
        // Writes real frame data into the bundle, so the mask's file can be loaded by the code
        // under test. The view only borrows the bytes of data, which live until this function
        // returns.
        mask.shapeFile =
            bundle.writeSmartMask(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        return mask;
    }
    // Goes through the model's edit, so tests that compare the undo stack take their starting
    // count after calling this.
    void add(const MaskRegion& mask) {
        model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks.push_back(mask); });
    }

    std::shared_ptr<EditorModel> model;
    std::optional<EditorInspector> inspector;
};

TEST_F(MaskPickingInspectorTest, ANewPickGoesFromNothingFoundToACommittedMaskWithTheChosenEffect) {
    model->setPlayhead(4);
    // With the models installed this starts a pick and stores no mask yet; the mask comes with
    // Done. Without them a plain mask is stored at once, as a later test shows.
    model->masks().addMaskAtPlayhead(MaskStyle::blur);
    settle();
    EXPECT_EQ(picking().header()->title(), "New Mask");
    EXPECT_EQ(picking().header()->detail(), "Pick what to hide in the preview");
    EXPECT_EQ(inspector->tabBar()->tabText(inspector->tabBar()->currentIndex()), "Selection");
    EXPECT_TRUE(picking().mode()->isVisibleTo(&picking()));
    EXPECT_FALSE(picking().found()->isVisibleTo(&picking()));
    EXPECT_EQ(picking().primaryButton()->text(), "Done");
    EXPECT_FALSE(picking().primaryButton()->isEnabled());
    EXPECT_FALSE(picking().secondaryButton()->isVisibleTo(&picking()));

    // A band selects its box at once, and can be kept as a plain frame.
    model->picking().pickInBox({{0.2, 0.2}, {0.4, 0.3}}, false, false);
    settle();
    EXPECT_EQ(picking().secondaryButton()->text(), "Plain Frame");
    EXPECT_TRUE(picking().secondaryButton()->isVisibleTo(&picking()));
    EXPECT_TRUE(picking().primaryButton()->isEnabled());
    // A click within it asks the selector: Done waits for its answer.
    model->picking().pickAtPoint({0.3, 0.3}, true, false);
    settle();
    EXPECT_FALSE(picking().primaryButton()->isEnabled());
    // One request for two picks: the band was taken without the selector, and only the click asked
    // it.
    ASSERT_EQ(analysis->selects.size(), 1u);
    analysis->selects[0].answer.setValue(selectionOver({{0.25, 0.25}, {0.25, 0.25}}));
    settle();
    EXPECT_TRUE(picking().primaryButton()->isEnabled());

    // The effect belongs to the pick: no step of the history until the commit.
    const std::size_t steps = model->history().undoStack.size();
    picking().effect()->segment(2)->click();
    settle();
    // The new effect is held by the pick itself, which is why the history above and below stays
    // the same length.
    EXPECT_EQ(model->picking().maskPicking().get()->style, MaskStyle::redact);
    EXPECT_EQ(model->history().undoStack.size(), steps);
    EXPECT_EQ(picking().header()->color(), LanePalette::redact());

    picking().primaryButton()->click();
    settle();
    ASSERT_EQ(model->edits().masks.size(), 1u);
    EXPECT_EQ(model->edits().masks[0].style, MaskStyle::redact);
    // The mask's own inspector takes over, its follow already running.
    EXPECT_EQ(maskPane().header()->title(), "Redact");
    // The follow started by the commit is never answered in this test, so its running state holds
    // still for this check.
    EXPECT_TRUE(showsText(maskPane().motion(), "Following area\u2026"));
}

TEST_F(MaskPickingInspectorTest, TextModeWaitsForALineAndShowsTheFoundTextCutInTheMiddle) {
    model->masks().addMaskAtPlayhead(MaskStyle::blur);
    settle();
    picking().mode()->segment(1)->click();
    settle();
    EXPECT_EQ(model->picking().maskPicking().get()->mode, MaskPickingMode::text);
    EXPECT_EQ(picking().header()->title(), "New Mask");
    EXPECT_TRUE(picking().select()->footer()->text().startsWith("Click a line of text, like an email or a name"));
    EXPECT_FALSE(picking().primaryButton()->isEnabled());
    EXPECT_FALSE(picking().secondaryButton()->isVisibleTo(&picking()));

    // With its two ends the line is 410 characters long, far too wide for an inspector of 380
    // pixels, so it has to be shortened whatever the font.
    const std::string address(400, 'x');
    model->picking().takeTextLine("start-" + address + "-end", {{0.1, 0.1}, {0.5, 0.05}});
    settle();
    ASSERT_TRUE(picking().found()->isVisibleTo(&picking()));
    const QString shown = picking().found()->text();
    EXPECT_TRUE(shown.startsWith("start-")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("-end")) << shown.toStdString();
    // U+2026 is the ellipsis that replaces the middle. Both ends must survive, since they are what
    // lets a user recognise the line.
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_TRUE(picking().primaryButton()->isEnabled());
}

TEST_F(MaskPickingInspectorTest, AFixHidesUntilItPicksPixelsThenAppliesTheFix) {
    const MaskRegion mask = shapeMask();
    add(mask);
    // Inside the mask's span of 2 to 8 s but away from the pick at 3 s, so this is a frame the
    // follow had reached by itself.
    model->setPlayhead(6);
    model->picking().fixMaskFrame(mask.id);
    settle();
    EXPECT_EQ(picking().header()->title(), "Fix This Frame");
    EXPECT_FALSE(picking().mode()->isVisibleTo(&picking()));
    EXPECT_TRUE(picking().select()->footer()->text().contains("Hide turns the mask off from this frame to its end, or "
                                                              "up to the next fixed frame."));
    // The selector's first answer has no picked pixel: only Cancel and the hide.
    ASSERT_EQ(analysis->selects.size(), 1u);
    // A full grid of zeros, 65536 bytes, is a valid answer with nothing picked. There is then
    // nothing to apply, so hiding becomes the primary action.
    analysis->selects[0].answer.setValue(PickedMask{std::vector<uint8_t>(256 * 256, 0), {{0, 0}, {1, 1}}, QImage()});
    settle();
    EXPECT_EQ(picking().primaryButton()->text(), "Hide to End");
    EXPECT_TRUE(picking().primaryButton()->isEnabled());
    EXPECT_FALSE(picking().secondaryButton()->isVisibleTo(&picking()));

    model->picking().pickAtPoint({0.3, 0.25}, true, false);
    settle();
    EXPECT_FALSE(picking().primaryButton()->isEnabled());  // the selector works
    // The click added a second request, and back() answers that one; the first has already had its
    // value, and a promise takes only one.
    analysis->selects.back().answer.setValue(selectionOver({{0.2, 0.2}, {0.2, 0.1}}));
    settle();
    // Once pixels are picked the two actions trade places: applying them is primary, and hiding
    // moves to the secondary button.
    EXPECT_EQ(picking().primaryButton()->text(), "Apply Fix");
    EXPECT_EQ(picking().secondaryButton()->text(), "Hide to End");
    EXPECT_TRUE(picking().secondaryButton()->toolTip().startsWith("Turn the mask off from this frame to its end"));

    picking().primaryButton()->click();
    settle();
    EXPECT_FALSE(model->picking().maskPicking().get());
    // Applying ends the pick and starts a follow of the same mask, so its path is worked out again
    // with the new selection. The ASSERT guards the dereference below.
    ASSERT_TRUE(model->following().maskTracking().get());
    EXPECT_EQ(model->following().maskTracking().get()->id, mask.id);
}

TEST_F(MaskPickingInspectorTest, CancellingAChangeOfSelectionKeepsTheStoredMaskAndShowsItAgain) {
    const MaskRegion mask = shapeMask();
    add(mask);
    model->setSelection(EditorSelection::mask(mask.id));
    settle();
    const std::size_t steps = model->history().undoStack.size();
    // This click swaps the mask pane for the picking pane, so picking() is valid from here until
    // Cancel brings the mask pane back.
    button(maskPane().motion(), "Edit Selection\u2026")->click();
    settle();
    EXPECT_EQ(picking().header()->title(), "Change Selection");
    // Changes the effect on the pick only. After Cancel the stored mask must still be a blur and
    // the history must not have grown.
    picking().effect()->segment(1)->click();
    settle();
    button(&picking(), "Cancel")->click();
    settle();
    EXPECT_EQ(model->edits().masks[0].style, MaskStyle::blur);
    EXPECT_EQ(model->history().undoStack.size(), steps);
    EXPECT_EQ(maskPane().header()->title(), "Blur");
}

TEST_F(MaskPickingInspectorTest, AFailedLoadShowsTheModelCardWhoseRetryRunsTheSelectorAgain) {
    model->masks().addMaskAtPlayhead(MaskStyle::blur);
    settle();
    // Fetched once and used to the end: the pane keeps the card and shows or hides it. The pointer
    // holds because the same pick stays open throughout.
    auto* card = childOfType<SmartMaskDownloadCard>(&picking());
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->isVisibleTo(&picking()));
    // The failure is set in two places by hand: here the selector's run fails, which marks the
    // pick, and setLoadFailed() below gives the setup the state that the card reports.
    analysis->loadFails = true;
    model->picking().pickAtPoint({0.5, 0.5}, false, false);
    settle();
    setup->setLoadFailed(true);
    settle();
    ASSERT_TRUE(model->picking().maskPicking().get()->failure);
    EXPECT_TRUE(card->isVisibleTo(&picking()));
    analysis->loadFails = false;
    // Counted just before the retry, so the check is for exactly one new request, whether or not
    // the failed run left one behind.
    const std::size_t runs = analysis->selects.size();
    button(card, "Try Again")->click();
    settle();
    // A single click has to clear the setup's failure as well as the pick's, and run the selector
    // again without a new click in the preview.
    EXPECT_FALSE(setup->loadFailed().get());
    EXPECT_FALSE(model->picking().maskPicking().get()->failure);
    EXPECT_EQ(analysis->selects.size(), runs + 1);
    EXPECT_FALSE(card->isVisibleTo(&picking()));
}

TEST_F(MaskPickingInspectorTest, TheMotionSectionShowsTheQueueAndFailuresAndStartsFollowsForReal) {
    MaskRegion a = shapeMask(), b = shapeMask();
    // Without a file this mask has no followed path yet, so its section can only show that it
    // waits.
    b.shapeFile.reset();
    add(a);
    add(b);
    // The first mask takes up the analysis, and its request is left unanswered so that the second
    // one has to stay in the queue.
    model->following().followShape(a.id, false, std::nullopt);
    model->following().enqueueMaskFollow({b.id, MaskMotionMode::shape}, std::nullopt);
    model->setSelection(EditorSelection::mask(b.id));
    settle();
    auto* motion = maskPane().motion();
    EXPECT_TRUE(showsText(motion, "Waiting to follow\u2026"));
    EXPECT_TRUE(showsText(motion, "Starts once the mask being followed now is done"));
    // Takes only the waiting mask out of the queue. The running follow goes on, and its pending
    // request is made to fail below.
    button(motion, "Cancel")->click();
    settle();
    EXPECT_TRUE(model->following().maskFollowQueue().get().empty());

    // The running follow of the first mask fails: its section says so once it ends.
    analysis->tracks[0].answer.setException(std::make_exception_ptr(std::runtime_error("model step failed")));
    model->setSelection(EditorSelection::mask(a.id));
    settle();
    motion = maskPane().motion();
    EXPECT_TRUE(showsText(motion, "Following stopped with an error. Try again."));
    // Its frames still load and cover the mask: no missing-data warning.
    EXPECT_FALSE(showsText(motion, "The mask is longer than its followed path. Follow Again to cover the new part."));
    // Compares the opening words on visible labels only, since a hidden label may keep its text.
    bool missing = false;
    for (QLabel* label : motion->findChildren<QLabel*>())
        missing |= label->isVisibleTo(motion) && label->text().startsWith("Tracking data is missing");
    EXPECT_FALSE(missing);
    button(motion, "Follow Again")->click();
    settle();
    ASSERT_TRUE(model->following().maskTracking().get());
    EXPECT_EQ(model->following().maskTracking().get()->id, a.id);
    // The failed run and its repeat make two. The cancelled mask never reached the analysis.
    EXPECT_EQ(analysis->tracks.size(), 2u);
    EXPECT_FALSE(showsText(maskPane().motion(), "Following stopped with an error. Try again."));
}

TEST_F(MaskPickingInspectorTest, APlainMaskAddedWithoutModelsOffersThemAndPicksOnceReady) {
    // Must come before the mask is added, because whether models are installed decides between a
    // pick and a plain mask with an offer.
    setup->setInstalled(false);
    model->setPlayhead(3);
    model->masks().addMaskAtPlayhead(MaskStyle::blur);
    settle();
    // The id is kept to prove later that the pick changes this very mask and does not make
    // another. at() throws if no mask was stored.
    const Uuid id = model->edits().masks.at(0).id;
    ASSERT_NE(maskPane().offerCard(), nullptr);
    EXPECT_TRUE(maskPane().offerCard()->isVisibleTo(&maskPane()));
    EXPECT_EQ(maskPane().offerCard()->state().title, "Download smart masks");

    setup->setInstalled(true);
    settle();
    // The same card changes its action once the models are there: the download gives way to
    // picking.
    button(maskPane().offerCard(), "Pick Object\u2026")->click();
    settle();
    ASSERT_TRUE(model->picking().maskPicking().get());
    EXPECT_EQ(model->picking().maskPicking().get()->maskID, id);
    // Taking up the offer also uses it up, so the card does not return after the pick.
    EXPECT_FALSE(model->following().smartMaskOffer().get());
    EXPECT_EQ(picking().header()->title(), "Change Selection");
}

TEST_F(MaskPickingInspectorTest, DismissingTheOfferRemovesItsCard) {
    setup->setInstalled(false);
    model->masks().addMaskAtPlayhead(MaskStyle::blur);
    settle();
    ASSERT_TRUE(maskPane().offerCard()->isVisibleTo(&maskPane()));
    button(maskPane().offerCard(), "Hide this")->click();
    settle();
    EXPECT_FALSE(model->following().smartMaskOffer().get());
    // The card still exists after being dismissed and is only hidden, so offerCard() can be
    // dereferenced here.
    EXPECT_FALSE(maskPane().offerCard()->isVisibleTo(&maskPane()));
}

}  // namespace
}  // namespace mirovan
