#include <gtest/gtest.h>

#include "device/android/OriginalsStores.h"
#include "platform/core/InMemorySettingsStore.h"

namespace mirovan {
namespace {

TEST(OriginalsStores, OverrideEntriesKeepTheUnsetMarkerAndLeaveAnEmptyDictionary) {
    InMemorySettingsStore settings;
    DeviceOverrideStore store(settings, "127.0.0.1:5555");
    DeviceOverrideStore otherPhone(settings, "R58M");
    store.save("wifi", std::nullopt);
    store.save("battery", "real");
    EXPECT_TRUE(store.contains("wifi"));
    EXPECT_EQ(store.value("wifi"), std::nullopt);
    EXPECT_EQ(store.value("battery"), "real");
    EXPECT_TRUE(otherPhone.readAll().empty());

    store.forget("wifi");
    store.forget("battery");
    EXPECT_EQ(settings.stringValue("deviceOverrides.originals.127.0.0.1:5555"), "{}");
}

TEST(OriginalsStores, UnreadableValuesCountAsNothingSaved) {
    InMemorySettingsStore settings;
    settings.setString("deviceOverrides.originals.A", R"({"wifi":"0","battery":3})");
    settings.setString("animationScale.originals.A", "not json");
    settings.setInteger("displayOverride.originals.A", 7);
    EXPECT_TRUE(DeviceOverrideStore(settings, "A").readAll().empty());
    EXPECT_EQ(AnimationScaleOriginalsStore(settings, "A").read(), std::nullopt);
    EXPECT_EQ(DisplayOverrideOriginalsStore(settings, "A").read(), std::nullopt);

    AnimationScaleOriginalsStore scales(settings, "B");
    scales.write({});
    EXPECT_EQ(scales.read(), SavedValues{});  // an empty dictionary still means "saved"
    DisplayOverrideOriginalsStore display(settings, "B");
    display.write(DisplayOverride{PixelSize{1080, 2400}, std::nullopt});
    EXPECT_EQ(display.read(), (DisplayOverride{PixelSize{1080, 2400}, std::nullopt}));
    display.write(std::nullopt);
    EXPECT_FALSE(settings.contains("displayOverride.originals.B"));
}

}  // namespace
}  // namespace mirovan
