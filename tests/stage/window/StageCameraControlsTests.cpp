/*
 * Operates the camera controls and their popover from code and checks what reaches one shared
 * settings object. An edit goes from a control into the settings and on to the save callback,
 * while a change made directly in the settings has to come back to the controls. Each test starts
 * from the fixture's custom look, so a field that should stay untouched can be told from a
 * default.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "fakes/TestApplication.h"
#include "ui/SegmentedPicker.h"
#include "ui/ValueSlider.h"
#include "model/look/AppearanceSettings.h"
#include "stage/window/StageCameraControls.h"
#include "stage/window/StageCameraPopover.h"
#include "ui/WebcamPickers.h"

namespace mirovan {
namespace {

struct StageCameraControlsTest : ::testing::Test {
    StageCameraControlsTest() {
        // Qt needs its application object before any widget exists, and this constructor runs
        // ahead of each test body.
        apptest::ensureApplication();
        settings.update([](Appearance& look) {
            look.recordsWebcam = true;
            look.webcamDeviceID = "usb-2";
            look.webcam.center = {0.2, 0.7};
            look.webcam.size = 0.31;
            look.webcam.shape = WebcamShape::clover;
            look.webcam.hasShadow = true;
        });
    }
    // Declared before `settings`, whose callback writes to this and `saved`, so both are built
    // first and outlive it.
    int saves = 0;
    Appearance saved;
    AppearanceSettings settings{Appearance{}, [this](const Appearance& look) { saved = look, ++saves; }};
};

TEST_F(StageCameraControlsTest, SourceOffersDefaultAndTheConnectedCamerasByTheirIds) {
    StageCameraControls alone(settings, {}, true);
    EXPECT_EQ(alone.source().count(), 1);
    EXPECT_EQ(alone.source().itemText(0), QStringLiteral("Default"));
    // The look's camera is not connected: no row is shown as chosen.
    EXPECT_EQ(alone.source().currentIndex(), -1);

    StageCameraControls controls(settings, {{"usb-1", "Desk <b>Camera</b>"}, {"usb-2", "Laptop Camera"}}, true);
    ASSERT_EQ(controls.source().count(), 3);
    EXPECT_EQ(controls.source().itemText(1), QStringLiteral("Desk <b>Camera</b>"));
    // Row 0 is the default entry, so "usb-2", the second camera in the list, sits at row 2.
    EXPECT_EQ(controls.source().currentIndex(), 2);
    // QComboBox sends `activated` only for a user's choice, not for an index set in code, so the
    // test emits it by hand.
    emit controls.source().activated(0);
    EXPECT_EQ(settings.value().webcamDeviceID, "");
    EXPECT_EQ(saved.webcamDeviceID, "");
    emit controls.source().activated(1);
    EXPECT_EQ(settings.value().webcamDeviceID, "usb-1");
}

TEST_F(StageCameraControlsTest, EachControlWritesItsFieldAndShowsChangesMadeElsewhere) {
    // The last argument picks the size control: true gives the segmented picker, false the slider,
    // and the accessor of the other one returns null.
    StageCameraControls controls(settings, {}, true);
    ASSERT_NE(controls.sizePicker(), nullptr);
    EXPECT_EQ(controls.sizeSlider(), nullptr);
    EXPECT_TRUE(controls.shapePicker().tile(WebcamShape::clover)->isSelected());
    EXPECT_EQ(controls.stylePicker().segments().chosen(), 1);
    EXPECT_EQ(controls.sizePicker()->segments().chosen(), 1);  // 0.31 is nearest M

    controls.shapePicker().tile(WebcamShape::arch)->click();
    controls.stylePicker().segments().segment(2)->click();
    controls.sizePicker()->segments().segment(0)->click();
    controls.mirror().click();
    controls.shrinksDuringZooms().click();
    // Read after all five clicks, so a control that wrote back an outdated copy of the bubble
    // would undo an earlier click and show up here.
    const WebcamBubble& bubble = settings.value().webcam;
    EXPECT_EQ(bubble.shape, WebcamShape::arch);
    EXPECT_TRUE(bubble.hasBorder && bubble.hasShadow);
    EXPECT_DOUBLE_EQ(bubble.size, 0.18);
    EXPECT_FALSE(bubble.mirrors);
    EXPECT_TRUE(bubble.shrinksOnZoom);
    EXPECT_EQ(saved.webcam, bubble);
    EXPECT_EQ(bubble.center, (Point{0.2, 0.7}));

    // A change from elsewhere (an undo, the bubble's dot) shows at once.
    settings.update([](Appearance& look) {
        look.webcam.shape = WebcamShape::pill;
        look.webcam.mirrors = true;
        look.webcam.size = 0.45;
    });
    EXPECT_TRUE(controls.shapePicker().tile(WebcamShape::pill)->isSelected());
    EXPECT_TRUE(controls.mirror().isChecked());
    EXPECT_EQ(controls.sizePicker()->segments().chosen(), 3);
    EXPECT_EQ(controls.shrinksDuringZooms().toolTip(),
              QStringLiteral("Makes the camera smaller while you zoom in, so it covers less of the phone."));
}

TEST_F(StageCameraControlsTest, TheSliderKeepsToTheResizeDotsRange) {
    StageCameraControls controls(settings, {}, false);
    ASSERT_NE(controls.sizeSlider(), nullptr);
    EXPECT_EQ(controls.sizePicker(), nullptr);
    // Values beyond either end are held at the limit: 0.05 is stored as 0.15, and 0.9 below as
    // 0.5.
    controls.sizeSlider()->moveTo(0.05);
    EXPECT_DOUBLE_EQ(settings.value().webcam.size, 0.15);
    controls.sizeSlider()->moveTo(0.9);
    EXPECT_DOUBLE_EQ(settings.value().webcam.size, 0.5);
}

TEST_F(StageCameraControlsTest, HideCameraStopsRecordingItAndKeepsTheBubblesLook) {
    StageCameraPopover popover(settings, {});
    EXPECT_EQ(popover.width(), StageCameraPopover::formWidth);
    // A copy, so it still holds the old look after the button has changed the settings.
    const WebcamBubble before = settings.value().webcam;
    popover.hideCameraButton().click();
    EXPECT_FALSE(settings.value().recordsWebcam);
    EXPECT_FALSE(saved.recordsWebcam);
    EXPECT_EQ(settings.value().webcam, before);
    // The popover was given no cameras, yet the chosen id must survive hiding.
    EXPECT_EQ(settings.value().webcamDeviceID, "usb-2");
}

}  // namespace
}  // namespace mirovan
