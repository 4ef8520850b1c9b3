/*
 * Drives the mask pane of the editor's inspector through its real widgets and checks both the text
 * it shows and the edits it writes to the model. A test first opens a model with a smart-mask
 * setup, then shows a mask, which stores it, selects it and builds an inspector on the model. From
 * there it clicks controls or changes the model directly, settles so that pending work and
 * repaints are done, and reads back widgets, edits or undo steps. Child widgets are often looked
 * up again after a change, because a section can replace its rows and cards.
 */
#include "analysis/install/InstallingSmartMaskSetup.h"
#include "platform/core/ThreadPool.h"
#include <QProgressBar>
#include <QPushButton>

#include "editor/inspector/EditorInspector.h"
#include "editor/inspector/InspectorHeader.h"
#include "editor/inspector/InspectorTestSupport.h"
#include "editor/inspector/MaskCheckRow.h"
#include "editor/inspector/MaskInspector.h"
#include "editor/inspector/MaskMotionModeRow.h"
#include "editor/inspector/MaskMotionSection.h"
#include "editor/inspector/SmartMaskDownloadCard.h"
#include "fakes/FakeSmartMaskSetup.h"
#include "ui/SegmentedPicker.h"
#include "ui/ValueSlider.h"

namespace mirovan {
namespace {

using namespace inspectortest;

// A mask selected on a 60 s recording, with a smart-mask installer the test sets by hand
// (or the one the program uses until the models can run here).
class MaskInspectorTest : public InspectorFixture {
protected:
    // Hides the base class's open(), so the base version has to be called by its qualified name. A
    // model that is already open is closed before the base opens the next one with the given
    // setup.
    void open(std::shared_ptr<SmartMaskSetup> setup) {
        EditorServices services(main);
        services.smartMaskSetup = std::move(setup);
        if (model)
            model->close();
        InspectorFixture::open(std::move(services));
    }
    // Replaces the whole mask list, so masks[0] is the mask on show. emplace() destroys any
    // earlier inspector, which leaves pointers and references taken from its pane dangling; a test
    // that calls this twice must fetch its widgets again.
    void show(const MaskRegion& mask) {
        change([&](ProjectEdits& e) { e.masks = {mask}; });
        model->setSelection(EditorSelection::mask(mask.id));
        inspector.emplace(*model);
        inspector->resize(380, 1400);
        inspector->show();
        settle();
    }
    // The inspector was built on *model, so it has to go before the base class tears the model
    // down.
    void TearDown() override {
        inspector.reset();
        InspectorFixture::TearDown();
    }
    // The cast is to a reference, so it throws std::bad_cast when the inspector shows another kind
    // of pane, and the test fails there instead of reading the wrong widget.
    MaskInspector& pane() { return dynamic_cast<MaskInspector&>(*inspector->content()); }
    QString title() { return pane().header()->title(); }

