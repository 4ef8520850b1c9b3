#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>

#include "app/ProgramWithPhone.h"
#include "presenting/FloatingControlBar.h"
#include "presenting/FloatingControlPanel.h"
#include "presenting/FloatingWindowController.h"
#include "presenting/PhoneWindow.h"
#include "services/ApplicationEvents.h"
#include "stage/window/CaptureActionButton.h"
#include "stage/window/CaptureControls.h"
#include "stage/window/DevicePickerPopover.h"
#include "stage/window/DeviceStatusView.h"
#include "stage/window/IPhoneOptionRow.h"
#include "stage/window/StageToast.h"
#include "stage/window/StageView.h"
#include "ui/ChildrenOfType.h"
#include "ui/GlassControlBar.h"

namespace mirovan {
namespace {

using namespace mirovan::apptest;
using namespace std::chrono_literals;
using State = DeviceViewerModel::State;

// Entering demo mode allows it first; nothing reads that flag back as a setting the user
// made, so the comparisons skip it.
std::map<std::string, std::string> phoneSettings(const testing::FakePhoneShell& phone) {
    auto state = phone.state();
    state.erase("settings/global/sysui_demo_allowed");
    return state;
}

// The first shell line the phone ran that holds `text`, counted from the start.
ptrdiff_t firstLineWith(const std::vector<std::string>& lines, const std::string& text) {
    const auto found =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    return found == lines.end() ? -1 : found - lines.begin();
}

// Its own CTest entry runs it under Xvfb.
using MirovanAppPhoneX11Test = ProgramWithPhone;

TEST_F(MirovanAppPhoneX11Test, WaitsThenStreamsTheFakePhonePreparedAndPutsItBackWhenItQuits) {
    Appearance look;
    look.cleanStatusBar = true;
    look.statusBarClock = StatusBarClock::nineFortyOne;
    look.phoneTweaks = {PhoneTextSize::largest, PhoneRotation::landscape, PhoneNavigation::buttons,
                        PhoneAccent::purple, true, true};
    look.animationSpeed = AnimationSpeed::slow5x;
    look.screenProfile = ScreenProfile::tablet;
    Appearance::save(look, settings);
    const auto before = phoneSettings(shell);

    launch();
    DeviceViewerModel& viewer = app->model().device();
    ASSERT_TRUE(pumpUntil([&] { return viewer.state.get() == State::waiting(); }));
    ASSERT_TRUE(adb.connect(device.serial()));
    // Picked up by the next poll, 2 s later; then prepared and streamed.
    ASSERT_TRUE(pumpUntil([&] { return viewer.state.get() != State::waiting(); }, 3s));
    ASSERT_TRUE(pumpUntil([&] { return viewer.state.get().isStreaming(); }, 90s));
    EXPECT_EQ(states, (std::vector<State>{State::searching(), State::waiting(), State::searching(),
                                          State::connecting("Fake Phone"), State::streaming("Fake Phone")}));

    // The phone was prepared before the stream began, in the wishes' order, and the guard
    // armed with the commands that undo it. The guard is an adb process of its own, started
    // before the server, so which of the two reaches the phone first is the machine's turn.
    const auto lines = device.shellCommands();
    const std::vector<ptrdiff_t> order{
        firstLineWith(lines, "com.android.systemui.demo"),
        firstLineWith(lines, "animator_duration_scale"),
        firstLineWith(lines, "wm size"),
        firstLineWith(lines, "font_scale"),
        firstLineWith(lines, "com.genymobile.scrcpy.Server"),
    };
    std::string ran;
    for (const auto& line : lines)
        ran += line.substr(0, 120) + "\n";
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_GE(order[i], 0) << i << "\n" << ran;
        if (i > 0) {
            EXPECT_LT(order[i - 1], order[i]) << i << "\n" << ran;
        }
    }
    EXPECT_GT(firstLineWith(lines, "trap"), firstLineWith(lines, "font_scale")) << ran;

    // Every wish, an app language and quiet mode on top.
    viewer.setIsQuiet(true);
    ASSERT_TRUE(run(viewer.setAppLanguage({"uk-UA", "Ukrainian"}, "com.example.app")));
    ASSERT_TRUE(pumpUntil(
        [&] {
            const auto state = shell.state();
            return state.contains("volume") && state.at("volume") == "0";
        },
        60s));
    EXPECT_EQ(shell.state().at("locales/com.example.app"), "uk-UA");
    EXPECT_TRUE(originalsSaved());

