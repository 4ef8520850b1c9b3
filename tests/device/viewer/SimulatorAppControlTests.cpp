/*
 * Drives the simulator's app control with a fake simctl that answers fixed command lines and
 * records what was run. The tests cover listing and picking apps, languages, clearing data, pushes
 * and installs. Results show in three places: the published app and language, the recorded command
 * lines, and real files in a temporary folder that stands for the simulator's data. The work is
 * asynchronous, so a call is run to its end on the manual executor before anything is checked.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "device/apple/AppleTestSupport.h"
#include "device/apple/FakeAppleDevices.h"
#include "device/viewer/SimulatorAppControl.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/JsonDocument.h"

namespace mirovan {
namespace {

namespace fs = std::filesystem;

// Two user apps and one system app. Maps has no executable name and stands after Notes, which lets
// the tests see that the listing's order is not the one used.
constexpr const char* kApps = R"({
    "app.demo.notes" = { ApplicationType = User; CFBundleDisplayName = Notes; CFBundleExecutable = NotesApp; };
    "app.demo.maps" = { ApplicationType = User; CFBundleDisplayName = Maps; };
    "com.apple.Preferences" = { ApplicationType = System; CFBundleDisplayName = Settings; };
})";

class SimulatorApps : public ::testing::Test {
protected:
    // The body runs after the members are built, so the app control already holds these paths; the
    // tmp folder only has to exist before the first push.
    SimulatorApps() {
        fs::create_directories(m_folder / "tmp");
        m_simctl.answers["simctl listapps U1"] = kApps;
    }
    fs::path dataFolder() const { return m_folder / "Devices/U1/data"; }
    // An app container with a file in each of its folders, and one beside them.
    fs::path makeContainer(const std::string& name) {
        // This makes four files in all: one in each of the three folders, and "kept" beside them,
        // which clearing must leave alone.
        const fs::path container = dataFolder() / "Containers/Data/Application" / name;
        for (const char* folder : {"Documents", "Library/Preferences", "tmp"}) {
            fs::create_directories(container / folder);
            std::ofstream(container / folder / "file") << "x";
        }
        std::ofstream(container / "kept") << "x";
        return container;
    }
    // The iterator does not walk into linked folders by default, so files that a link leads to are
    // not counted.
    std::size_t filesUnder(const fs::path& folder) const {
        std::size_t count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            count += entry.is_regular_file();
        return count;
    }

    // The members are built in this order and m_apps uses the ones above it, so it has to stay
    // last.
    testing::TemporaryFolder m_folder;
    ManualExecutor m_main;
    test::FakeSimctl m_simctl;
    // Read through a lambda at each use, so a test disconnects the simulator just by resetting it.
    std::optional<std::string> m_connected = "U1";
    Published<std::optional<std::string>> m_foreground;
    Published<std::optional<AppLanguage>> m_language;
    SimulatorAppControl m_apps{m_simctl, [this] { return m_connected; }, m_foreground, m_language,
                               SimulatorAppControl::Places{m_folder / "tmp", m_folder / "Devices"}};
};

TEST_F(SimulatorApps, FindsTheAppInFrontOrTheFirstOne) {
    test::finish(m_main, m_apps.refreshApps());
    // Three apps are listed but two are kept: the system app is left out.
    ASSERT_EQ(m_apps.simulatorApps.get().size(), 2u);
    test::finish(m_main, m_apps.refreshForegroundApp());  // nothing detectable: the first app
    EXPECT_EQ(m_foreground.get(), "app.demo.maps");
    EXPECT_EQ(m_language.get(), (AppLanguage{"", "System"}));
    // The identifier stands between "UIKitApplication:" and the bracket, so this line yields
    // app.demo.notes.
    m_simctl.answers["simctl spawn U1 launchctl list"] = "812\t0\tUIKitApplication:app.demo.notes[a1]\n";
    test::finish(m_main, m_apps.refreshForegroundApp());
    EXPECT_EQ(m_foreground.get(), "app.demo.notes");
    EXPECT_EQ(m_apps.currentApp()->executable, "NotesApp");
}

TEST_F(SimulatorApps, LanguagesApplyAtEachLaunchUntilRestored) {
    test::finish(m_main, m_apps.refreshApps());
    m_apps.selectApp("app.demo.notes");
    test::finish(m_main, m_apps.setAppLanguage(AppLanguage{"pt-BR", "Português"}, "app.demo.notes"));
    EXPECT_EQ(m_language.get()->tag, "pt-BR");
    // An empty tag means the system's language, so Maps is launched without language arguments.
    test::finish(m_main, m_apps.setAppLanguage(AppLanguage{"", "System"}, "app.demo.maps"));
    test::finish(m_main, m_apps.restoreAppLanguages());
    test::finish(m_main, m_apps.launchApp("app.demo.notes"));
    // The fourth line comes from the restore, which starts only Notes again, since Maps had no
    // language of its own. The fifth is the plain launch, which shows that pt-BR is forgotten by
    // then.
    EXPECT_EQ(m_simctl.lines(),
              (std::vector<std::string>{
                  "simctl listapps U1",
                  "simctl launch --terminate-running-process U1 app.demo.notes -AppleLanguages (pt-BR) -AppleLocale pt_BR",
                  "simctl launch --terminate-running-process U1 app.demo.maps",
                  "simctl launch --terminate-running-process U1 app.demo.notes",
                  "simctl launch --terminate-running-process U1 app.demo.notes"}));
    EXPECT_EQ(m_language.get(), (AppLanguage{"", "System"}));
}

TEST_F(SimulatorApps, ClearsOnlyTheAppsOwnFolders) {
    const fs::path container = makeContainer("A1");
    // simctl ends its answer with a line break, which has to go before the text can be used as a
    // path.
    m_simctl.answers["simctl get_app_container U1 app.demo.notes data"] = container.string() + "\n";
    test::finish(m_main, m_apps.clearAppData("app.demo.notes"));
    EXPECT_EQ(filesUnder(container), 1u);  // "kept" beside the three folders
    // Folders are emptied and not removed: the file in Library/Preferences is gone, but Library
    // itself stays.
    EXPECT_TRUE(fs::is_directory(container / "Library"));
    // The app is stopped before its files are deleted, so it cannot write to them meanwhile, and
    // it is started again at the end.
    EXPECT_EQ(m_simctl.lines(), (std::vector<std::string>{
                                    "simctl terminate U1 app.demo.notes",
                                    "simctl get_app_container U1 app.demo.notes data",
                                    "simctl spawn U1 defaults delete app.demo.notes",
                                    "simctl launch --terminate-running-process U1 app.demo.notes"}));
}

TEST_F(SimulatorApps, AHostileContainerAnswerDeletesNothing) {
    const fs::path inside = makeContainer("A1");
    const fs::path outside = m_folder / "home";
    for (const char* folder : {"Documents", "Library", "tmp"}) {
        fs::create_directories(outside / folder);
        std::ofstream(outside / folder / "precious") << "x";
    }
    // By its text this path lies among the containers, but it leads outside, so comparing path
    // prefixes alone would let it through.
    fs::create_directory_symlink(outside, dataFolder() / "Containers/Data/Application/link");
    // A real container whose Documents folder is a link out.
    const fs::path sneaky = dataFolder() / "Containers/Data/Application/B2";
    fs::create_directories(sneaky);
    fs::create_directory_symlink(outside / "Documents", sneaky / "Documents");
    const std::string answers[] = {
        "/",
        "/\n",
        outside.string(),
        (dataFolder() / "Containers/Data/Application/link").string(),
        (dataFolder() / "Containers/Data/Application/A1/../../../../../../home").string(),
        dataFolder().string(),
        "relative/path",
        "",
    };
    for (const std::string& answer : answers) {
        m_simctl.answers["simctl get_app_container U1 app.demo.notes data"] = answer;
        test::finish(m_main, m_apps.clearAppData("app.demo.notes"));
    }
    // Here the container itself is a real one and passes; only the link inside it must not be
    // followed.
    m_simctl.answers["simctl get_app_container U1 app.demo.notes data"] = sneaky.string();
    test::finish(m_main, m_apps.clearAppData("app.demo.notes"));
    // All the "precious" files are still there, and the four files of container A1 too, although
    // one answer starts with A1's own path.
    EXPECT_EQ(filesUnder(outside), 3u);
    EXPECT_EQ(filesUnder(inside), 4u);
    EXPECT_TRUE(fs::is_symlink(sneaky / "Documents"));
}

TEST_F(SimulatorApps, PushesThroughAPrivateFileThatIsRemoved) {
    m_apps.selectApp("app.demo.notes");
    std::optional<std::string> payload;
    fs::perms permissions{};
    // The payload file exists only while simctl runs, so it is read here, inside the run, and
    // checked later. Other commands pass through the same hook and are ignored.
    m_simctl.onRun = [&](const SimctlArguments& arguments) {
        if (arguments.at(1) != "push")
            return;
        const fs::path file = arguments.at(4);
        EXPECT_EQ(file.parent_path(), m_folder / "tmp");
        EXPECT_TRUE(file.filename().string().starts_with("mirovan-push-"));
        permissions = fs::status(file).permissions();
        std::ifstream in(file);
        payload = std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The fake has no answer for push yet, which counts as a failure. The file must be removed in
    // this case as well.
    EXPECT_FALSE(test::finish(m_main, m_apps.sendPush("", "Ready")));  // simctl failed
    ASSERT_TRUE(payload);
    EXPECT_EQ(*payload, R"({"aps":{"alert":{"body":"Ready","title":""},"sound":"default"}})");
    EXPECT_EQ(permissions, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::is_empty(m_folder / "tmp"));
    // Commands without an answer of their own now succeed with empty output.
    m_simctl.otherwise = "";
    EXPECT_TRUE(test::finish(m_main, m_apps.sendPush("a/b", "Ready")));
    // The slash arrives escaped as \/, which JSON reads as a plain slash, so the title is still
    // a/b.
    EXPECT_EQ(*payload, R"({"aps":{"alert":{"body":"Ready","title":"a\/b"},"sound":"default"}})");
    EXPECT_TRUE(fs::is_empty(m_folder / "tmp"));
}

TEST_F(SimulatorApps, NoPushWithoutAnAppOrASimulator) {
    EXPECT_FALSE(test::finish(m_main, m_apps.sendPush("Hi", "There")));
    m_apps.selectApp("app.demo.notes");
    m_connected.reset();
    EXPECT_FALSE(test::finish(m_main, m_apps.sendPush("Hi", "There")));
    // Both refusals, without an app and without a simulator, come before any command is run or any
    // file is written.
    EXPECT_TRUE(m_simctl.ran.empty());
    EXPECT_TRUE(fs::is_empty(m_folder / "tmp"));
}

TEST_F(SimulatorApps, InstallSaysWhatHappened) {
    m_simctl.answers["simctl install U1 /builds/Demo.app"] = "";
    EXPECT_EQ(test::finish(m_main, m_apps.installApp("/builds/Demo.app")), "Installed Demo.app.");
    // The test never refreshed the list itself: a successful install reads it again.
    EXPECT_EQ(m_apps.simulatorApps.get().size(), 2u);
    // There is no answer for Other.app, so its install fails, and the message names the file
    // without its folder.
    EXPECT_EQ(test::finish(m_main, m_apps.installApp("/builds/Other.app")),
              "Couldn't install Other.app. Build it for the simulator.");
    m_connected.reset();
    EXPECT_EQ(test::finish(m_main, m_apps.installApp("/builds/Demo.app")), "Connect a simulator first.");
}

}  // namespace
}  // namespace mirovan
