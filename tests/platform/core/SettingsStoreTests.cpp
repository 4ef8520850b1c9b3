/*
 * Checks how a settings store answers typed reads, using the in-memory store. Each read names a
 * key and a fallback, and the fallback comes back when the key is absent or holds a type that
 * doesn't fit.
 */
#include <gtest/gtest.h>

#include "platform/core/InMemorySettingsStore.h"

namespace mirovan {
namespace {

TEST(SettingsStore, TypedReadsFallBackForAbsentKeysAndOtherTypes) {
    InMemorySettingsStore store({
        {"flag", true},
        {"count", int64_t{3}},
        {"scale", 2.5},
        {"capture.mode", std::string("window")},
    });

    // The fallbacks in these four reads differ from the stored values, so a match proves that the
    // store was read.
    EXPECT_TRUE(store.boolValue("flag", false));
    EXPECT_EQ(store.integerValue("count", -1), 3);
    EXPECT_EQ(store.doubleValue("scale", -1), 2.5);
    EXPECT_EQ(store.stringValue("capture.mode", "x"), "window");

    // An integer is also a double; nothing else converts.
    EXPECT_EQ(store.doubleValue("count", -1), 3.0);
    // 2.5 is not cut down to 2, nor is the flag below read as 1: both give the fallback.
    EXPECT_EQ(store.integerValue("scale", -1), -1);
    EXPECT_EQ(store.integerValue("flag", -1), -1);
    EXPECT_TRUE(store.boolValue("count", true));
    EXPECT_FALSE(store.boolValue("capture.mode", false));
    EXPECT_EQ(store.stringValue("count", "fallback"), "fallback");
    EXPECT_EQ(store.doubleValue("capture.mode", 7), 7);

    // Absent keys, including a prefix of a dotted key.
    EXPECT_TRUE(store.boolValue("missing", true));
    EXPECT_EQ(store.stringValue("capture"), "");
    EXPECT_FALSE(store.contains("capture"));
    EXPECT_TRUE(store.contains("capture.mode"));
}

TEST(SettingsStore, SetReplacesTheTypeAndRemoveForgets) {
    InMemorySettingsStore store;
    store.setInteger("editor.laneOrder", 4);
    store.setString("editor.laneOrder", "zoom,mask");
    // A key holds one value of one type. Writing the string displaced the integer 4, so the
    // integer read gives its fallback 0.
    EXPECT_EQ(store.integerValue("editor.laneOrder", 0), 0);
    EXPECT_EQ(store.stringValue("editor.laneOrder"), "zoom,mask");

    store.remove("editor.laneOrder");
    // Removing a key that was not set is allowed and does nothing.
    store.remove("never.set");
    EXPECT_FALSE(store.contains("editor.laneOrder"));
    EXPECT_EQ(store.stringValue("editor.laneOrder", "default"), "default");
}

}  // namespace
}  // namespace mirovan
