/*
 * Checks how the settings store keeps typed values in a JSON file and what it does when that file
 * is damaged, unreadable or cannot be written. Most tests prepare the path first and then
 * construct the store, because loading shows in what a new instance contains. Damaged content is
 * moved to a ".corrupt" neighbour, while things that cannot be read as a file stay in place. In
 * both cases construction succeeds and the store starts without the setting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <nlohmann/json.hpp>

#include "platform/TemporaryFolder.h"
#include "platform/qt/FileSettingsStore.h"

namespace mirovan {
namespace {

using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

TEST(FileSettingsStore, ValuesKeepTheirTypesAcrossAReload) {
    TemporaryFolder folder;
    const auto file = folder / "config" / "settings.json";  // folder made on first write
    {
        // The inner scope ends this store before the file is loaded again, so the values below can
        // only come from disk.
        FileSettingsStore store(file);
        store.setBool("analytics.enabled", false);
        store.setInteger("count", -42);
        store.setInteger("big", int64_t{1} << 62);
        store.setDouble("whole", 3.0);
        store.setDouble("scale", 0.1);
        store.setString("appearance.v1", R"({"wallpaper":"dunes"})");
        store.setString("gone", "soon");
        store.remove("gone");
    }
    FileSettingsStore reloaded(file);
    EXPECT_EQ(reloaded.value("analytics.enabled"), SettingValue(false));
    EXPECT_EQ(reloaded.value("count"), SettingValue(int64_t{-42}));
    EXPECT_EQ(reloaded.value("big"), SettingValue(int64_t{1} << 62));
    EXPECT_EQ(reloaded.value("whole"), SettingValue(3.0));  // not the integer 3
    EXPECT_EQ(reloaded.value("scale"), SettingValue(0.1));
    // Text that happens to be JSON must come back as the same string, not as a parsed object.
    EXPECT_EQ(reloaded.stringValue("appearance.v1"), R"({"wallpaper":"dunes"})");
    EXPECT_FALSE(reloaded.contains("gone"));

    // Dotted keys are stored verbatim, not as nested objects.
    auto document = nlohmann::json::parse(readFile(file));
    EXPECT_TRUE(document.contains("analytics.enabled"));
    EXPECT_FALSE(document.contains("analytics"));
}

TEST(FileSettingsStore, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    // The first two texts do not parse: one is empty, one is cut off. The other three are valid
    // JSON, but their top level is not an object, which counts as damage too.
    for (const std::string text : {"", "{\"capture.mode\": ", "[1, 2]", "null", "\"text\""}) {
        SCOPED_TRACE(text);
        TemporaryFolder folder;
        const auto file = folder / "settings.json";
        writeFile(file, text);

        FileSettingsStore store(file);
        EXPECT_FALSE(store.contains("capture.mode"));
        EXPECT_EQ(readFile(folder / "settings.json.corrupt"), text);

        store.setString("capture.mode", "window");
        // The first store is still alive, so the value must reach the file without waiting for its
        // destructor.
        EXPECT_EQ(FileSettingsStore(file).stringValue("capture.mode"), "window");
    }
}

TEST(FileSettingsStore, AFileThatCannotBeReadStaysWhereItIsAndNothingWaitsOnIt) {
    // The functions return void because ASSERT_EQ leaves its function with a plain return.
    const std::vector<std::pair<const char*, std::function<void(const std::filesystem::path&)>>> cases = {
        {"a folder", [](const auto& file) { std::filesystem::create_directory(file); }},
        // A pipe would block the program's start for ever.
        {"a pipe", [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a link to a device", [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); }},
        {"a file far larger than settings are",
         [](const auto& file) {
             writeFile(file, "{}");
             ASSERT_EQ(::truncate(file.c_str(), off_t{1} << 30), 0);
         }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        TemporaryFolder folder;
        const auto file = folder / "settings.json";
        make(file);
        // symlink_status does not follow links, so the device case records a link here and would
        // notice if it were replaced.
        const auto before = std::filesystem::symlink_status(file).type();

        FileSettingsStore store(file);
        EXPECT_FALSE(store.contains("capture.mode"));
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), before);
        EXPECT_FALSE(std::filesystem::exists(folder / "settings.json.corrupt"));
    }
}

TEST(FileSettingsStore, ALinkToTheFileIsFollowed) {
    TemporaryFolder folder;
    writeFile(folder / "dotfiles-settings.json", R"({"capture.mode": "window"})");
    // A link to an ordinary file is accepted here, whereas the secret store refuses one.
    std::filesystem::create_symlink(folder / "dotfiles-settings.json", folder / "settings.json");
    EXPECT_EQ(FileSettingsStore(folder / "settings.json").stringValue("capture.mode"), "window");
}

TEST(FileSettingsStore, MembersOfOtherShapesAreSkippedAndTheRestKept) {
    TemporaryFolder folder;
    const auto file = folder / "settings.json";
    writeFile(file, R"({"list": [1], "nested": {"a": 1}, "nothing": null, "huge": 18446744073709551615,
                        "showsFrameRate": true})");
    FileSettingsStore store(file);
    EXPECT_FALSE(store.contains("list"));
    EXPECT_FALSE(store.contains("nested"));
    EXPECT_FALSE(store.contains("nothing"));
    // The value is 2^64 - 1, above the int64_t maximum of 9223372036854775807. As a double it
    // rounds to 2^64, and so does the literal, so the two compare equal.
    EXPECT_EQ(store.doubleValue("huge", 0), 18446744073709551615.0);  // too large for an integer
    EXPECT_TRUE(store.boolValue("showsFrameRate", false));
}

TEST(FileSettingsStore, AFailedWriteKeepsTheValueForThisRun) {
    TemporaryFolder folder;
    // A regular file stands where the parent folder should be, so creating the folder fails even
    // for root, which a permission bit would not ensure.
    writeFile(folder / "blocker", "a file where the settings folder should be");
    FileSettingsStore store(folder / "blocker" / "settings.json");
    EXPECT_NO_THROW(store.setInteger("count", 5));
    EXPECT_EQ(store.integerValue("count", 0), 5);
}

TEST(FileSettingsStore, NonFiniteNumbersLastForThisRunOnly) {
    TemporaryFolder folder;
    const auto file = folder / "settings.json";
    FileSettingsStore store(file);
    store.setDouble("ratio", std::nan(""));
    // Written after the NaN to show that a value JSON has no number for does not stop later
    // settings from being saved.
    store.setDouble("kept", 1.5);
    // NaN never equals itself, so isnan is needed; a lost value would give the default 0 and fail.
    EXPECT_TRUE(std::isnan(store.doubleValue("ratio", 0)));

    FileSettingsStore reloaded(file);
    EXPECT_FALSE(reloaded.contains("ratio"));
    EXPECT_EQ(reloaded.doubleValue("kept", 0), 1.5);
}

}  // namespace
}  // namespace mirovan
