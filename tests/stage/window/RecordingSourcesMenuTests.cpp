#include "stage/window/RecordingSourcesMenu.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include <filesystem>

#include "fakes/TemporaryHome.h"
#include "fakes/X11TestInput.h"
#include "media/recording/RecordingFakes.h"
#include "presenting/PresentationController.h"
#include "presenting/PresentationFixture.h"
#include "stage/canvas/StageCanvasFixture.h"
#include "stage/window/CaptureActionButton.h"
#include "stage/window/CaptureControls.h"
#include "stage/window/SourceToggleRow.h"
#include "ui/Popover.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using Kind = StageRecorder::State::Kind;

// The capture controls of the stage toolbar over a machine with one fake camera and a
// fake microphone, clicked with real X input.
class RecordingSourcesMenuTest : public presentingtest::PresentationFixture {
protected:
    RecordingSourcesMenuTest() {
        appearance.update([](Appearance& look) {
            look.recordsPhoneSound = false;
            look.recordsVoice = false;
            look.recordsWebcam = false;
            look.recordingCountdown = false;
        });
        controls.move(100, 100);
        controls.show();
    }

    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs real X input (runs in StageWindowPartsX11)";
        ASSERT_TRUE(x11test::pumpUntil([&] { return controls.isVisible() && menu().isVisible(); }));
        // The window manager-less display shows the window after its first expose.
        x11test::pumpUntil([] { return false; }, 300ms);
    }

    RecordingSourcesMenu& menu() { return controls.sourcesMenu(); }
    static void click(const QWidget& widget, QPoint at) {
        const QPoint global = widget.mapToGlobal(at);
        x11test::xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
    }
    static void click(const QWidget& widget) { click(widget, widget.rect().center()); }
    // Lets the popover's slide end.
    static void settle() { x11test::pumpUntil([] { return false; }, 400ms); }
    void open() {
        click(menu());
        ASSERT_TRUE(x11test::pumpUntil([&] { return menu().isPresented(); }));
        x11test::pumpUntil([] { return false; }, 100ms);
    }
    // Runs the model's executor (virtual time) and Qt's events until `done`.
    bool pump(const std::function<bool()>& done) {
        return x11test::pumpUntil([&] {
            executor.runUntil(done, 10ms);
            return done();
        }, 20s);
    }
    double host() { return Seconds(executor.now().time_since_epoch()).count(); }

    test::FakeCaptureDevices devices;
    StageModel stage{services(devices)};
    PresentationController presentation{stage};
    // What the menu's two actions found when they ran: whether the popover was still open.
    std::vector<std::pair<std::string, bool>> actions;
    CaptureControls controls{stage, settings,
                             RecordingSourcesMenu::Actions{
                                 [this] { return devices.cameras(); },
                                 [this] { actions.emplace_back("projects", menu().isPresented()); },
                                 [this] { actions.emplace_back("customize", menu().isPresented()); }}};
};

