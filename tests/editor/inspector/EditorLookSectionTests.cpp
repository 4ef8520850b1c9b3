/*
 * Drives the look tab and the webcam section against a live EditorModel, checking which sections
 * appear, in what order, and what a click leaves in the edits and on the undo stack. The fixture
 * shows a whole EditorInspector and finds sections through shown(), so a test sees what is visible
 * and not merely what exists. Model changes reach the inspector's widgets through queued updates,
 * so a test settles before it looks a section up again.
 */
#include "editor/inspector/EditorLookSection.h"

#include <QToolButton>

#include "editor/inspector/EditorInspector.h"
#include "editor/inspector/EditorWebcamSection.h"
#include "editor/inspector/InspectorTestSupport.h"
#include "stage/inspector/BackgroundSection.h"
#include "stage/inspector/FrameStyleSection.h"
#include "stage/inspector/LookPresetSection.h"
#include "stage/inspector/TouchesSection.h"
#include "ui/SegmentedPicker.h"
#include "ui/WebcamPickers.h"

namespace mirovan {
namespace {

using namespace inspectortest;

class EditorLookSectionTest : public InspectorFixture {
protected:
    void SetUp() override {
        // The base fixture must run first: it opens the model that the inspector is built on.
        InspectorFixture::SetUp();
        inspector.emplace(*model);
        inspector->resize(360, 1400);
        inspector->show();
        settle();
    }
    void TearDown() override {
        // The inspector goes before the base closes the model, so no widget is still bound to it
        // by then.
        inspector.reset();
        InspectorFixture::TearDown();
    }
    // Passes over a section that is hidden itself or sits in a hidden parent below the content.
    // Null means none is shown, which tests use as an expected result too.
    template <class Section>
    Section* shown() const {
        for (Section* section : childrenOfType<Section>(inspector->content()))
            if (section->isVisibleTo(inspector->content()))
                return section;
        return nullptr;
    }

    std::optional<EditorInspector> inspector;
};

TEST_F(EditorLookSectionTest, TheLookTabHoldsTheStageSectionsInTheirOrder) {
    auto* background = shown<BackgroundSection>();
    auto* touches = shown<TouchesSection>();
    auto* presets = shown<LookPresetSection>();
    ASSERT_NE(background, nullptr);
    ASSERT_NE(touches, nullptr);
    ASSERT_NE(presets, nullptr);
    const QWidget* size = findByText<QWidget>(inspector->content(), "Size");
    ASSERT_NE(size, nullptr);
    // Positions are mapped into the content's coordinates because y() alone is relative to each
    // widget's own parent.
    auto top = [this](const QWidget* widget) { return widget->mapTo(inspector->content(), QPoint()).y(); };
    EXPECT_LT(top(background), top(size));
    EXPECT_LT(top(size), top(touches));
    EXPECT_LT(top(touches), top(presets));
}

TEST_F(EditorLookSectionTest, TheFrameStyleShowsForADrawnFrameOrAnIPhoneRecording) {
    struct Case {
        bool isIPhone;
        FrameSelection frame;
        bool shows;
    };
    // For a recording that is no iPhone's, a skin counts like the automatic frame and hides the
    // section; with an iPhone recording the same two choices show it.
    for (const Case& c : {Case{false, FrameSelection::automatic(), false}, Case{false, FrameSelection::skin("pixel"), false},
                          Case{false, FrameSelection::generic(), true}, Case{true, FrameSelection::automatic(), true},
                          Case{true, FrameSelection::skin("pixel"), true}})
        EXPECT_EQ(EditorLookSection::showsFrameStyle(c.isIPhone, c.frame), c.shows) << c.frame.text();

    // This recording is no iPhone's: a look preset that picks the drawn frame brings the
    // section, with its corner control.
    EXPECT_EQ(shown<FrameStyleSection>(), nullptr);
    model->look().update([](Appearance& look) { look.frameSelection = FrameSelection::generic(); });
    settle();
    auto* frame = shown<FrameStyleSection>();
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->corners(), nullptr);
}

TEST_F(EditorLookSectionTest, ABackgroundTileIsOneEditAndAfterUndoTheControlsWriteTheNewHolder) {
    auto* background = shown<BackgroundSection>();
    ASSERT_NE(background, nullptr);
    // Steps are counted relative to this value, so the test does not depend on how many the stack
    // starts with.
    const size_t before = undoSteps();
    background->kindTile(BackgroundKind::color)->click();
    settle();
    EXPECT_EQ(model->edits().look.backgroundKind, BackgroundKind::color);
    EXPECT_EQ(undoSteps(), before + 1);

    model->undo();
    settle();
    EXPECT_EQ(model->edits().look.backgroundKind, BackgroundKind::wallpaper);
    // The section now shown is bound to the holder the undo made: its tiles follow it and
    // write through it.
    background = shown<BackgroundSection>();
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->kindTile(BackgroundKind::wallpaper)->isChecked());
    // Moves the clock past the coalescing window, so the next click cannot merge with an earlier
    // edit.
    pause();
    background->kindTile(BackgroundKind::gradient)->click();
    settle();
    EXPECT_EQ(model->edits().look.backgroundKind, BackgroundKind::gradient);
    // The edits and the look holder are both read: a tile still writing to the holder from before
    // the undo would leave them behind.
    EXPECT_EQ(model->look().value().backgroundKind, BackgroundKind::gradient);
}

TEST_F(EditorLookSectionTest, CameraPickersChangeTheBubbleAndTheShapeInUseRecordsNothing) {
    // This section stands alone, outside the inspector, so the test calls refresh() itself to
    // bring the pickers in line with the model.
    EditorWebcamSection section(*model);
    section.refresh();
    const WebcamShape shape = model->webcamCues().webcamBubbleAtPlayhead().shape;
    EXPECT_TRUE(section.shapePicker()->tile(shape)->isSelected());
    const size_t before = undoSteps();
    section.shapePicker()->tile(shape)->click();
    EXPECT_EQ(undoSteps(), before);

    section.shapePicker()->tile(WebcamShape::cookie)->click();
    EXPECT_EQ(model->edits().webcam.shape, WebcamShape::cookie);
    EXPECT_EQ(undoSteps(), before + 1);
    pause();
    // Runs the picker's callback directly, without a click on the segment; the later refresh()
    // must then give index 2 from the model's border.
    section.stylePicker()->segments().onChoose(2);  // Border, which brings its shadow
    EXPECT_TRUE(model->edits().webcam.hasBorder);
    EXPECT_EQ(model->edits().webcam.shape, WebcamShape::cookie);
    section.refresh();
    EXPECT_EQ(section.stylePicker()->segments().chosen(), 2);
}

}  // namespace
}  // namespace mirovan
