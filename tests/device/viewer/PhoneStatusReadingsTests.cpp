/*
 * Feeds short pieces of phone output to two parsers and checks that they give a value for the
 * words they know and nothing for other text.
 */
#include <gtest/gtest.h>

#include "device/viewer/PhoneStatusReadings.h"

using namespace mirovan;

namespace {

TEST(PhoneStatusReadings, WakefulnessIsTheWordAfterItsMarker) {
    EXPECT_EQ(parseWakefulness("  mWakefulness=Awake\n"), PhoneWakefulness::awake);
    EXPECT_EQ(parseWakefulness("mWakefulness=Dozing\r\n"), PhoneWakefulness::dozing);
    // The word ends at the space, and the longer marker mWakefulnessChanging after it does not
    // disturb the reading.
    EXPECT_EQ(parseWakefulness("mWakefulness=Asleep mWakefulnessChanging=false"), PhoneWakefulness::asleep);
    EXPECT_EQ(parseWakefulness("mWakefulness=Dreaming"), PhoneWakefulness::dreaming);
    // An unknown word gives no value instead of falling back to one of the four known states.
    EXPECT_FALSE(parseWakefulness("mWakefulness=Hibernating\n"));
    EXPECT_FALSE(parseWakefulness("mWakefulness=\n"));
    EXPECT_FALSE(parseWakefulness("Awake"));
    EXPECT_FALSE(parseWakefulness(""));
}

TEST(PhoneStatusReadings, NightModeNeedsOneOfItsPhrases) {
    EXPECT_EQ(parseNightMode("Night mode: yes\n"), DeviceAppearance::dark);
    EXPECT_EQ(parseNightMode("Night mode: no\n"), DeviceAppearance::light);
    EXPECT_FALSE(parseNightMode("Night mode: auto\n"));
    EXPECT_FALSE(parseNightMode(""));
}

}  // namespace
