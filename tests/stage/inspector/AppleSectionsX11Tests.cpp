/*
 * Tests the inspector's Apple sections against a real device model whose Apple tools are fakes. A
 * control changes the model, the model runs simctl commands or sends HID messages as tasks on a
 * manual executor, and the fakes keep what they receive for comparison. Tests therefore wait with
 * `until`, which runs both Qt's event loop and that executor. Most tests connect the fake
 * simulator first, and some check the sections before that too. Two tests click with the real X
 * pointer and are skipped on other platforms.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <fstream>
#include <sstream>

#include "fakes/TestApplication.h"
#include "device/apple/FakeAppleDesktop.h"
#include "device/apple/FakeAppleDevices.h"
#include "device/apple/FakeApplePlatforms.h"
#include "device/viewer/AppleDevices.h"
#include "device/viewer/DeviceViewerModel.h"
#include "services/AnalyticsService.h"
#include "ui/SegmentedPicker.h"
#include "media/scene/DeviceFrameService.h"
#include "model/look/AppearanceSettings.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "stage/inspector/AndroidSection.h"
#include "stage/inspector/CurrentAppSection.h"
#include "stage/inspector/DemoStatesSection.h"
#include "stage/inspector/DeviceButtonTile.h"
#include "stage/inspector/IPhoneSection.h"
#include "ui/ViewOnlyBadge.h"
#include "stage/inspector/InspectorView.h"
#include "stage/inspector/PushComposer.h"
#include "stage/inspector/SimulatorDisplaySection.h"
#include "stage/inspector/SimulatorSection.h"
#include "stage/inspector/SimulatorTestingSection.h"
#include "stage/inspector/StatusBarSection.h"
#include "fakes/X11TestInput.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The fake simulator is listed under this id, and the expected commands are built with it.
constexpr const char* kUDID = "8E2F3C4D-0000-4000-8000-00000000000A";

// Builds a command line as the fake simctl records it, used both as a key for its answers and as
// an expected line. `onSimulator("ui", "appearance")` gives "simctl ui", the id, then
// "appearance"; an empty `rest` leaves no trailing space.
std::string onSimulator(const std::string& verb, const std::string& rest) {
    return "simctl " + verb + " " + kUDID + (rest.empty() ? "" : " " + rest);
}

// The Apple sections over a device viewer whose Apple facilities are fakes: a booted
// simulator connects, and what simctl and the simulator's HID service receive is kept.
class AppleSectionsX11Test : public ::testing::Test {
protected:
    // The simulator and its answers are in place before the model is built, so they are there
    // whenever the model first asks.
    AppleSectionsX11Test() {
        apptest::ensureApplication();
        m_frameworks->set->list->push_back(test::fakeSimulator(kUDID, "iPhone 16", "iPhone-16", "iOS-18-2", "Booted"));
        // These are the simulator's own settings. Tests rely on them later: the theme picker must
        // start at Dark, and "Phone Default" must bring back the size "large".
        m_simctl->answers[onSimulator("ui", "appearance")] = "dark\n";
        m_simctl->answers[onSimulator("ui", "content_size")] = "large\n";
        m_simctl->answers[onSimulator("ui", "increase_contrast")] = "enabled\n";
        m_simctl->answers[onSimulator("listapps", "")] =
            R"({ "app.demo" = { ApplicationType = User; CFBundleDisplayName = Demo; CFBundleExecutable = Demo; }; })";
        m_simctl->otherwise = "";  // every other command succeeds

        // Asking for an ADB client throws, so no Android phone can come into these tests.
        m_device = std::make_unique<DeviceViewerModel>(DeviceViewerModel::Services{
            m_main, m_settings, m_analytics, []() -> ADBClient { throw std::runtime_error("no adb here"); },
            m_folder / "usb", m_desktop.platform()});
    }
    ~AppleSectionsX11Test() override {
        // The widgets were built over the model, so they go first. The model goes next, while the
        // executor, settings and fakes it was given still exist.
        m_widgets.clear();
        m_device.reset();
    }

    // Runs the event loop and the device viewer's tasks, moving virtual time on.
    bool until(const std::function<bool()>& done, int rounds = 200) {
        // One round gives Qt up to 5 ms and the tasks up to 10 ms, then moves virtual time on by
        // 0.05 s, so the default 200 rounds cover 10 virtual seconds. With a condition that is
        // never true it serves as a fixed wait, to show that nothing more happens.
        for (int round = 0; round < rounds; ++round) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (m_main.runUntil(done, 10ms))
                return true;
            m_main.advance(Seconds(0.05));
        }
        // The last advance may have been the one that was needed, so the condition gets a final
        // look.
        return done();
    }
    // An ASSERT returns only from the function it is in, so a failure here is recorded but doesn't
    // by itself stop the calling test.
    void connectSimulator() {
        m_device->connectSimulator(SimulatorDevice{kUDID, "iPhone 16", "iOS 18.2", {18, 2}, true});
        ASSERT_TRUE(until([&] { return m_device->state.get().isStreaming(); }));
        // Drops the commands sent while connecting, so a test sees just those its own steps cause.
        m_simctl->ran.clear();
    }
    // Takes ownership of the widget and keeps it until the fixture is destroyed; the returned
    // reference is good until then.
    template <class Widget>
    Widget& show(Widget* widget) {
        m_widgets.emplace_back(widget);
        widget->resize(320, widget->sizeHint().height());
        widget->show();
        x11test::pumpUntil([&] { return widget->isVisible(); });
        return *widget;
    }
    // Collects the button messages from all HID connections made so far, in order within a
    // connection, and skips other kinds of message. Since old connections are kept, the count
    // doesn't fall when a session ends.
    std::vector<HIDButtonPayload> buttonsReceived() const {
        std::vector<HIDButtonPayload> buttons;
        for (const auto& connection : m_hid->made)
            for (const auto& delivery : connection->delivered)
                if (const auto* button = std::get_if<HIDButtonPayload>(&delivery.message.payload))
                    buttons.push_back(*button);
        return buttons;
    }

    // The order of these members is needed: the desktop takes the executor and the folder, and the
    // pointers below are read from the desktop.
    testing::TemporaryFolder m_folder;
    ManualExecutor m_main;
    InMemorySettingsStore m_settings;
    AnalyticsService m_analytics{m_settings, nullptr};
    test::FakeAppleDesktop m_desktop{m_main, m_folder.path()};
    // These share the desktop's own fakes, so an answer set here is the one the model gets.
    std::shared_ptr<test::FakeFrameworks> m_frameworks = m_desktop.frameworks;
    std::shared_ptr<test::FakeScreenFramework> m_screens = m_desktop.screens;
    std::shared_ptr<test::FakeHIDService> m_hid = m_desktop.hid;
    std::shared_ptr<test::FakeSimctl> m_simctl = m_desktop.simctl;
    std::unique_ptr<DeviceViewerModel> m_device;
    AppearanceSettings m_look{Appearance{}, [](const Appearance&) {}};
    std::vector<std::unique_ptr<QWidget>> m_widgets;
};

TEST_F(AppleSectionsX11Test, TheSimulatorGroupSetsItsThemePressesItsButtonsAndShutsItDown) {
    // The clicks below go through the X server, which needs Qt to be running on X11.
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs real X input (runs in AppleSectionsX11)";
    SimulatorSection& section = show(new SimulatorSection(*m_device));
    // Before a simulator: Light, and nothing to change.
    EXPECT_EQ(section.appearancePicker()->chosen(), 0);
    EXPECT_FALSE(section.appearancePicker()->isEnabled());
    // The tile is clicked from code while there is no simulator, and no button message may result.
    section.tiles().at(0)->click();
    EXPECT_TRUE(buttonsReceived().empty());

    connectSimulator();
    // The fixture answers "dark", which is segment 1.
    EXPECT_EQ(section.appearancePicker()->chosen(), 1);  // as the simulator answered
    ASSERT_TRUE(section.appearancePicker()->isEnabled());
    std::vector<std::string> titles;
    for (const DeviceButtonTile* tile : section.tiles())
        titles.push_back(tile->text().toStdString());
    // The order counts, as the tiles are used by index below: 1 is Home, 3 is Volume − and 5 is
    // Action.
    EXPECT_EQ(titles, (std::vector<std::string>{"Lock", "Home", "Siri", "Volume \u2212", "Volume +", "Action"}));

    // Moves the real pointer to the widget's centre in screen coordinates and clicks, so the
    // events take the same way as a user's.
    const auto click = [](QWidget* widget) {
        const QPoint at = widget->mapToGlobal(widget->rect().center());
        x11test::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    };
    click(section.appearancePicker()->segment(0));
    // The click and the command it causes both arrive later, through the event loop and the
    // executor.
    ASSERT_TRUE(until([&] { return !m_simctl->ran.empty(); }));
    EXPECT_EQ(m_device->apple().simulatorAppearance.get(), DeviceAppearance::light);
    // Comparing the whole list also shows that one click sends one command.
    EXPECT_EQ(m_simctl->lines(), std::vector<std::string>{onSimulator("ui", "appearance light")});

    // A quick click on Action still reaches the simulator as a press: down, then up, on
    // the telephony page; Volume − on the consumer page.
    click(section.tiles().at(5));
    // Two messages are one full press. Waiting for them before the next click keeps the two
    // buttons' messages from mixing.
    ASSERT_TRUE(until([&] { return buttonsReceived().size() == 2; }));
    click(section.tiles().at(3));
    ASSERT_TRUE(until([&] { return buttonsReceived().size() == 4; }));
    // The first number of a message is the page, 11 for telephony and 12 for consumer, and the
    // last is 1 for down and 2 for up.
    EXPECT_EQ(buttonsReceived(), (std::vector<HIDButtonPayload>{{11, 45, 1}, {11, 45, 2}, {12, 234, 1}, {12, 234, 2}}));

    // Shut Down turns off even a simulator booted elsewhere, with no confirmation.
    m_simctl->ran.clear();
    EXPECT_EQ(section.shutDown()->toolTip(),
              "Turns the simulator off. Mirovan also turns it off on disconnect if Mirovan started it");
    click(section.shutDown());
    // Looks for the line anywhere in the list, so other commands around the shutdown don't matter.
    ASSERT_TRUE(until([&] {
        const auto lines = m_simctl->lines();
        return std::find(lines.begin(), lines.end(), onSimulator("shutdown", "")) != lines.end();
    }));
    EXPECT_FALSE(m_device->apple().connectedSimulatorID.get());
    // The section may learn of the end of the session a little later, so this is waited for. The
    // picker then falls back to Light.
    ASSERT_TRUE(until([&] { return !section.appearancePicker()->isEnabled(); }));
    EXPECT_EQ(section.appearancePicker()->chosen(), 0);

    // A tile pressed after the session has gone sends nothing.
    const std::size_t before = buttonsReceived().size();
    section.tiles().at(1)->click();
    // Five rounds give a stray message time to arrive before the count is compared.
    until([] { return false; }, 5);
    EXPECT_EQ(buttonsReceived().size(), before);
}

TEST_F(AppleSectionsX11Test, OnASimulatorTheDemoStatesDrawTheStatusBarAndTheCurrentAppIsPicked) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs real X input (runs in AppleSectionsX11)";
    DemoStatesSection& states = show(new DemoStatesSection(*m_device));
    EXPECT_FALSE(states.isEnabled());  // nothing to change yet
    EXPECT_EQ(states.mobileData()->text(), "Mobile Data");
    connectSimulator();
    // The section turns from the phone's wording to the simulator's once connected: "Mobile Data"
    // becomes "Cellular", and the battery saver, which has no use here, is hidden.
    ASSERT_TRUE(until([&] { return states.isEnabled(); }));
    EXPECT_EQ(states.mobileData()->text(), "Cellular");
    EXPECT_TRUE(states.batterySaver()->isHidden());
    EXPECT_EQ(states.section()->footer()->text(), "On the simulator these change only the status bar.");
    EXPECT_EQ(states.battery()->toolTip(), "Shown in the status bar");

    // On the switch itself, at the leading end of its row.
    const QPoint box = states.mobileData()->mapToGlobal(QPoint(8, states.mobileData()->height() / 2));
    x11test::xdotool({"mousemove", QString::number(box.x()), QString::number(box.y()), "click", "1"});
    ASSERT_TRUE(until([&] { return !m_simctl->ran.empty(); }));
    EXPECT_FALSE(m_device->phoneStates().get().mobileData);
    EXPECT_FALSE(states.mobileData()->isChecked());
    const std::string line = m_simctl->lines().back();
    // The beginning and one option are checked rather than the whole line, which leaves the other
    // status bar values free to vary.
    EXPECT_TRUE(line.starts_with(onSimulator("status_bar", "override"))) << line;
    EXPECT_NE(line.find("--cellularMode notSupported"), std::string::npos) << line;

    // The app picker lists the simulator's apps; a language relaunches the app in it.
    CurrentAppSection& app = show(new CurrentAppSection(*m_device));
    // The list is fetched by a command, so the picker fills some time after the section is shown.
    // The fixture's answer holds one app.
    ASSERT_TRUE(until([&] { return app.appPicker()->isVisible() && app.appPicker()->count() == 1; }));
    EXPECT_FALSE(app.appName()->isVisible());
    EXPECT_EQ(app.appPicker()->itemText(0), "Demo");
    EXPECT_EQ(app.language()->toolTip(), "Relaunches just this app in another language");
    app.appPicker()->activated(0);
    // Picking an app makes it the one in front, and the language choice is usable from then on.
    ASSERT_TRUE(until([&] { return m_device->foregroundPackage().get() == std::string("app.demo"); }));
    ASSERT_TRUE(app.language()->isEnabled());
    m_simctl->ran.clear();
    app.language()->activated(app.language()->findText("Українська"));
    ASSERT_TRUE(until([&] {
        const auto lines = m_simctl->lines();
        // The language is written with a hyphen, uk-UA, and the locale with an underscore, uk_UA.
        // The running app is ended first, because it reads these arguments only at launch.
        return std::find(lines.begin(), lines.end(),
                         std::string("simctl launch --terminate-running-process ") + kUDID +
                             " app.demo -AppleLanguages (uk-UA) -AppleLocale uk_UA") != lines.end();
    })) << (m_simctl->lines().empty() ? "" : m_simctl->lines().back());

    app.tiles()[2]->click();
    // The click returns with the question still open, so the test can read its text.
    ASSERT_NE(app.confirmation(), nullptr);
    EXPECT_EQ(app.confirmation()->text(), "Clear all data of Demo?");
    EXPECT_EQ(app.confirmation()->informativeText(),
              "The app loses its accounts, settings and files on the simulator. This can't be undone.");
    // Closes the question without agreeing to it.
    app.confirmation()->close();
}

TEST_F(AppleSectionsX11Test, TheDisplaySectionKeepsTheTweaksInTheLookAndSendsTheSimulatorsOwnValues) {
    SimulatorDisplaySection& section = show(new SimulatorDisplaySection(m_look, *m_device));
    QComboBox& textSize = *section.textSize();
    std::vector<std::string> labels;
    for (int i = 0; i < textSize.count(); ++i)
        labels.push_back(textSize.itemText(i).toStdString());
    // The choices below go by index in this list: 0 is Phone Default, 2 is Large and 4 is Largest.
    EXPECT_EQ(labels, (std::vector<std::string>{"Phone Default", "Small", "Large", "Larger", "Largest"}));

    // Without a simulator a choice is only kept, and the next simulator receives it.
    textSize.activated(2);
    // Three rounds, so that a command wrongly sent without a simulator would show up.
    until([] { return false; }, 3);
    EXPECT_EQ(m_look.value().phoneTweaks.textSize, PhoneTextSize::large);
    EXPECT_TRUE(m_simctl->ran.empty());
    // Connects by hand instead of through `connectSimulator()`, which would clear the very
    // commands checked next.
    m_device->connectSimulator(SimulatorDevice{kUDID, "iPhone 16", "iOS 18.2", {18, 2}, true});
    ASSERT_TRUE(until([&] { return m_device->state.get().isStreaming(); }));
    const auto connecting = m_simctl->lines();
    // The inspector's "Large" is the simulator's "extra-large"; the simulator's own "large" is
    // what Phone Default returns to.
    EXPECT_NE(std::find(connecting.begin(), connecting.end(), onSimulator("ui", "content_size extra-large")),
              connecting.end());
    m_simctl->ran.clear();

    // Each change sends the content size, then the contrast (off: the recorded "enabled").
    struct Case {
        std::function<void()> change;
        std::vector<std::string> sent;
    };
    // The cases run in order and build on each other. The second repeats the first one's choice
    // and so sends nothing. The third goes back to the recorded size, and the fourth turns
    // contrast on, which sends the same two lines because the recorded contrast was already
    // "enabled".
    const std::vector<Case> cases{
        {[&] { textSize.activated(4); },
         {onSimulator("ui", "content_size accessibility-large"), onSimulator("ui", "increase_contrast enabled")}},
        {[&] { textSize.activated(4); }, {}},  // the value in effect
        {[&] { textSize.activated(0); },
         {onSimulator("ui", "content_size large"), onSimulator("ui", "increase_contrast enabled")}},
        {[&] { section.increaseContrast()->click(); },
         {onSimulator("ui", "content_size large"), onSimulator("ui", "increase_contrast enabled")}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        m_simctl->ran.clear();
        cases[i].change();
        // Also waits until the executor has nothing ready, so a surplus command is caught and not
        // just a missing one. The result isn't checked here, as the comparison below reports
        // either.
        until([&] { return m_simctl->ran.size() >= cases[i].sent.size() && !m_main.hasReadyWork(); }, 20);
        EXPECT_EQ(m_simctl->lines(), cases[i].sent) << "case " << i;
    }
    EXPECT_TRUE(m_look.value().phoneTweaks.increasesContrast);
    EXPECT_TRUE(section.increaseContrast()->isChecked());

    // A look change from elsewhere shows in the same controls.
    m_look.update([](Appearance& look) { look.phoneTweaks.textSize = PhoneTextSize::small; });
    EXPECT_EQ(textSize.currentText(), "Small");
}

TEST_F(AppleSectionsX11Test, TheTestingSectionSetsACitySendsAPushAndInstallsABuild) {
    // What the file choice will return; emptying it later stands for a cancelled panel.
    std::vector<fs::path> offered{m_folder / "builds/Demo.app"};
    int logsOpened = 0;
    // Answers at once from within the click, or never calls back when nothing is offered.
    auto choose = [&](QWidget*, std::function<void(fs::path)> chosen) {
        if (!offered.empty())
            chosen(offered.front());
    };
    SimulatorTestingSection& section =
        show(new SimulatorTestingSection({*m_device, [&] { ++logsOpened; }, choose}));
    EXPECT_FALSE(section.sendPush()->isEnabled());
    connectSimulator();
    // Being connected is not enough: a push also needs an app to go to.
    EXPECT_FALSE(section.sendPush()->isEnabled());  // no app known to be in front

    // Cities: coordinates exactly as text; "Real" clears.
    section.location()->activated(1);
    // Index 1 is Cupertino and index 0 is Real. The first command is waited for before the second
    // choice, which fixes their order.
    ASSERT_TRUE(until([&] { return !m_simctl->ran.empty(); }));
    EXPECT_EQ(section.location()->currentText(), "Cupertino");
    section.location()->activated(0);
    ASSERT_TRUE(until([&] { return m_simctl->ran.size() == 2; }));
    // The coordinates must keep six decimals, trailing zeros included: 37.334900, not 37.3349.
    EXPECT_EQ(m_simctl->lines(), (std::vector<std::string>{onSimulator("location", "set 37.334900,-122.009020"),
                                                           onSimulator("location", "clear")}));
    EXPECT_EQ(section.location()->currentText(), "Real");

    // A push from the app in front: an empty title sends the app's name; spaces go as typed.
    m_device->apple().apps().selectApp("app.demo");
    ASSERT_TRUE(section.sendPush()->isEnabled());
    section.sendPush()->click();
    ASSERT_NE(section.composer(), nullptr);
    PushComposer& composer = *section.composer();
    EXPECT_EQ(composer.title()->placeholderText(), "Demo");
    EXPECT_FALSE(composer.sendButton()->isEnabled());
    // Two spaces count as a message, so the text is not trimmed before it is judged empty or sent.
    composer.message()->setPlainText("  ");
    EXPECT_TRUE(composer.sendButton()->isEnabled());
    std::string payload;
    m_simctl->ran.clear();
    // The payload goes to simctl as a file that is gone once the push is done, so it is read while
    // the command runs. In the arguments, 1 is the verb, 2 the simulator, 3 the app and 4 the
    // file.
    m_simctl->onRun = [&](const SimctlArguments& arguments) {
        if (arguments.size() == 5 && arguments[1] == "push")
            payload = (std::ostringstream() << std::ifstream(arguments[4]).rdbuf()).str();
    };
    composer.sendNow();
    ASSERT_TRUE(until([&] { return section.composer() == nullptr; }));  // accepted: closed
    ASSERT_EQ(m_simctl->ran.size(), 1u);
    EXPECT_EQ(m_simctl->ran[0][2], kUDID);
    EXPECT_EQ(m_simctl->ran[0][3], "app.demo");
    // The payload file must not be left behind.
    EXPECT_FALSE(fs::exists(m_simctl->ran[0][4]));
    // The title field was left empty, so its placeholder, the app's name, is sent instead.
    EXPECT_EQ(payload, R"({"aps":{"alert":{"body":"  ","title":"Demo"},"sound":"default"}})");

    // Refused: the composer stays with the failure text and the typed text.
    m_simctl->onRun = nullptr;
    // With no default answer, a command that has none of its own now fails.
    m_simctl->otherwise = std::nullopt;
    section.sendPush()->click();
    PushComposer& again = *section.composer();
    again.title()->setText("Ready");
    again.message()->setPlainText("Go");
    again.sendNow();
    ASSERT_TRUE(until([&] { return again.failure()->isVisibleTo(&again); }));
    EXPECT_EQ(again.failure()->text(), "The simulator didn't take it. Is the app installed?");
    EXPECT_EQ(again.message()->toPlainText(), "Go");
    EXPECT_TRUE(again.sendButton()->isEnabled());
    again.close();

    // Install: the footer says how it went; a cancelled panel changes nothing.
    section.install()->click();
    // The button being enabled again is taken as the sign that the install has ended, whether it
    // worked or not.
    ASSERT_TRUE(until([&] { return section.install()->isEnabled(); }));
    EXPECT_EQ(section.footerText(), "Couldn't install Demo.app. Build it for the simulator.");
    // Commands succeed again, so the same file now installs.
    m_simctl->otherwise = "";
    section.install()->click();
    ASSERT_TRUE(until([&] { return section.footerText() == "Installed Demo.app."; }));
    // A successful install ends by listing the apps again, which lets a new app appear in the
    // picker.
    EXPECT_EQ(m_simctl->lines().back(), onSimulator("listapps", ""));
    EXPECT_NE(std::find(m_simctl->lines().begin(), m_simctl->lines().end(),
                        onSimulator("install", (m_folder / "builds/Demo.app").string())),
              m_simctl->lines().end());
    offered.clear();
    section.install()->click();
    // No wait is needed: the panel never calls back, so the earlier message simply stays.
    EXPECT_EQ(section.footerText(), "Installed Demo.app.");
    EXPECT_EQ(section.install()->text(), "Install…");

    section.openLogs()->click();
    EXPECT_EQ(logsOpened, 1);
}

TEST_F(AppleSectionsX11Test, TheIPhoneSectionNamesTheModelOfTheLivePicture) {
    IPhoneSection& section = show(new IPhoneSection(*m_device));
    struct Case {
        Size size;
        bool mirroring;
        const char* model;
        const char* resolution;
        const char* control;
    };
    // Turning the phone on its side keeps the model. A size of 1200 x 2600.7 has almost the shape
    // of 1179 x 2556, 0.4614 against 0.4613, and gets its name, with the fraction cut from the
    // shown size. The empty size and 1500 x 2000 both come out as "iPhone SE / 8".
    const Case cases[] = {
        {{0, 0}, false, "iPhone SE / 8", "0 \u00D7 0", "View Only"},
        {{1179, 2556}, false, "iPhone 14 Pro \u2013 16", "1179 \u00D7 2556", "View Only"},
        {{2556, 1179}, false, "iPhone 14 Pro \u2013 16", "2556 \u00D7 1179", "View Only"},
        {{1320, 2868}, true, "iPhone 17 Pro Max", "1320 \u00D7 2868", "Click to tap"},
        {{1500, 2000}, true, "iPhone SE / 8", "1500 \u00D7 2000", "Click to tap"},
        {{1200, 2600.7}, false, "iPhone 14 Pro \u2013 16", "1200 \u00D7 2600", "View Only"},
    };
    for (const Case& c : cases) {
        // The labels follow these two assignments directly, as no event loop runs before the
        // checks.
        m_device->videoSize = c.size;
        m_device->isMirroringIPhone = c.mirroring;
        EXPECT_EQ(section.model()->text(), QString::fromUtf8(c.model)) << c.resolution;
        EXPECT_EQ(section.resolution()->text(), QString::fromUtf8(c.resolution));
        // Exactly one of the two shows: the control text while mirroring, the view-only badge
        // otherwise.
        EXPECT_EQ(section.control()->isVisibleTo(&section), c.mirroring);
        EXPECT_EQ(section.viewOnlyBadge()->isVisibleTo(&section), !c.mirroring);
        EXPECT_EQ(c.mirroring ? section.control()->text() : ViewOnlyBadge::text(), QString::fromUtf8(c.control));
        EXPECT_EQ(section.footerText().startsWith(c.mirroring ? "Mirovan shows the iPhone Mirroring window"
                                                              : "Mirovan mirrors the iPhone screen over the cable"),
                  true);
    }
}

TEST_F(AppleSectionsX11Test, TheDeviceTabSwapsItsSectionsWithTheKindOfPhone) {
    DeviceFrameService frames{m_main, m_main, {}, SkinMaskStore({})};
    Observed<bool> typing{false};
    Observed<std::optional<int>> activeShot;
    // The chosen tab is stored before the view is built, so that the view opens on the device tab.
    storeInspectorTab(m_settings, InspectorTab::device);
    auto install = [](fs::path) -> Task<std::string> { co_return ""; };
    InspectorView& view = show(new InspectorView(InspectorView::Services{
        m_look, m_settings, *m_device, [] {}, install, [] {}, DeveloperSection::chooseAppFile, {}, {}, frames, [] {},
        PhoneKeyboardSection::Typing{typing, [] {}}, activeShot}));
    // The argument is a null pointer that carries nothing but the type to count. `form()` is asked
    // for anew on each call, because a change of phone may replace the form.
    const auto count = [&view]<class Section>(Section*) {
        int found = 0;
        for (QWidget* child : view.form()->findChildren<QWidget*>())
            found += dynamic_cast<Section*>(child) != nullptr;
        return found;
    };
    // The counts come in a fixed order: Android, simulator, simulator display, simulator testing,
    // iPhone.
    const auto kinds = [&] {
        return std::vector<int>{count((AndroidSection*)nullptr), count((SimulatorSection*)nullptr),
                                count((SimulatorDisplaySection*)nullptr), count((SimulatorTestingSection*)nullptr),
                                count((IPhoneSection*)nullptr)};
    };
    EXPECT_EQ(kinds(), (std::vector<int>{1, 0, 0, 0, 0}));

    connectSimulator();
    EXPECT_EQ(kinds(), (std::vector<int>{0, 1, 1, 1, 0}));  // even though the iPhone flag is set
    StatusBarSection* statusBar = nullptr;
    for (QWidget* child : view.form()->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<StatusBarSection*>(child))
            statusBar = found;
    ASSERT_NE(statusBar, nullptr);
    // In the simulator's form the status bar section is the kind without a mute control.
    EXPECT_EQ(statusBar->muteWhileRecording(), nullptr);

    // The sections stay the same widgets while the same simulator changes.
    QWidget* simulatorGroup = view.form();
    m_device->apple().simulatorAppearance = DeviceAppearance::light;
    EXPECT_EQ(view.form(), simulatorGroup);

    m_device->apple().stopSimulator();
    // Stopping is finished by tasks, so the return to the Android section is waited for, unlike
    // the flag changes below, which show at once.
    ASSERT_TRUE(until([&] { return kinds()[0] == 1; }));
    EXPECT_EQ(kinds(), (std::vector<int>{1, 0, 0, 0, 0}));

    m_device->isShowingIPhone = true;
    EXPECT_EQ(kinds(), (std::vector<int>{0, 0, 0, 0, 1}));
    m_device->isShowingIPhone = false;
    EXPECT_EQ(kinds(), (std::vector<int>{1, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace mirovan