    std::shared_ptr<FakeSmartMaskSetup> fake = std::make_shared<FakeSmartMaskSetup>();
    std::optional<EditorInspector> inspector;
};

// Has no track and no shape prompt, so the pane treats it as a mask that stays put. The rectangle
// is origin and size in fractions of the frame: 0.1 to 0.9 across and 0.4 to 0.6 down.
MaskRegion plainMask(MaskStyle style = MaskStyle::blur) {
    MaskRegion mask;
    mask.start = 1.5;
    mask.end = 4;
    mask.rect = {{0.1, 0.4}, {0.8, 0.2}};
    mask.style = style;
    return mask;
}

TEST_F(MaskInspectorTest, ShowingAMasksMotionLooksForNewerModelsEachTime) {
    open(fake);
    // Opening the model alone must not look for models; the count may rise only once a mask's
    // motion is on show.
    EXPECT_EQ(fake->updateChecks, 0);
    show(plainMask());
    main.runUntilIdle();
    EXPECT_EQ(fake->updateChecks, 1);
    MaskRegion other = plainMask();
    other.id = Uuid::random();
    show(other);
    main.runUntilIdle();
    EXPECT_EQ(fake->updateChecks, 2) << "the installer, not the section, keeps it to one check a run";
}

TEST_F(MaskInspectorTest, EachEffectShowsItsOwnControlsAndAStrengthDragIsOneStep) {
    open(fake);
    const MaskRegion mask = plainMask();
    show(mask);
    EXPECT_EQ(title(), "Blur");
    EXPECT_EQ(pane().header()->detail(), "0:01.5 \u2013 0:04.0");
    EXPECT_TRUE(findByText<QCheckBox>(&pane(), "Soft Edge"));
    // isVisibleTo() asks whether the slider would be seen if the pane were, so the answer does not
    // depend on the window itself being on screen.
    EXPECT_TRUE(pane().strength()->isVisibleTo(&pane()));

    pause();
    const size_t before = undoSteps();
    // The drag ends on the value it began with, passing 0.9 on the way. The step count below
    // proves that the three moves and the click are merged, and the stored strength has to be the
    // last value, 0.7.
    for (double v : {0.7, 0.9, 0.7})
        pane().strength()->moveTo(v);
    findByText<QCheckBox>(&pane(), "Soft Edge")->click();
    settle();
    EXPECT_EQ(undoSteps(), before + 1);  // one key for the strength and the soft edge
    EXPECT_NEAR(model->edits().masks[0].strength, 0.7, 1e-9);
    EXPECT_FALSE(model->edits().masks[0].softEdge);

    // Redact: no strength and no soft edge, which stays stored.
    pane().effect()->segment(2)->click();
    settle();
    EXPECT_EQ(title(), "Redact");
    EXPECT_EQ(undoSteps(), before + 2);
    EXPECT_FALSE(pane().strength()->isVisibleTo(&pane()));
    EXPECT_EQ(findByText<QCheckBox>(&pane(), "Soft Edge"), nullptr);
    // The click above turned the soft edge off, and changing the effect must not set it back to a
    // default.
    EXPECT_FALSE(model->edits().masks[0].softEdge);
    pane().effect()->segment(2)->click();  // the effect in use again: no step
    settle();
    // Still two steps: one for the merged strength and soft edge, one for the change to Redact.
    EXPECT_EQ(undoSteps(), before + 2);

    pane().effect()->segment(3)->click();
    settle();
    EXPECT_EQ(title(), "Spotlight");
    // The same slider serves this effect under another name, so the name has to follow the effect.
    EXPECT_EQ(pane().strength()->accessibleName(), "Dimming");
}

TEST_F(MaskInspectorTest, AStillMaskOffersTheWaysOfFollowingAndSaysFollowingIsNotAvailableYet) {
    open(fake);
    show(plainMask());
    auto* motion = pane().motion();
    EXPECT_EQ(motion->choice(), MaskMotionMode::stay);
    EXPECT_EQ(childrenOfType<MaskMotionModeRow>(motion).size(), 4u);
    EXPECT_TRUE(showsText(motion, "Drag the frame in the preview to place it."));
    // The button to start a follow belongs to the chosen mode, so it is absent while the choice is
    // to stay and appears after choose() below.
    EXPECT_EQ(button(motion, "Follow Content"), nullptr);

    motion->choose(MaskMotionMode::content);
    settle();
    button(motion, "Follow Content")->click();
    settle();
    EXPECT_TRUE(showsText(motion, "Following isn't available on this computer yet."));
    // Not being available has its own message and must not also be reported as a failed run, which
    // would invite a pointless retry.
    EXPECT_FALSE(showsText(motion, "Following stopped with an error. Try again."));
}

// Models that were never installed, and no model server set.
class AbsentModels final : public SmartMaskModelLoading {
public:
    std::filesystem::path folder() const override { return "/nonexistent/Models/EdgeTAM"; }
    std::vector<std::string> requiredFiles() const override { return {"FrameEncoder.onnx"}; }
    // Fixed at false, while load() and replaceFiles() do nothing, so a setup built on this class
    // never sees its models become ready.
    bool isInstalled() const override { return false; }
    bool hasLoaded() const override { return false; }
    void load() override {}
    void removeCompiled() override {}
    void replaceFiles(const std::function<void()>&) override {}
};

TEST_F(MaskInspectorTest, WithoutModelsFollowShapeOffersTheDownloadWhichSaysItIsNotOfferedHere) {
    ThreadPool workers(1);
    // Uses the real installer in place of the fake, so the card's states below come from its own
    // phases.
    open(InstallingSmartMaskSetup::make(main, workers, {}, std::make_shared<AbsentModels>()));
    show(plainMask());
    auto* motion = pane().motion();
    motion->choose(MaskMotionMode::shape);
    settle();
    bool noted = false;
    for (QLabel* label : motion->findChildren<QLabel*>())
        noted |= label->text().contains("Needs a one-time 52.1 MB download");
    EXPECT_TRUE(noted);
    auto* card = childOfType<SmartMaskDownloadCard>(motion);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->state().title, "Download smart masks");
    button(card, "Download")->click();
    // The failure arrives asynchronously, so the main queue is run until the phase carries one.
    // Reading the card earlier could still find its first state.
    ASSERT_TRUE(main.runUntil([&] { return model->services().smartMaskSetup->phase().get().failure.has_value(); }));
    settle();
    card = childOfType<SmartMaskDownloadCard>(pane().motion());
    EXPECT_EQ(card->state().title, "Download didn't finish");
    EXPECT_EQ(card->state().detail, "The smart mask download isn't available right now. Try again later.");
    EXPECT_TRUE(card->state().isWarning);
}

TEST_F(MaskInspectorTest, ARunningFollowShowsItsProgressAndCanBeCancelled) {
    open(fake);
    const MaskRegion mask = plainMask();
    show(mask);
    // Sets the tracking state by hand, with no analysis behind it, so the progress stays at
    // exactly 0.5. The bar counts in thousandths and must therefore read 500.
    model->following().setMaskTracking(MaskTracking{mask.id, 0.5, MaskMotionMode::content, 0, 1});
    settle();
    auto* motion = pane().motion();
    EXPECT_TRUE(showsText(motion, "Following content\u2026"));
    EXPECT_EQ(motion->findChild<QProgressBar*>()->value(), 500);
    EXPECT_TRUE(showsText(motion, "You can keep editing. The glow in the preview shows what's being followed."));
    button(motion, "Cancel")->click();
    settle();
    EXPECT_FALSE(model->following().maskTracking().get().has_value());
}

// A content follow that lost its content keeps the user's span and says from where it is
// unsure; guesses seen past again are left to the check row.
TEST_F(MaskInspectorTest, AContentFollowThatStoppedEarlySaysFromWhereItIsUnsure) {
    open(fake);
    MaskRegion mask = plainMask();
    mask.start = 0, mask.end = 10;
    const Rect r = mask.rect;
    struct Case {
        std::vector<MaskKey> keys;
        QString says;  // empty: no such warning
    };
    // The flag marks a guessed key. In the first case the keys are sure up to 2.5 and guessed from
    // 2.53 to the end, which reads as 0:02.5 at one decimal. In the second, guesses at both ends
    // give "before 0:01.0" (sure again at 1.03) and "from 0:05.0 on" (guessed at 5.03). In the
    // third, the only guess, at 2, has sure keys on both sides, so nothing is said.
    const std::vector<Case> cases{
        {{{0, r, false}, {2.5, r, false}, {2.53, r, true}, {9.97, r, true}},
         "Following stopped early: unsure from 0:02.5 on. The mask stays where it last saw the content."},
        {{{0, r, true}, {1, r, true}, {1.03, r, false}, {5, r, false}, {5.03, r, true}, {9.97, r, true}},
         "Following stopped early: unsure before 0:01.0 and from 0:05.0 on. The mask stays where it last saw the "
         "content."},
        {{{0, r, false}, {2, r, true}, {3, r, false}, {9.97, r, false}}, ""},
    };
    for (const Case& c : cases) {
        mask.track = c.keys;
        show(mask);
        auto* motion = pane().motion();
        // The span comes from the mask, 0 to 10, and not from its last key at 9.97.
        EXPECT_TRUE(showsText(motion, "0:00.0 \u2013 0:10.0 \u00B7 moves with the scroll")) << c.says.toStdString();
        const QList<QLabel*> labels = motion->findChildren<QLabel*>();
        // Looks for any visible label with this opening, so the case without a warning also fails
        // on a warning with unexpected times. Hidden labels don't count.
        const bool warns = std::any_of(labels.begin(), labels.end(), [&](QLabel* l) {
            return l->isVisibleTo(motion) && l->text().startsWith("Following stopped early");
        });
        EXPECT_EQ(warns, !c.says.isEmpty()) << c.says.toStdString();
        if (!c.says.isEmpty()) {
            EXPECT_TRUE(showsText(motion, c.says));
        }
    }
}

TEST_F(MaskInspectorTest, AFollowedPathCountsItsGuessedMomentsAndConfirmsThemOneByOne) {
    open(fake);
    MaskRegion mask = plainMask();
    mask.start = 1, mask.end = 8;
    // Neighbouring guesses form one moment: 2 and 2.1 are the first, and 5, cut off by the sure
    // key at 3, is the second. Hence "2 moments" from three guessed keys.
    mask.track = MaskKeys{{1, mask.rect, false}, {2, mask.rect, true}, {2.1, mask.rect, true},
                          {3, mask.rect, false},  {5, mask.rect, true},  {7.9, mask.rect, false}};
    show(mask);
    auto* motion = pane().motion();
    EXPECT_TRUE(showsText(motion, "Following content"));
    auto* check = childOfType<MaskCheckRow>(motion);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), "2 moments");
    EXPECT_FALSE(check->looksRight()->isVisibleTo(check));

    // Time 0 lies before the mask's start at 1, so Next has to find the first moment, at 2, from
    // outside the mask.
    model->setPlayhead(0);
    settle();
    check = childOfType<MaskCheckRow>(pane().motion());
    check->next()->click();
    settle();
    EXPECT_NEAR(model->playhead().get(), 2, 1e-9);
    check = childOfType<MaskCheckRow>(pane().motion());
    EXPECT_EQ(check->text(), "1 of 2 \u00B7 0:02.0");
    ASSERT_TRUE(check->looksRight()->isVisibleTo(check));
    check->looksRight()->click();
    settle();
    // Confirmed, and on to the next moment.
    check = childOfType<MaskCheckRow>(pane().motion());
    // Confirming removes the moment at 2 from the count, so the one at 5 is now the first of one
    // and not the second of two.
    EXPECT_EQ(check->text(), "1 of 1 \u00B7 0:05.0");
    model->setPlayhead(0);
    settle();
    // Away from a moment the row goes back to the plain count, here in the singular.
    EXPECT_EQ(childOfType<MaskCheckRow>(pane().motion())->text(), "1 moment");

    // Stop Following keeps the rectangle where the path is, without the path.
    button(pane().motion(), "Stop Following")->click();
    settle();
    EXPECT_TRUE(model->edits().masks[0].track.empty());
    EXPECT_EQ(childrenOfType<MaskMotionModeRow>(pane().motion()).size(), 4u);
}

}  // namespace
}  // namespace mirovan
