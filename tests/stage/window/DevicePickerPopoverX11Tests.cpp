/*
 * Opens the device picker from the toolbar's button with real X input and follows a pick from its
 * row to the device viewer's state. The fixture's tests put devices into fakes of the Apple
 * facilities, call start to build the viewer and the window, and then open, which clicks the
 * button and waits for the rescan. The viewer's tasks run on a manual executor in virtual time, so
 * waiting means turning both that executor and Qt's event loop. The last test uses no such fakes
 * and checks what the picker offers on the system it runs on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>

#include <fstream>

#include "device/apple/FakeAppleDesktop.h"
#include "device/apple/FakeAppleDevices.h"
#include "device/apple/FakeApplePlatforms.h"
#include "device/viewer/AppleDevices.h"
#include "device/viewer/DeviceViewerModel.h"
#include "device/viewer/DeviceViewerTestSupport.h"
#include "fakes/TestApplication.h"
#include "fakes/X11TestInput.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "services/AnalyticsService.h"
#include "services/ServiceFakes.h"
#include "stage/window/DeviceOptionRow.h"
#include "stage/window/DevicePickerPopover.h"
#include "stage/window/DeviceStatusView.h"
#include "stage/window/IPhoneOptionRow.h"
#include "ui/ViewOnlyBadge.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The names tell the state a simulator starts in; a test may shut the booted one down later.
constexpr const char* kBooted = "8E2F3C4D-0000-4000-8000-00000000000A";
constexpr const char* kShutDown = "8E2F3C4D-0000-4000-8000-00000000000B";

// Moving and clicking go to xdotool as one command, so the program cannot shift the layout between
// the two in answer to the move.
void clickAt(const QWidget* widget, QPoint point) {
    const QPoint at = widget->mapToGlobal(point);
    x11test::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}
void click(const QWidget* widget) { clickAt(widget, widget->rect().center()); }

// isVisibleTo looks at the parents only up to `root`, so it leaves out labels that were hidden on
// purpose without asking whether `root` itself is on screen. The texts keep the order of
// findChildren, and the tests compare whole lists, so that order counts.
std::vector<std::string> visibleLabels(const QWidget& root) {
    std::vector<std::string> texts;
    for (const QLabel* label : root.findChildren<QLabel*>())
        if (label->isVisibleTo(&root))
            texts.push_back(label->text().toStdString());
    return texts;
}

// The toolbar's device button over a device viewer whose Apple facilities are fakes:
// simulators listed by the fake device set, iPhone Mirroring that runs, and a cable
// capture that lists what the test puts in it.
class DevicePickerAppleX11Test : public ::testing::Test {
protected:
    // Qt allows no widget before the application exists, and members are built before this body
    // runs. That is why the window is only a pointer here and is made in start.
    DevicePickerAppleX11Test() {
        apptest::ensureApplication();
        // Answers are looked up by the whole command line, so the identifier is part of the key.
        m_simctl->answers[std::string("simctl ui ") + kBooted + " appearance"] = "dark\n";
        m_simctl->answers[std::string("simctl listapps ") + kBooted] =
            R"({ "app.demo" = { ApplicationType = User; CFBundleDisplayName = Demo; CFBundleExecutable = Demo; }; })";
        m_simctl->otherwise = "";  // every other command succeeds
        // A simulator shut down by simctl is listed as such from then on.
        m_simctl->onRun = [this](const SimctlArguments& arguments) {
            // The words are simctl, shutdown and the identifier, hence three. The simulator
            // objects are shared with the fake device set, so the changed property is what its
            // next listing shows.
            if (arguments.size() == 3 && arguments[1] == "shutdown")
                for (const auto& simulator : m_simulators)
                    if (*simulator->properties["UDID"].asString() == arguments[2])
                        simulator->properties["stateString"] = std::string("Shutdown");
        };
    }
    // The window goes first because the status button inside it refers to the device viewer; the
    // viewer goes next, while its executor and the fakes still exist.
    ~DevicePickerAppleX11Test() override {
        m_window.reset();
        m_device.reset();
    }

    // One object goes into two lists: the test's own, which start counts and a shutdown searches,
    // and the one the fake device set hands out. It must be called before start, which waits until
    // the viewer has as many simulators as the test added.
    void addSimulator(const char* udid, const std::string& name, const std::string& state) {
        m_simulators.push_back(test::fakeSimulator(udid, name, "iPhone-16", "iOS-18-2", state));
        m_frameworks->set->list->push_back(m_simulators.back());
    }
    // The device viewer, with its simulator list read, and the toolbar's button on screen.
    void start() {
        // The factory for adb throws, so no Android device can turn up beside the Apple ones.
        m_device = std::make_unique<DeviceViewerModel>(DeviceViewerModel::Services{
            m_main, m_settings, m_analytics, []() -> ADBClient { throw std::runtime_error("no adb here"); },
            m_folder / "usb", m_desktop.platform()});
        // Without simulators this holds at once. A failed ASSERT ends only this function, not the
        // test that called it.
        ASSERT_TRUE(until([&] { return m_device->apple().simulators.get().size() == m_simulators.size(); }));
        m_window = std::make_unique<QWidget>();
        m_window->setGeometry(100, 100, 500, 600);
        // The window is the parent and deletes the button, so the plain pointer owns nothing.
        m_status = new DeviceStatusView(*m_device, m_window.get());
        m_status->move(20, 20);
        // No layout holds the button, so it has to be given its size by hand before it can be
        // clicked.
        m_status->adjustSize();
        m_window->show();
        ASSERT_TRUE(x11test::pumpUntil([&] { return m_window->isVisible(); }));
    }
    // Runs the event loop and the device viewer's tasks, moving virtual time on.
    bool until(const std::function<bool()>& done, int rounds = 200) {
        for (int round = 0; round < rounds; ++round) {
            // Clicks arrive through Qt's events and the viewer's work through the executor, so
            // each round serves both before time moves on.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (m_main.runUntil(done, 10ms))
                return true;
            m_main.advance(Seconds(0.05));
        }
        // The last advance may have brought the awaited state about, so it is asked once more.
        return done();
    }
    // Opens the picker as the user does, and lets its rescan finish.
    DevicePickerPopover& open() {
        // Counted before the click, so that the look-up of this opening can be told from those of
        // earlier ones.
        const std::size_t lookups = std::size_t(m_cabled->lookups);
        click(m_status);
        EXPECT_TRUE(until([&] { return m_status->isPresented(); }));
        EXPECT_TRUE(until([&] { return std::size_t(m_cabled->lookups) > lookups && !m_main.hasReadyWork(); }));
        // 30 rounds are 1.5 s of virtual time, room for look-ups at 0.4, 0.8 and 1.2 s. The
        // condition is never true, so the result means nothing.
        until([] { return false; }, 30);  // the cable's look-ups, 0.4 s apart
        return *m_status->picker();
    }
    std::vector<std::string> simctlLines() const { return m_simctl->lines(); }

    // The folder, the executor and the settings come first because the analytics and the fake
    // desktop are built from them.
    testing::TemporaryFolder m_folder;
    ManualExecutor m_main;
    InMemorySettingsStore m_settings;
    AnalyticsService m_analytics{m_settings, nullptr};
    std::vector<std::shared_ptr<test::FakeDeviceObject>> m_simulators;
    test::FakeAppleDesktop m_desktop{m_main, m_folder.path()};
    // These pointers share the desktop's own fakes, so what a test changes through them is what
    // the device viewer finds.
    std::shared_ptr<test::FakeFrameworks> m_frameworks = m_desktop.frameworks;
    std::shared_ptr<test::FakeHIDService> m_hid = m_desktop.hid;
    std::shared_ptr<test::FakeMirroringPlatform> m_mirroring = m_desktop.mirroring;
    std::shared_ptr<test::FakeCabledPlatform> m_cabled = m_desktop.cabled;
    std::shared_ptr<test::FakeSimctl> m_simctl = m_desktop.simctl;
    std::unique_ptr<DeviceViewerModel> m_device;
    std::unique_ptr<QWidget> m_window;
    DeviceStatusView* m_status = nullptr;
};

TEST_F(DevicePickerAppleX11Test, ListsTheSimulatorsWithTheirStateAndAClickShowsOne) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs real X input (runs in StageWindowPartsX11)";
    // The one shut down is added first on purpose: that the booted one leads the list must then
    // come from sorting.
    addSimulator(kShutDown, "iPhone 16 Pro", "Shutdown");
    addSimulator(kBooted, "iPhone 16", "Booted");
    start();
    DevicePickerPopover& picker = open();

    // No empty state: the simulators are something to pick. Booted first.
    EXPECT_EQ(visibleLabels(picker), (std::vector<std::string>{"iOS Simulator", "Beta", "iPhone Mirroring", "Beta"}));
    ASSERT_EQ(picker.simulatorRows().size(), 2u);
    const IPhoneOptionRow* booted = picker.simulatorRows()[0];
    const IPhoneOptionRow* off = picker.simulatorRows()[1];
    EXPECT_EQ(booted->name(), "iPhone 16");
    // The runtime given as iOS-18-2 is shown as iOS 18.2.
    EXPECT_EQ(booted->detail(), "iOS 18.2 Simulator");
    ASSERT_NE(booted->shutDownButton(), nullptr);
    EXPECT_EQ(booted->shutDownButton()->toolTip(), "Shut down this simulator");
    EXPECT_EQ(off->name(), "iPhone 16 Pro");
    EXPECT_EQ(off->detail(), "Click to start");
    // There is nothing to shut down, so this row has no power button at all, not merely a disabled
    // one.
    EXPECT_EQ(off->shutDownButton(), nullptr);
    EXPECT_FALSE(booted->isConnected() || off->isConnected() || booted->isViewOnly());
    EXPECT_EQ(picker.iPhoneRow(), nullptr);
    // This desktop has iPhone Mirroring: the row takes clicks.
    EXPECT_TRUE(picker.mirroringRow()->isEnabled());

    // The row's padding is not the row's button; its body is.
    clickAt(booted, QPoint(3, booted->height() / 2));
    // Gives a click that wrongly counted five rounds to close the picker before it is found still
    // open.
    until([] { return false; }, 5);
    EXPECT_TRUE(m_status->isPresented());
    clickAt(booted, QPoint(40, booted->height() / 2));
    ASSERT_TRUE(until([&] { return !m_status->isPresented(); })) << "a pick closes the picker";
    // The picker closes before the device is connected, so streaming is waited for separately.
    ASSERT_TRUE(until([&] { return m_device->state.get().isStreaming(); }));
    EXPECT_EQ(m_device->state.get().text(), "iPhone 16");
    EXPECT_EQ(m_device->apple().connectedSimulatorID.get(), std::string(kBooted));

    // Opened again because the checkmark is expected to follow the simulator that the viewer is
    // now connected to.
    DevicePickerPopover& again = open();
    ASSERT_EQ(again.simulatorRows().size(), 2u);
    EXPECT_TRUE(again.simulatorRows()[0]->isConnected());
    EXPECT_FALSE(again.simulatorRows()[1]->isConnected());
    EXPECT_FALSE(again.mirroringRow()->isConnected());
}

TEST_F(DevicePickerAppleX11Test, ThePowerButtonShutsASimulatorDownAndLeavesThePickerOpen) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs real X input (runs in StageWindowPartsX11)";
    addSimulator(kBooted, "iPhone 16", "Booted");
    start();
    DevicePickerPopover& picker = open();
    ASSERT_EQ(picker.simulatorRows().size(), 1u);
    // Cleared after the opening, so that the list compared below holds just what the power button
    // ran.
    m_simctl->ran.clear();
    click(picker.simulatorRows()[0]->shutDownButton());

    const std::string shutdown = std::string("simctl shutdown ") + kBooted;
    // The rows are asked for anew in each round because the picker may rebuild them when a state
    // changes; at() throws on an empty list instead of reading past it.
    ASSERT_TRUE(until([&] { return picker.simulatorRows().at(0)->detail() == "Click to start"; }));
    // The whole list is compared, so a second command, such as one that boots or connects, would
    // fail the test.
    EXPECT_EQ(simctlLines(), std::vector<std::string>{shutdown});
    EXPECT_TRUE(m_status->isPresented()) << "the power button leaves the picker open";
    EXPECT_EQ(picker.simulatorRows()[0]->shutDownButton(), nullptr);
    EXPECT_FALSE(m_device->apple().connectedSimulatorID.get()) << "and connects nothing";
    // The power button lies inside a row that connects when clicked, so its click must not reach
    // the row as well.
    EXPECT_NE(m_device->state.get().kind(), DeviceViewerModel::State::Kind::connecting);
}

TEST_F(DevicePickerAppleX11Test, ACabledIPhoneIsListedViewOnlyAndIPhoneMirroringTakesTheCheckmarkFromIt) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs real X input (runs in StageWindowPartsX11)";
    start();
    {
        // Nothing yet: the help names both kinds this desktop can show on a cable.
        DevicePickerPopover& picker = open();
        // Only iPhone Mirroring is on offer, and that does not count as something plugged in.
        EXPECT_TRUE(picker.showsEmptyState());
        const auto labels = visibleLabels(picker);
        EXPECT_NE(std::find(labels.begin(), labels.end(), "Plug in with a cable, unlock it and tap Trust."),
                  labels.end());
        // The one badge left is that of iPhone Mirroring; each further Apple section would bring
        // its own.
        EXPECT_EQ(std::count(labels.begin(), labels.end(), "Beta"), 1) << "no iPhone or simulator section";
        // open clicks the status button, so the picker has to be closed for that click to open it
        // afresh.
        picker.close();
    }

    // Put in between two openings, so only the rescan of the second one can find it.
    m_cabled->devices = {{"00008110-001", "iOS Device", "Ann's iPhone"}};
    DevicePickerPopover& picker = open();
    ASSERT_NE(picker.iPhoneRow(), nullptr);
    EXPECT_FALSE(picker.showsEmptyState());
    IPhoneOptionRow& iPhone = *picker.iPhoneRow();
    EXPECT_EQ(iPhone.name(), "Ann's iPhone");
    EXPECT_EQ(iPhone.detail(), "USB");
    ASSERT_TRUE(iPhone.isViewOnly());
    const ViewOnlyBadge* badge = iPhone.viewOnlyBadge();
    EXPECT_TRUE(badge->isVisible());
    // Measured with a letter less than the real detail, which leaves a little slack for how the
    // text is drawn.
    EXPECT_GT(badge->geometry().left(), 10 + 18 + 8 + iPhone.fontMetrics().horizontalAdvance("US"))
        << "after the detail";
    EXPECT_LE(badge->geometry().right(), iPhone.width());
    EXPECT_EQ(iPhone.shutDownButton(), nullptr);
    EXPECT_EQ(visibleLabels(picker), (std::vector<std::string>{"iPhone", "Beta", "iPhone Mirroring", "Beta"}));

    // A click on the badge is a click on the row.
    click(badge);
    ASSERT_TRUE(until([&] { return !m_status->isPresented(); }));
    ASSERT_TRUE(until([&] { return m_device->state.get().isStreaming(); }));
    EXPECT_EQ(m_device->state.get().text(), "Ann's iPhone");
    // The status button says the cabled iPhone is view only, after its title.
    const ViewOnlyBadge& statusBadge = m_status->viewOnlyBadge();
    // The badge needs room beside the title, and without a layout the button does not grow until
    // it is told to.
    m_status->adjustSize();
    ASSERT_TRUE(statusBadge.isVisible());
    // The badge has to fit between the end of the title on the left and the chevron on the right,
    // covering neither.
    EXPECT_GE(statusBadge.geometry().left(), ChooserButton::padding + ChooserButton::dotSide +
                                                 m_status->fontMetrics().horizontalAdvance("Ann's iPhone"));
    EXPECT_LE(statusBadge.geometry().right(), m_status->width() - ChooserButton::padding - ChooserButton::chevronSide);
    ASSERT_TRUE(open().iPhoneRow());
    EXPECT_TRUE(m_status->picker()->iPhoneRow()->isConnected());
    EXPECT_FALSE(m_status->picker()->mirroringRow()->isConnected());

    // The cabled iPhone is still streaming at this point, so the click has to switch over from one
    // source to the other.
    click(m_status->picker()->mirroringRow());
    ASSERT_TRUE(until([&] { return !m_status->isPresented(); }));
    ASSERT_TRUE(until([&] { return m_device->isMirroringIPhone.get(); }));
    EXPECT_FALSE(statusBadge.isVisible()) << "a mirrored iPhone takes input";
    DevicePickerPopover& mirrored = open();
    ASSERT_NE(mirrored.iPhoneRow(), nullptr) << "the cabled iPhone is still plugged in";
    // This is true for a mirrored iPhone as well, so it cannot decide the cabled row's checkmark
    // by itself; that the phone is mirrored has to count too.
    EXPECT_TRUE(m_device->isShowingIPhone.get());
    EXPECT_FALSE(mirrored.iPhoneRow()->isConnected());
    EXPECT_TRUE(mirrored.mirroringRow()->isConnected());
}

// The program's own device viewer: the Apple device kinds are the stand-ins of this
// system. iPhone Mirroring is always offered, saying why it cannot be chosen here;
// the rescan on opening finds no cabled iPhone and no simulator, so they are never listed.
TEST(DevicePickerOnThisSystem, OffersIPhoneMirroringSayingWhyItCannotBeChosenHere) {
    // The tests of the fixture do this in its constructor; this one has no fixture and must do it
    // before its first widget.
    apptest::ensureApplication();
    ManualExecutor main;
    InMemorySettingsStore settings;
    apptest::RecordingAnalyticsClient client;
    AnalyticsService analytics(settings, &client);
    // No fake desktop is handed over here, so the viewer falls back on what this system provides.
    DeviceViewerModel viewer(DeviceViewerModel::Services{main, settings, analytics, apptest::adbNeverFound});
    viewer.devices = std::vector<AndroidDevice>{{"R58M", AndroidDevice::State::device, "Pixel_8", std::nullopt}};
    // A leftover name gives the test something to wait for: once it is gone, the rescan has run
    // and found no iPhone on a cable.
    viewer.iPhoneName = std::string("Ann's iPhone");  // left from before, say

    QWidget window;
    window.resize(400, 300);
    window.show();
    DevicePickerPopover picker(viewer, &window);
    picker.show();
    QApplication::processEvents();
    ASSERT_TRUE(picker.isVisible());
    ASSERT_TRUE(main.runUntil([&] { return !viewer.iPhoneName.get(); }, std::chrono::seconds(5)));
    QApplication::processEvents();

    ASSERT_EQ(picker.rows().size(), 1u);
    EXPECT_EQ(picker.rows()[0]->shown().title, "Pixel 8");
    std::vector<std::string> texts;
    // All labels are taken, hidden ones too, so the exact list also shows that no empty section
    // was built for an iPhone or a simulator.
    for (const QLabel* label : picker.findChildren<QLabel*>())
        texts.push_back(label->text().toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"Android", "iPhone Mirroring", "Beta"}));

    IPhoneOptionRow* mirroring = picker.mirroringRow();
    ASSERT_NE(mirroring, nullptr);
    EXPECT_EQ(mirroring->name(), "iPhone Mirroring");
    EXPECT_EQ(mirroring->detail(), "Needs a Mac with macOS 15+");
    EXPECT_FALSE(mirroring->isConnected());
    EXPECT_FALSE(mirroring->isEnabled());
    // The row that cannot be chosen still spans the list like the others.
    EXPECT_GE(mirroring->width(), picker.rows()[0]->width());
    EXPECT_TRUE(viewer.apple().simulators.get().empty());

    // With nothing plugged in, the empty state comes before it, with both kinds' help.
    viewer.devices = std::vector<AndroidDevice>{};
    // The picker gets a turn of the event loop to follow the changed list before it is looked at.
    QApplication::processEvents();
    EXPECT_TRUE(picker.showsEmptyState());
    std::vector<std::string> help;
    for (const QLabel* label : picker.findChildren<QLabel*>())
        if (!label->text().isEmpty())  // not the symbols
            help.push_back(label->text().toStdString());
    EXPECT_EQ(help,
              (std::vector<std::string>{
                  "Connect a phone", "Android", "Plug in with a cable and turn on USB debugging in Developer options.",
                  "iPhone", "Plug in with a cable, unlock it and tap Trust.", "iPhone Mirroring", "Beta"}));

    // The row cannot be chosen: the picker stays and the device viewer is left alone.
    ASSERT_NE(picker.mirroringRow(), nullptr);
    // A copy from before the click, so that any change of the viewer's state shows, not just a
    // connection being made.
    const DeviceViewerState before = viewer.state.get();
    picker.mirroringRow()->click();
    // The condition is never true, so tasks that the click wrongly started get 100 ms to run
    // before the state is compared.
    main.runUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(viewer.state.get(), before);
}

}  // namespace
}  // namespace mirovan
