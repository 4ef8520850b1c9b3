/*
 * Asks for demo states on a fake phone and checks, from the recorded shell lines and the phone's
 * stored settings, which of them were touched. The demo preparation has to run first, since it is
 * what gives the control its phone; a request made before that is dropped. A mark, the count of
 * lines so far, separates the lines of one request from the earlier ones.
 */
#include <gtest/gtest.h>

#include "device/viewer/PhoneStatesControl.h"
#include "fakes/ConnectedFakePhone.h"

namespace mirovan {
namespace {

using testing::ConnectedFakePhone;

// Skips the first `from` lines, so `from` must not be larger than the number recorded so far.
bool ranLineContaining(ConnectedFakePhone& fake, size_t from, std::string_view piece) {
    const auto lines = fake.device.shellCommands();
    return std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(),
                       [piece](const std::string& line) { return line.find(piece) != std::string::npos; });
}

TEST(PhoneStatesControl, ChangesOnlyTheFieldsThatDifferAndPutsBackThePhonesOwnValues) {
    ConnectedFakePhone fake;
    PhoneDemoPreparation demo(fake.main, fake.workers, fake.settings);
    PhoneStatesControl control(demo);

    fake.await(control.setPhoneStates({.battery = PhoneBattery::low}));  // no phone: nothing at all
    EXPECT_EQ(control.phoneStates().get(), PhoneStates{});
    EXPECT_TRUE(fake.device.shellCommands().empty());

    fake.await(demo.prepare({fake.adb.client(), fake.device.serial()}));
    // Taken after prepare, so the comparison at the end covers what the state requests did and not
    // what the preparation itself changed.
    const auto before = fake.phone.state();
    size_t mark = fake.device.shellCommands().size();
    fake.await(control.setPhoneStates({.battery = PhoneBattery::low}));
    EXPECT_TRUE(ranLineContaining(fake, mark, "dumpsys battery set level 15"));
    EXPECT_FALSE(ranLineContaining(fake, mark, "low_power"));
    EXPECT_FALSE(ranLineContaining(fake, mark, "svc"));
    EXPECT_TRUE(demo.isGuardArmed());

    mark = fake.device.shellCommands().size();
    fake.await(control.setPhoneStates({.battery = PhoneBattery::low}));  // shown already: not even re-armed
    EXPECT_EQ(fake.device.shellCommands().size(), mark);

    // Over adb on host and port, turning Wi-Fi off would cut the phone off: it stays on.
    const PhoneStates demoStates{PhoneBattery::charging, true, false, false};
    fake.await(control.setPhoneStates(demoStates));
    EXPECT_EQ(control.phoneStates().get(), demoStates);
    EXPECT_EQ(fake.phone.state().at("settings/global/low_power"), "1");
    EXPECT_EQ(fake.phone.state().at("settings/global/mobile_data"), "0");
    EXPECT_EQ(fake.phone.state().at("settings/global/wifi_on"), "1");

    mark = fake.device.shellCommands().size();
    // An empty request asks for the phone's real values again: the battery is reset by its own
    // command, the settings by writing the old values back.
    fake.await(control.setPhoneStates({}));
    EXPECT_TRUE(ranLineContaining(fake, mark, "dumpsys battery reset"));
    EXPECT_EQ(fake.phone.state(), before);

    control.reset();
    EXPECT_EQ(control.phoneStates().get(), PhoneStates{});
    fake.await(demo.restore());
}

}  // namespace
}  // namespace mirovan
