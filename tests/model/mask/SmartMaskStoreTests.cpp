#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "model/mask/SmartMaskStore.h"
#include "model/project/recording/ProjectMeta.h"
#include "platform/core/JsonDocument.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/Lzfse.h"

namespace mirovan {
namespace {

namespace fs = std::filesystem;

SmartMaskFrames oneFrame() {
    SmartMaskFrames frames;
    frames.times = {1.5};
    frames.side = 2;
    frames.pixels = {0, 255, 255, 0};
    return frames;
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A bundle whose recording lasts `seconds`.
struct Bundle {
    testing::TemporaryFolder folder;
    fs::path url = folder / "Demo.mirovan";
    explicit Bundle(double seconds = 10) {
        fs::create_directories(url / "masks");
        ProjectMeta meta;
        meta.duration = seconds;
        std::ofstream(url / "meta.json") << writeJson(encodeJson(meta));
    }
    fs::path mask(const char* name) const { return url / "masks" / name; }
};

TEST(SmartMaskStore, DecodesEachFileOnceAndRemembersUnreadableOnes) {
    Bundle bundle;
    writeFile(bundle.mask("a.smartmask"), oneFrame().encodedData());
    SmartMaskStore store;
    const auto first = store.frames("a.smartmask", bundle.url);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, oneFrame());
    fs::remove(bundle.mask("a.smartmask"));
    EXPECT_EQ(store.frames("a.smartmask", bundle.url), first);  // from the cache

    EXPECT_FALSE(store.frames("late.smartmask", bundle.url));
    writeFile(bundle.mask("late.smartmask"), oneFrame().encodedData());
    EXPECT_FALSE(store.frames("late.smartmask", bundle.url));  // still marked unreadable

    // Forgetting the bundle, named another way, reads again; other bundles stay cached.
    Bundle other;
    writeFile(other.mask("b.smartmask"), oneFrame().encodedData());
    ASSERT_TRUE(store.frames("b.smartmask", other.url));
    store.forget(bundle.folder / "x" / ".." / "Demo.mirovan" / "");
    EXPECT_TRUE(store.frames("late.smartmask", bundle.url));
    EXPECT_FALSE(store.frames("a.smartmask", bundle.url));
    fs::remove(other.mask("b.smartmask"));
    EXPECT_TRUE(store.frames("b.smartmask", other.url));
}

TEST(SmartMaskStore, ForgettingFilesDropsOnlyTheirDecodedFrames) {
    Bundle bundle;
    writeFile(bundle.mask("a.smartmask"), oneFrame().encodedData());
    writeFile(bundle.mask("b.smartmask"), oneFrame().encodedData());
    SmartMaskStore store;
    const auto a = store.frames("a.smartmask", bundle.url);
    const auto b = store.frames("b.smartmask", bundle.url);
    store.forgetFiles({"b.smartmask", "never-read.smartmask"}, bundle.url);
    EXPECT_EQ(store.frames("a.smartmask", bundle.url), a);
    const auto again = store.frames("b.smartmask", bundle.url);
    ASSERT_TRUE(again);
    EXPECT_NE(again, b);  // decoded afresh
    EXPECT_EQ(*again, *b);
}

TEST(SmartMaskStore, ReadsOnlyPlainNamesOfRegularFilesInsideTheBundle) {
    Bundle bundle;
    writeFile(bundle.folder / "outside.smartmask", oneFrame().encodedData());
    fs::create_symlink(bundle.folder / "outside.smartmask", bundle.mask("link.smartmask"));
    fs::create_symlink("/dev/zero", bundle.mask("zero.smartmask"));
    ASSERT_EQ(::mkfifo(bundle.mask("fifo.smartmask").c_str(), 0600), 0);
    std::vector<uint8_t> damaged = oneFrame().encodedData();
    damaged.pop_back();
    writeFile(bundle.mask("cut.smartmask"), damaged);

    for (const char* name : {"../outside.smartmask", "/dev/zero", "", "..", "link.smartmask", "zero.smartmask",
                             "fifo.smartmask", "cut.smartmask", "missing.smartmask"}) {
        EXPECT_FALSE(SmartMaskStore().frames(name, bundle.url)) << name;
        EXPECT_ANY_THROW(SmartMaskStore::read(name, bundle.url)) << name;
    }
    EXPECT_EQ(SmartMaskStore::fileURL("abc.smartmask", "/p/a.mirovan"), fs::path("/p/a.mirovan/masks/abc.smartmask"));
}

// A header may name any number of frames: no more are decoded than the recording has
// pictures, at 120 a second.
TEST(SmartMaskStore, RefusesMoreFramesThanTheRecordingHolds) {
    SmartMaskFrames many;
    many.side = 1;
    for (int i = 0; i < 300; ++i) {
        many.times.push_back(i / 100.0);
        many.pixels.push_back(255);
    }
    for (const auto& [seconds, loads] : {std::pair{1.0, false}, std::pair{3.0, true}}) {
        Bundle bundle(seconds);
        writeFile(bundle.mask("many.smartmask"), many.encodedData());
        EXPECT_EQ(SmartMaskStore().frames("many.smartmask", bundle.url) != nullptr, loads) << seconds;
    }
    // Without its recording's metadata a mask follows nothing.
    Bundle bare;
    fs::remove(bare.url / "meta.json");
    writeFile(bare.mask("one.smartmask"), oneFrame().encodedData());
    EXPECT_FALSE(SmartMaskStore().frames("one.smartmask", bare.url));
}

TEST(SmartMaskStore, RefusesFilesLargerThanAnyFramesFile) {
    Bundle bundle;
    writeFile(bundle.mask("huge.smartmask"), {});
    fs::resize_file(bundle.mask("huge.smartmask"), SmartMaskStore::kLargestFile + 1);  // sparse: nothing written
    EXPECT_THROW(SmartMaskStore::read("huge.smartmask", bundle.url), std::runtime_error);
}

}  // namespace
}  // namespace mirovan
