/*
 * Tests how the bridge finds iOS simulators, using a temporary folder in place of the Xcode
 * installation and a fake device set in place of Apple's frameworks. A lookup takes the developer
 * folder from a stub xcode-select, checks the version in Info.plist, loads the device set and
 * filters its devices. The tests change one of these inputs at a time, often between two calls on
 * the same bridge, to show what is read again and what is kept. Tasks are run to their end on a
 * manual executor with one worker thread.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "device/apple/AppleTestSupport.h"
#include "device/apple/CoreSimulatorBridge.h"
#include "device/apple/FakeAppleDevices.h"
#include "device/apple/SimulatorError.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {
namespace {

TEST(CoreSimulatorBridge, VersionsCompareByNumber) {
    // The lowest supported version is 1155.4. Parts compare as numbers, so 1155.10 is newer than
    // 1155.4, although it sorts before it as text.
    const std::pair<const char*, bool> cases[] = {
        {"1155.4", true}, {"1155.10", true}, {"1156", true}, {"2000.1.2", true},
        {"1155.3", false}, {"1154.99", false}, {"", false},
    };
    for (const auto& [version, supported] : cases)
        EXPECT_EQ(CoreSimulatorBridge::isSupportedVersion(version), supported) << version;
}

class Bridge : public ::testing::Test {
protected:
    // The members are built before this body runs, so the bridge receives paths whose files are
    // first written here.
    Bridge() {
        std::filesystem::create_directories(m_folder / "Xcode.app/Contents/Developer");
        writeInfo("1155.10");
        answerDeveloper((m_folder / "Xcode.app/Contents/Developer").string());
        m_frameworks.set = std::make_shared<test::FakeDeviceSet>();
        // Makes the list present but empty. Without it the list would be nullopt, and add would
        // dereference nothing.
        m_frameworks.set->list.emplace();
    }

    // Opening the file truncates it, so a test can call this again to change the version.
    void writeInfo(const std::string& version) {
        std::ofstream(m_folder / "Info.plist") << "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>"
                                               << "<key>CFBundleVersion</key><string>" << version
                                               << "</string></dict></plist>\n";
    }
    // Writes a small shell script that prints the answer. The temporary stream closes at the end
    // of its statement, so the script is complete before it can be run, and the mode makes it
    // executable. The answer sits in single quotes and must not contain one.
    void answerDeveloper(const std::string& answer) {
        const auto path = m_folder / "xcode-select";
        std::ofstream(path) << "#!/bin/sh\necho '" << answer << "'\n";
        ::chmod(path.c_str(), 0700);
    }
    CoreSimulatorBridge::Places places() const {
        return {m_folder / "xcode-select", m_folder / "Info.plist", "/fallback/Contents/Developer"};
    }
    void add(std::shared_ptr<SimulatorDeviceObject> object) { m_frameworks.set->list->push_back(std::move(object)); }

    testing::TemporaryFolder m_folder;
    ManualExecutor m_main;
    ThreadPool m_workers{1};
    test::FakeFrameworks m_frameworks;
    // Its initializer uses the folder, the workers and the frameworks, so it must stay declared
    // after them.
    CoreSimulatorBridge m_bridge{m_workers, m_frameworks, places()};
};

TEST_F(Bridge, ListsOnlyIPhonesBootedFirstThenNewest) {
    // Of these six, two remain. This one drops out for its lower-case identifier, the iPad and the
    // watch for their type, and the last for an identifier that is no UUID.
    add(test::fakeSimulator("8e2f3c4d-0000-4000-8000-000000000001", "iPhone 15", "iPhone-15", "iOS-17-5", "Shutdown"));
    add(test::fakeSimulator("8E2F3C4D-0000-4000-8000-000000000002", "iPhone 16", "iPhone-16", "iOS-18-2", "Shutdown"));
    add(test::fakeSimulator("8E2F3C4D-0000-4000-8000-000000000003", "iPhone SE", "iPhone-SE-3rd-generation",
                            "iOS-17-0", "Booted"));
    add(test::fakeSimulator("8E2F3C4D-0000-4000-8000-000000000004", "iPad Air", "iPad-Air-5th-generation", "iOS-18-2",
                            "Booted"));
    add(test::fakeSimulator("8E2F3C4D-0000-4000-8000-000000000005", "Watch", "Apple-Watch-Series-9-45mm",
                            "watchOS-11-0", "Booted"));
    add(test::fakeSimulator("not-a-uuid", "iPhone Broken", "iPhone-16", "iOS-18-2", "Booted"));
    const std::vector<SimulatorDevice> devices = test::finish(m_main, m_bridge.devices());
    ASSERT_EQ(devices.size(), 2u);
    // iPhone SE comes first because it is booted, although iPhone 16 has the newer runtime. The
    // identifier's ending iOS-17-0 becomes both the text "iOS 17.0" and the pair 17, 0.
    EXPECT_EQ(devices[0], (SimulatorDevice{"8E2F3C4D-0000-4000-8000-000000000003", "iPhone SE", "iOS 17.0", {17, 0},
                                           true}));
    EXPECT_EQ(devices[1].name, "iPhone 16");
    EXPECT_EQ(devices[1].runtime, "iOS 18.2");
    EXPECT_EQ(m_frameworks.loadedFor, (std::vector<std::filesystem::path>{m_folder / "Xcode.app/Contents/Developer"}));
}

TEST_F(Bridge, FindsABootedDeviceByItsExactIdentifier) {
    add(test::fakeSimulator("8E2F3C4D-0000-4000-8000-00000000000A", "iPhone 16", "iPhone-16", "iOS-18-2", "Booted"));
    add(test::fakeSimulator("8E2F3C4D-0000-4000-8000-00000000000B", "iPhone 15", "iPhone-15", "iOS-18-2", "Shutdown"));
    const auto found = test::finish(m_main, m_bridge.device("8E2F3C4D-0000-4000-8000-00000000000A"));
    // Compares pointers: the bridge must return the very object from the set.
    EXPECT_EQ(found, m_frameworks.set->list->at(0));
    // Returns the error kind of a failed lookup; a lookup that succeeds throws logic_error and so
    // fails the test.
    const auto kindOf = [&](const std::string& udid) {
        try {
            test::finish(m_main, m_bridge.device(udid));
        } catch (const SimulatorError& error) {
            return error.kind();
        }
        throw std::logic_error("found");
    };
    // A different letter case, a device that is shut down and an unknown identifier all give the
    // same kind.
    EXPECT_EQ(kindOf("8e2f3c4d-0000-4000-8000-00000000000a"), SimulatorError::Kind::notBooted);
    EXPECT_EQ(kindOf("8E2F3C4D-0000-4000-8000-00000000000B"), SimulatorError::Kind::notBooted);
    EXPECT_EQ(kindOf("8E2F3C4D-0000-4000-8000-00000000000C"), SimulatorError::Kind::notBooted);
}

TEST_F(Bridge, WithoutUsableToolsNothingIsListedUntilTheyAppear) {
    const std::string udid = "8E2F3C4D-0000-4000-8000-00000000000A";
    add(test::fakeSimulator(udid, "iPhone 16", "iPhone-16", "iOS-18-2", "Booted"));
    const auto set = m_frameworks.set;
    // With a null set the fake frameworks do not load, although they still report themselves as
    // available.
    m_frameworks.set = nullptr;
    EXPECT_TRUE(test::finish(m_main, m_bridge.devices()).empty());
    EXPECT_THROW(test::finish(m_main, m_bridge.device(udid)), SimulatorError);
    m_frameworks.set = set;  // installed while the program runs
    // The failed load was not remembered, so the next call tries again.
    EXPECT_EQ(test::finish(m_main, m_bridge.devices()).size(), 1u);
    m_frameworks.set = nullptr;  // a loaded set is kept
    EXPECT_EQ(test::finish(m_main, m_bridge.devices()).size(), 1u);
}

TEST_F(Bridge, AnOldOrMissingCoreSimulatorLoadsNothing) {
    writeInfo("1155.3");
    EXPECT_FALSE(m_bridge.isCoreSimulatorSupported());
    EXPECT_TRUE(test::finish(m_main, m_bridge.devices()).empty());
    std::filesystem::remove(m_folder / "Info.plist");
    EXPECT_FALSE(m_bridge.isCoreSimulatorSupported());
    // The fixture's set could have been loaded, so an empty record shows that the version is
    // checked before any load.
    EXPECT_TRUE(m_frameworks.loadedFor.empty());
}

TEST_F(Bridge, TheDeveloperFolderFallsBackToXcodesOwn) {
    EXPECT_EQ(test::finish(m_main, m_bridge.developerDirectory()), m_folder / "Xcode.app/Contents/Developer");
    // The answer is asked for again on every call, so each change takes effect on the same bridge.
    // The Command Line Tools folder, a folder that does not exist and a missing xcode-select all
    // lead to the fallback, which is returned even though it does not exist either.
    answerDeveloper("/Library/Developer/CommandLineTools");
    EXPECT_EQ(test::finish(m_main, m_bridge.developerDirectory()), "/fallback/Contents/Developer");
    answerDeveloper((m_folder / "Missing.app/Contents/Developer").string());
    EXPECT_EQ(test::finish(m_main, m_bridge.developerDirectory()), "/fallback/Contents/Developer");
    std::filesystem::remove(m_folder / "xcode-select");
    EXPECT_EQ(test::finish(m_main, m_bridge.developerDirectory()), "/fallback/Contents/Developer");
}

TEST(CoreSimulatorBridgeOnThisSystem, HasNoSimulators) {
    ManualExecutor main;
    ThreadPool workers{1};
    // Uses the real class for systems without the frameworks, and the bridge's default places.
    UnavailableSimulatorFrameworks frameworks;
    CoreSimulatorBridge bridge(workers, frameworks);
    EXPECT_TRUE(test::finish(main, bridge.devices()).empty());
    try {
        test::finish(main, bridge.device("8E2F3C4D-0000-4000-8000-00000000000A"));
        FAIL() << "a simulator was found";
    } catch (const SimulatorError& error) {
        EXPECT_STREQ(error.what(), "Install Xcode to use the iOS Simulator with Mirovan.");
    }
}

}  // namespace
}  // namespace mirovan
