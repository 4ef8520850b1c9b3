/*
 * Runs one refresh of the device discovery and checks the four sources it reads: adb, the USB
 * folder, the cabled iPhone and the simulators. The fixture owns the published values the
 * discovery writes to and answers the two Apple lookups with small coroutines that log their
 * calls. Each test sets the sources up, refreshes once on the main executor and then compares the
 * published values and the log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "device/viewer/DeviceDiscovery.h"
#include "device/viewer/DeviceViewerCoreFixture.h"
#include "fakes/FakeADBDevice.h"
#include "fakes/PrivateADBServer.h"
#include "platform/TemporaryFolder.h"

using namespace mirovan;
using namespace mirovan::testing;
using namespace mirovan::viewertest;

namespace {

// The discovery alone, over a private adb server (or none) and Apple lists the test
// answers, each list recorded as it is asked for.
struct DiscoveryFixture : CoreFixture {
    // Static, with the fixture as a parameter, so the coroutine frame holds its own reference. A
    // lambda coroutine would read its captures through the lambda object, which would then have to
    // outlive the task.
    static Task<std::optional<std::string>> cabledName(DiscoveryFixture& fixture) {
        fixture.asked.push_back("cabled");
        co_return fixture.cabledIPhone;
    }
    static Task<void> simulators(DiscoveryFixture& fixture) {
        fixture.asked.push_back("simulators");
        co_return;
    }
    // The two lookups capture this, so the fixture has to outlive the discovery made here; the
    // tests declare it first.
    DeviceDiscovery make(std::function<ADBClient()> resolveADB) {
        return DeviceDiscovery({.core = core,
                                .resolveADB = std::move(resolveADB),
                                .usbDevices = usb.path(),
                                .devices = devices,
                                .pluggedBrand = pluggedBrand,
                                .iPhoneName = iPhoneName,
                                .findCabledIPhoneName = [this] { return cabledName(*this); },
                                .refreshSimulators = [this] { return simulators(*this); }});
    }
    void refresh(DeviceDiscovery& discovery) {
        // The handle stays in scope until the task is done. A failed assertion here leaves only
        // this helper, and the calling test goes on.
        const TaskHandle task = spawn(main, discovery.refresh());
        ASSERT_TRUE(main.runUntil([&] { return task.isDone(); }));
    }

    TemporaryFolder usb;
    Published<std::vector<AndroidDevice>> devices;
    Published<std::optional<AndroidBrand>> pluggedBrand;
    Published<std::optional<std::string>> iPhoneName;
    std::optional<std::string> cabledIPhone = "Anna's iPhone";
    std::vector<std::string> asked;
};

TEST(DeviceDiscovery, ListsThePhonesTheBrandOnUSBTheCabledIPhoneAndTheSimulators) {
    DiscoveryFixture fixture;
    std::filesystem::create_directories(fixture.usb.path() / "1-1");
    // One folder per USB device with its vendor id in a text file; the line break after 18d1 must
    // not keep it from being matched to the brand.
    std::ofstream(fixture.usb.path() / "1-1/idVendor") << "18d1\n";
    PrivateADBServer server;
    FakeADBDevice phone;
    ASSERT_TRUE(server.connect(phone.serial()));
    DeviceDiscovery discovery = fixture.make([adb = server.client()] { return adb; });

    fixture.refresh(discovery);
    ASSERT_EQ(fixture.devices.get().size(), 1u);
    EXPECT_EQ(fixture.devices.get().front().serial, phone.serial());
    EXPECT_EQ(fixture.pluggedBrand.get(), AndroidBrand::pixel);
    EXPECT_EQ(fixture.iPhoneName.get(), "Anna's iPhone");
    // Each lookup ran once, the cable before the simulators.
    EXPECT_EQ(fixture.asked, (std::vector<std::string>{"cabled", "simulators"}));
}

TEST(DeviceDiscovery, AnADBThatCannotBeAskedKeepsThePreviousListAndTheRestIsStillRead) {
    DiscoveryFixture fixture;
    AndroidDevice known;
    known.serial = "KNOWN1";
    // All three published values start out filled, so a list that was kept can be told from one
    // that was cleared: the phones must stay, while the brand and the iPhone name must go.
    fixture.devices = std::vector<AndroidDevice>{known};
    fixture.pluggedBrand = AndroidBrand::pixel;
    fixture.cabledIPhone = std::nullopt;
    fixture.iPhoneName = "Gone iPhone";
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not convert to a function returning an ADBClient.
    DeviceDiscovery discovery =
        fixture.make([]() -> ADBClient { throw ADBClientError(ADBClientError::Kind::executableNotFound); });

    fixture.refresh(discovery);
    ASSERT_EQ(fixture.devices.get().size(), 1u);
    EXPECT_EQ(fixture.devices.get().front().serial, "KNOWN1");
    // Nothing on USB and no cabled iPhone now.
    EXPECT_EQ(fixture.pluggedBrand.get(), std::nullopt);
    EXPECT_EQ(fixture.iPhoneName.get(), std::nullopt);
    EXPECT_EQ(fixture.asked, (std::vector<std::string>{"cabled", "simulators"}));
}

}  // namespace