    // Quitting answers within 2 s, with the phone as it was and the originals forgotten.
    bool terminated = false;
    const Connection termination = applicationWillTerminate().connect([&] { terminated = true; });
    QElapsedTimer quitting;
    quitting.start();
    app->delegate().requestTerminate();
    ASSERT_TRUE(pumpUntil([&] { return terminated; }, 5s));
    EXPECT_LT(quitting.elapsed(), 2000);
    EXPECT_EQ(phoneSettings(shell), before);
    EXPECT_FALSE(originalsSaved());
}

// Whether `bytes` holds `part` anywhere.
bool holds(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& part) {
    return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

TEST_F(MirovanAppPhoneX11Test, TypingOnThePhoneSendsTheKeysToTheScrcpyServerUntilEscape) {
    QWidget* stage = nullptr;
    ASSERT_NO_FATAL_FAILURE(launchStreamingWithTheStageActive(stage));

    StageModel& stageModel = app->model().stage();
    x11test::xdotool({"key", "ctrl+alt+k"});
    ASSERT_TRUE(pumpUntil([&] { return stageModel.isTypingOnPhone.get(); }, 5s));
    x11test::xdotool({"type", "hi"});
    x11test::xdotool({"key", "Return"});
    // Text messages (type 1, a 4-byte length, the text), then the key down and up of 66.
    const std::vector<uint8_t> h{1, 0, 0, 0, 1, 'h'}, i{1, 0, 0, 0, 1, 'i'}, enter{0, 0, 0, 0, 0, 66};
    std::vector<uint8_t> received;
    EXPECT_TRUE(pumpUntil(
        [&] {
            received = scrcpy->waitForControlBytes(0, 0ms);
            return holds(received, h) && holds(received, i) && holds(received, enter);
        },
        10s));

    x11test::xdotool({"key", "Escape"});
    EXPECT_TRUE(pumpUntil([&] { return !stageModel.isTypingOnPhone.get(); }, 5s));
}

TEST_F(MirovanAppPhoneX11Test, TheFloatingPhoneShowsThePictureTakesTouchesAndScrollsAndCtrlWBringsTheStageBack) {
    QWidget* stage = nullptr;
    ASSERT_NO_FATAL_FAILURE(launchStreamingWithTheStageActive(stage));

    StageModel& stageModel = app->model().stage();
    PresentationController& presentation = app->model().presentation();
    x11test::xdotool({"key", "ctrl+shift+d"});
    ASSERT_TRUE(pumpUntil([&] { return presentation.floatingController() != nullptr; }, 5s));
    EXPECT_FALSE(stage->isVisible());
    PhoneWindow& window = presentation.floatingController()->window();
    ASSERT_TRUE(pumpUntil([&] { return window.isVisible() && window.windowHandle()->isExposed(); }, 5s));

    // The middle of the window is the middle of the phone's screen.
    const QPoint middle = window.geometry().center();
    x11test::xdotool({"mousemove", "--sync", QString::number(middle.x()), QString::number(middle.y())});
    x11test::xdotool({"click", "1"});
    // Touch messages (type 2, the action, the mouse's pointer id -3).
    const std::vector<uint8_t> down{2, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFD};
    const std::vector<uint8_t> up{2, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFD};
    EXPECT_TRUE(pumpUntil(
        [&] {
            const std::vector<uint8_t> received = scrcpy->waitForControlBytes(0, 0ms);
            return holds(received, down) && holds(received, up);
        },
        10s));

    // A wheel notch down there scrolls the phone at the touch's point, vertically only.
    const std::vector<uint8_t> touches = scrcpy->waitForControlBytes(0, 0ms);
    const auto touchAt = std::search(touches.begin(), touches.end(), down.begin(), down.end());
    ASSERT_NE(touchAt, touches.end());
    // The scroll message: type 3, then the touch's position and screen size (12 bytes).
    std::vector<uint8_t> scrollHead{3};
    scrollHead.insert(scrollHead.end(), touchAt + 10, touchAt + 22);
    x11test::xdotool({"click", "5"});
    std::optional<std::pair<int16_t, int16_t>> scrolled;
    EXPECT_TRUE(pumpUntil(
        [&] {
            const std::vector<uint8_t> received = scrcpy->waitForControlBytes(0, 0ms);
            const auto at = std::search(received.begin(), received.end(), scrollHead.begin(), scrollHead.end());
            if (received.end() - at < 21)
                return false;
            const auto amount = [&](std::ptrdiff_t offset) {
                return static_cast<int16_t>((at[offset] << 8) | at[offset + 1]);
            };
            scrolled = std::pair(amount(13), amount(15));
            return true;
        },
        10s));
    ASSERT_TRUE(scrolled.has_value());
    EXPECT_EQ(scrolled->first, 0);
    EXPECT_NE(scrolled->second, 0);

    // Once the arrival blur has gone, the screen shows the phone's own picture; the mouse
    // leaves first, taking the drawn pointer that stands in for the cursor with it.
    x11test::xdotool({"mousemove", "--sync", "0", "0"});
    const auto hubPixel = [&] {
        const auto& last = app->model().device().frameHub().lastFrame();
        const VideoFrame& frame = *last->frame;
        const uint8_t* bgra = frame.data() + frame.height() / 2 * frame.bytesPerRow() + frame.width() / 2 * 4;
        return QColor(bgra[2], bgra[1], bgra[0]);
    };
    const auto screenPixel = [&] {
        return QGuiApplication::primaryScreen()->grabWindow(0, middle.x(), middle.y(), 1, 1).toImage().pixelColor(0, 0);
    };
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 10 && std::abs(a.green() - b.green()) <= 10 &&
               std::abs(a.blue() - b.blue()) <= 10;
    };
    ASSERT_TRUE(app->model().device().frameHub().lastFrame().has_value());
    EXPECT_GT(hubPixel().red(), 20) << "the fake phone's picture is grey, not black";
    EXPECT_TRUE(pumpUntil([&] { return near(screenPixel(), hubPixel()); }, 5s))
        << screenPixel().name().toStdString() << " on screen, " << hubPixel().name().toStdString() << " in the hub";

    window.activateWindow();
    if (!pumpUntil([&] { return window.isActiveWindow(); }, 2s))
        x11test::xdotool({"windowfocus", "--sync", QString::number(window.winId())});
    ASSERT_TRUE(pumpUntil([&] { return window.isActiveWindow(); }, 5s));
    x11test::xdotool({"key", "ctrl+w"});
    EXPECT_TRUE(pumpUntil([&] { return stageModel.mode.get() == PresentationMode::stage && stage->isVisible(); }, 5s));
}

// This computer cannot show iPhone Mirroring: the picker says so on the row, and a click
// on it leaves the streaming phone on the stage.
TEST_F(MirovanAppPhoneX11Test, IPhoneMirroringSaysWhyItIsUnavailableAndAClickKeepsTheStreamingPhone) {
    QWidget* stage = nullptr;
    ASSERT_NO_FATAL_FAILURE(launchStreamingWithTheStageActive(stage));
    const auto click = [](QWidget& widget) {
        const QPoint centre = widget.mapToGlobal(widget.rect().center());
        x11test::xdotool({"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y())});
        x11test::xdotool({"click", "1"});
    };
    DeviceStatusView& status = childOfType<StageView>(stage)->deviceStatus();
    click(status);
    ASSERT_TRUE(pumpUntil([&] { return status.picker() && status.picker()->isVisible(); }, 5s));
    IPhoneOptionRow* mirroring = status.picker()->mirroringRow();
    ASSERT_NE(mirroring, nullptr);
    EXPECT_EQ(mirroring->detail(), QString::fromUtf8(DevicePickerPopover::mirroringUnavailableDetail));
    EXPECT_FALSE(mirroring->isEnabled());
    ASSERT_TRUE(pumpUntil([&] { return mirroring->windowHandle() || mirroring->window()->windowHandle(); }, 5s));
    const std::size_t statesBefore = states.size();
    click(*mirroring);
    pumpUntil([] { return false; }, 500ms);
    EXPECT_TRUE(app->model().device().state.get().isStreaming());
    EXPECT_EQ(states.size(), statesBefore) << "the phone's connection was touched";
    EXPECT_FALSE(app->model().device().isMirroringIPhone.get());
}

// With the microphone on and none to be had, the recording runs on and says so over the
// stage, while Pause and the menus still take clicks.
TEST_F(MirovanAppPhoneX11Test, AMissingMicrophoneIsToldOverTheStageWhilePauseAndTheMenusStillWork) {
    QWidget* stage = nullptr;
    ASSERT_NO_FATAL_FAILURE(launchStreamingWithTheStageActive(stage));
    app->model().appearance().update([](Appearance& look) {
        look.recordsVoice = true;
        look.recordingCountdown = false;
    });
    auto* view = childOfType<StageView>(stage);
    auto* controls = childOfType<CaptureControls>(stage);
    ASSERT_NE(controls, nullptr);
    const auto click = [](QWidget& widget) {
        const QPoint centre = widget.mapToGlobal(widget.rect().center());
        x11test::xdotool({"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y())});
        x11test::xdotool({"click", "1"});
    };
    StageRecorder& recorder = app->model().stage().recorder();
    using Kind = StageRecorder::State::Kind;
    click(controls->actionButton());
    ASSERT_TRUE(pumpUntil([&] { return recorder.state().kind == Kind::recording; }, 10s));
    ASSERT_TRUE(pumpUntil([&] { return recorder.warning.get().has_value(); }, 5s))
        << "this machine has a microphone: nothing to warn about";
    ASSERT_TRUE(pumpUntil([&] { return view->recordingWarning().isVisible(); }, 2s));
    EXPECT_EQ(view->recordingWarning().message(),
              "Recording Continues: No microphone was found, so your voice isn't being recorded.");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    ASSERT_TRUE(pumpUntil([&] { return controls->pauseButton().isVisible(); }, 2s));
    click(controls->pauseButton());
    EXPECT_TRUE(pumpUntil([&] { return recorder.state().kind == Kind::paused; }, 5s));
    auto* bar = childOfType<QMenuBar>(stage);
    ASSERT_NE(bar, nullptr);
    QMenu* file = bar->actions().front()->menu();
    const QRect fileItem = bar->actionGeometry(file->menuAction());
    const QPoint fileCentre = bar->mapToGlobal(fileItem.center());
    x11test::xdotool({"mousemove", "--sync", QString::number(fileCentre.x()), QString::number(fileCentre.y())});
    x11test::xdotool({"click", "1"});
    EXPECT_TRUE(pumpUntil([&] { return file->isVisible(); }, 5s));
    file->hide();
    app->model().stage().toggleRecording();
    EXPECT_TRUE(pumpUntil([&] { return recorder.state().kind == Kind::idle; }, 20s));
}

// The control bar was last left half past the screen's right edge: it comes back whole,
// its six buttons on the screen, Settings last, and a click on Settings opens its popover.
TEST_F(MirovanAppPhoneX11Test, TheFloatingControlBarShowsEveryButtonOnTheScreenAndItsSettingsOpen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    settings.setString(std::string(FloatingWindowController::kControlsFrameKey),
                       std::to_string(area.right() - 150) + " " + std::to_string(area.center().y()) + " 300 60");
    QWidget* stage = nullptr;
    ASSERT_NO_FATAL_FAILURE(launchStreamingWithTheStageActive(stage));
    PresentationController& presentation = app->model().presentation();
    x11test::xdotool({"key", "ctrl+shift+d"});
    ASSERT_TRUE(pumpUntil([&] { return presentation.floatingController() != nullptr; }, 5s));
    FloatingControlPanel& panel = presentation.floatingController()->controlPanel();
    ASSERT_TRUE(pumpUntil([&] { return panel.isVisible() && panel.windowHandle()->isExposed(); }, 5s));
    pumpUntil([] { return false; }, 300ms);
    FloatingControlBar& controls = panel.controlBar();
    const QRect screen = panel.screen()->geometry();
    for (ControlBarButton* button : {&controls.stopButton(), &controls.smallerButton(), &controls.biggerButton(),
                                     &controls.cameraButton(), &controls.onTopButton(), &controls.settingsButton()}) {
        const QRect onScreen(button->mapToGlobal(QPoint()), button->size());
        EXPECT_TRUE(button->isVisible()) << button->toolTip().toStdString();
        EXPECT_TRUE(screen.contains(onScreen)) << button->toolTip().toStdString();
        EXPECT_TRUE(panel.geometry().contains(onScreen)) << button->toolTip().toStdString();
        // Where the panel is shaped to its capsule, the shape holds the button.
        const QPoint centre = button->mapTo(&panel, button->rect().center());
        EXPECT_TRUE(panel.mask().isEmpty() || panel.mask().contains(centre)) << button->toolTip().toStdString();
    }
    const QPoint settings = controls.settingsButton().mapToGlobal(controls.settingsButton().rect().center());
    x11test::xdotool({"mousemove", "--sync", QString::number(settings.x()), QString::number(settings.y())});
    x11test::xdotool({"click", "1"});
    EXPECT_TRUE(pumpUntil([&] { return controls.settingsPopover() && controls.settingsPopover()->isVisible(); }, 5s));
}

// Save Screenshot says on the stage which picture it saved, and where.
TEST_F(MirovanAppPhoneX11Test, SaveScreenshotTellsWhereThePictureWent) {
    QWidget* stage = nullptr;
    ASSERT_NO_FATAL_FAILURE(launchStreamingWithTheStageActive(stage));
    auto* view = childOfType<StageView>(stage);
    auto* button = stage->findChild<QWidget*>(QStringLiteral("saveScreenshot"));
    ASSERT_NE(button, nullptr);
    std::filesystem::path saved;
    const Connection watch = app->model().stage().recorder().screenshotSaved.connect(
        [&](const std::filesystem::path& file) { saved = file; });
    const QPoint centre = button->mapToGlobal(button->rect().center());
    x11test::xdotool({"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y())});
    x11test::xdotool({"click", "1"});
    ASSERT_TRUE(pumpUntil([&] { return !saved.empty(); }, 10s)) << "no screenshot saved";
    EXPECT_TRUE(std::filesystem::is_regular_file(saved));
    EXPECT_TRUE(pumpUntil([&] { return view->screenshotSaved().isVisible(); }, 2s));
    EXPECT_EQ(view->screenshotSaved().message(),
              QString::fromStdString("Saved " + saved.filename().string() + " to Pictures \u203A Mirovan"));
    std::filesystem::remove(saved);
}

}  // namespace
}  // namespace mirovan