TEST_F(RecordingSourcesMenuTest, ARowClickedAnywhereOrItsSwitchFlipsTheLookAndTheGlyphsFollow) {
    EXPECT_EQ(menu().shownGlyphs(), (std::vector<std::string>{"speaker.slash", "mic.slash", "video.slash"}));
    EXPECT_EQ(menu().toolTip(), "Phone sound, microphone and camera");
    EXPECT_EQ(menu().accessibleName(), "Recording Sources");
    open();
    SourceToggleRow& sound = *menu().row(0);
    SourceToggleRow& voice = *menu().row(1);
    SourceToggleRow& camera = *menu().row(2);
    SourceToggleRow& countdown = *menu().row(3);
    EXPECT_EQ(sound.titleLabel().text(), "Phone Sound");
    EXPECT_EQ(voice.detailLabel().text(), "Your voice, for a voiceover and captions.");
    EXPECT_FALSE(menu().cameraChooserRow()->isVisible());

    // The title, the detail, the bare padding and the switch all flip the same value.
    click(sound.titleLabel());
    ASSERT_TRUE(x11test::pumpUntil([&] { return appearance.value().recordsPhoneSound; }));
    EXPECT_EQ(sound.shownImage(), "speaker.wave.2.fill");
    EXPECT_TRUE(sound.toggle().isChecked());
    EXPECT_EQ(menu().shownGlyphs()[0], "speaker.wave.2.fill");
    click(sound, QPoint(3, sound.height() / 2));
    ASSERT_TRUE(x11test::pumpUntil([&] { return !appearance.value().recordsPhoneSound; }));
    click(voice.toggle());
    ASSERT_TRUE(x11test::pumpUntil([&] { return appearance.value().recordsVoice; }));
    EXPECT_EQ(menu().shownGlyphs()[1], "mic.fill");
    EXPECT_TRUE(menu().isPresented()) << "a switch keeps the popover open";

    // The camera brings its chooser: the default camera, then the machine's.
    click(camera.detailLabel());
    ASSERT_TRUE(x11test::pumpUntil([&] { return appearance.value().recordsWebcam; }));
    ASSERT_TRUE(x11test::pumpUntil([&] { return menu().cameraChooserRow()->height() > 10; }));
    QComboBox& chooser = *menu().cameraChooser();
    ASSERT_EQ(chooser.count(), 2);
    EXPECT_EQ(chooser.itemText(0), "Default Camera");
    EXPECT_EQ(chooser.itemText(1), "Fake Camera");
    chooser.setCurrentIndex(1);
    emit chooser.activated(1);
    EXPECT_EQ(appearance.value().webcamDeviceID, "fake");
    // Off and on again: the chooser leaves and comes back with the camera kept.
    click(camera.toggle());
    ASSERT_TRUE(x11test::pumpUntil([&] { return !menu().cameraChooserRow()->isVisible(); }));
    click(camera.toggle());
    ASSERT_TRUE(x11test::pumpUntil([&] { return menu().cameraChooserRow()->isVisible(); }));
    EXPECT_EQ(chooser.currentText(), "Fake Camera");
    settle();  // the rows below have slid down

    // The countdown's symbol is the same either way.
    const std::string timer = countdown.shownImage();
    click(countdown.titleLabel());
    ASSERT_TRUE(x11test::pumpUntil([&] { return appearance.value().recordingCountdown; }));
    EXPECT_EQ(countdown.shownImage(), timer);

    // Both actions close the popover before they run.
    x11test::pumpUntil([&] { return menu().customizeButton()->isVisible(); });
    click(*menu().customizeButton());
    ASSERT_TRUE(x11test::pumpUntil([&] { return actions.size() == 1; }));
    open();
    click(*menu().showProjectsButton());
    ASSERT_TRUE(x11test::pumpUntil([&] { return actions.size() == 2; }));
    EXPECT_EQ(actions, (std::vector<std::pair<std::string, bool>>{{"customize", false}, {"projects", false}}));
    EXPECT_FALSE(menu().isPresented());

    // The cameras are asked afresh at each opening: unplugged, only the default is left,
    // and the chosen one, gone, is shown as none.
    devices.hasCamera = false;
    open();
    ASSERT_EQ(chooser.count(), 1);
    EXPECT_EQ(chooser.itemText(0), "Default Camera");
    EXPECT_EQ(chooser.currentIndex(), -1);
    EXPECT_EQ(appearance.value().webcamDeviceID, "fake");
}

// 1/60 s of phone sound: 800 stereo frames.
std::vector<uint8_t> phoneSound() { return std::vector<uint8_t>(800 * 4, 3); }
// 20 ms of the microphone: 960 mono frames.
std::vector<uint8_t> voiceSound() { return std::vector<uint8_t>(960 * 2, 5); }

TEST_F(RecordingSourcesMenuTest, PhoneSoundAndMicrophoneSwitchedOnRecordBothTracks) {
    apptest::TemporaryHome home;
    VideoFrameHub hub{[] { return 0.0; }};
    const auto canvas = test::recordableStage(stage, executor, hub);
    canvas->move(0, 200);
    controls.raise();
    settle();
    open();
    click(menu().row(0)->titleLabel());
    click(menu().row(1)->titleLabel());
    ASSERT_TRUE(x11test::pumpUntil(
        [&] { return appearance.value().recordsPhoneSound && appearance.value().recordsVoice; }));
    click(menu(), QPoint(-40, menu().height() / 2));  // outside: closes the popover
    ASSERT_TRUE(x11test::pumpUntil([&] { return !menu().isPresented(); }));

    click(controls.actionButton());
    ASSERT_TRUE(pump([&] { return stage.recorder().state().kind == Kind::recording; }));
    double stamp = 0;
    for (int i = 0; i < 60; ++i) {
        executor.advance(std::chrono::microseconds(16667));
        phone.deliverAudio(phoneSound(), stamp += 1.0 / 60);
        if (i % 2 == 0) {
            EXPECT_TRUE(devices.sendVoice(voiceSound(), host() - 0.02)) << "the microphone runs";
        }
    }
    click(controls.actionButton());
    ASSERT_TRUE(pump([&] { return stage.recorder().state().kind == Kind::idle; }));
    ASSERT_TRUE(stage.recorder().lastClip.get());
    const std::filesystem::path recording = stage.recorder().lastClip.get()->url / "recording";
    for (const char* track : {"audio", "voice"}) {
        SCOPED_TRACE(track);
        ASSERT_TRUE(std::filesystem::exists(recording / (std::string(track) + ".pcm")));
        EXPECT_GT(std::filesystem::file_size(recording / (std::string(track) + ".pcm")), 48000u);
        EXPECT_TRUE(std::filesystem::exists(recording / (std::string(track) + ".json")));
    }
}

}  // namespace
}  // namespace mirovan
