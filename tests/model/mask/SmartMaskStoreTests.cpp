/*
 * Checks how the store finds, reads and caches mask frames kept in a bundle's "masks" folder. A
 * request names a file and a bundle and passes a callback giving the recording's frame count; the
 * answer, whether frames or a refusal, is kept until the file or the bundle is forgotten. Tests
 * change or delete files between requests to tell a cached answer from a fresh read.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "model/mask/SmartMaskStore.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/Lzfse.h"

namespace mirovan {
namespace {

namespace fs = std::filesystem;

// The smallest useful sample: one time and side × side = 4 pixels.
SmartMaskFrames oneFrame() {
    SmartMaskFrames frames;
    frames.times = {1.5};
    frames.side = 2;
    frames.pixels = {0, 255, 255, 0};
    return frames;
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be read right away.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Any recording: the frames files here are short.
uint64_t anyLength() { return 1000; }

struct Bundle {
    // Must come before `url`, which is built from it during initialization.
    testing::TemporaryFolder folder;
    fs::path url = folder / "Demo.mirovan";
    // writeFile creates no folders, so "masks" has to exist first.
    Bundle() { fs::create_directories(url / "masks"); }
    fs::path mask(const char* name) const { return url / "masks" / name; }
};

TEST(SmartMaskStore, DecodesEachFileOnceAndRemembersUnreadableOnes) {
    Bundle bundle;
    writeFile(bundle.mask("a.smartmask"), oneFrame().encodedData());
    SmartMaskStore store;
    const auto first = store.frames("a.smartmask", bundle.url, anyLength);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, oneFrame());
    fs::remove(bundle.mask("a.smartmask"));
    // Compares the returned pointers, not the contents; with the file gone, only the cache can
    // answer.
    EXPECT_EQ(store.frames("a.smartmask", bundle.url, anyLength), first);  // from the cache

    EXPECT_FALSE(store.frames("late.smartmask", bundle.url, anyLength));
    writeFile(bundle.mask("late.smartmask"), oneFrame().encodedData());
    EXPECT_FALSE(store.frames("late.smartmask", bundle.url, anyLength));  // still marked unreadable

    // Forgetting the bundle, named another way, reads again; other bundles stay cached.
    Bundle other;
    writeFile(other.mask("b.smartmask"), oneFrame().encodedData());
    ASSERT_TRUE(store.frames("b.smartmask", other.url, anyLength));
    // The path goes through a folder "x" that was never created and ends in a slash, so it matches
    // only after being normalized.
    store.forget(bundle.folder / "x" / ".." / "Demo.mirovan" / "");
    EXPECT_TRUE(store.frames("late.smartmask", bundle.url, anyLength));
    // This file was deleted earlier, so the refusal shows that its cached frames were dropped too.
    EXPECT_FALSE(store.frames("a.smartmask", bundle.url, anyLength));
    fs::remove(other.mask("b.smartmask"));
    // The other bundle's file is gone as well, so its frames can only come from the cache that was
    // left alone.
    EXPECT_TRUE(store.frames("b.smartmask", other.url, anyLength));
}

TEST(SmartMaskStore, ForgettingFilesDropsOnlyTheirDecodedFrames) {
    Bundle bundle;
    writeFile(bundle.mask("a.smartmask"), oneFrame().encodedData());
    writeFile(bundle.mask("b.smartmask"), oneFrame().encodedData());
    SmartMaskStore store;
    const auto a = store.frames("a.smartmask", bundle.url, anyLength);
    const auto b = store.frames("b.smartmask", bundle.url, anyLength);
    // A name that was never read may be in the list and changes nothing.
    store.forgetFiles({"b.smartmask", "never-read.smartmask"}, bundle.url);
    EXPECT_EQ(store.frames("a.smartmask", bundle.url, anyLength), a);
    const auto again = store.frames("b.smartmask", bundle.url, anyLength);
    ASSERT_TRUE(again);
    EXPECT_NE(again, b);  // decoded afresh
    EXPECT_EQ(*again, *b);
}

TEST(SmartMaskStore, ReadsOnlyPlainNamesOfRegularFilesInsideTheBundle) {
    Bundle bundle;
    writeFile(bundle.folder / "outside.smartmask", oneFrame().encodedData());
    fs::create_symlink(bundle.folder / "outside.smartmask", bundle.mask("link.smartmask"));
    fs::create_symlink("/dev/zero", bundle.mask("zero.smartmask"));
    // Opening a FIFO for plain reading waits until somebody writes to it, so the store has to
    // refuse it without blocking, or this test would hang.
    ASSERT_EQ(::mkfifo(bundle.mask("fifo.smartmask").c_str(), 0600), 0);
    std::vector<uint8_t> damaged = oneFrame().encodedData();
    // One missing byte is enough to make the file undecodable.
    damaged.pop_back();
    writeFile(bundle.mask("cut.smartmask"), damaged);

    for (const char* name : {"../outside.smartmask", "/dev/zero", "", "..", "link.smartmask", "zero.smartmask",
                             "fifo.smartmask", "cut.smartmask", "missing.smartmask"}) {
        // A new store for each name keeps remembered refusals out of the result. `frames` reports
        // failure with an empty result, `read` by throwing.
        EXPECT_FALSE(SmartMaskStore().frames(name, bundle.url, anyLength)) << name;
        EXPECT_ANY_THROW(SmartMaskStore::read(name, bundle.url, anyLength())) << name;
    }
    EXPECT_EQ(SmartMaskStore::fileURL("abc.smartmask", "/p/a.mirovan"), fs::path("/p/a.mirovan/masks/abc.smartmask"));
}

// A header may name any number of frames: no more are decoded than the recording has
// pictures, which is asked only when the file is read.
TEST(SmartMaskStore, RefusesMoreFramesThanTheRecordingHolds) {
    SmartMaskFrames many;
    many.side = 1;
    for (int i = 0; i < 300; ++i) {
        many.times.push_back(i / 100.0);
        many.pixels.push_back(255);
    }
    // The limit is inclusive: 300 frames are refused for 299 pictures and accepted for 300.
    for (const auto& [pictures, loads] : {std::pair{299, false}, std::pair{300, true}}) {
        Bundle bundle;
        writeFile(bundle.mask("many.smartmask"), many.encodedData());
        int asked = 0;
        SmartMaskStore store;
        // `pictures` is a structured binding, which C++17 lambdas cannot capture directly, so it
        // is copied under the same name.
        const auto limit = [&, pictures = pictures] {
            ++asked;
            return uint64_t(pictures);
        };
        EXPECT_EQ(store.frames("many.smartmask", bundle.url, limit) != nullptr, loads) << pictures;
        store.frames("many.smartmask", bundle.url, limit);
        // The second request repeats the first, so a count of 1 shows that both the loaded frames
        // and the refusal are remembered without asking again.
        EXPECT_EQ(asked, 1) << "decoded or refused once";
    }
}

TEST(SmartMaskStore, RefusesFilesLargerThanAnyFramesFile) {
    Bundle bundle;
    writeFile(bundle.mask("huge.smartmask"), {});
    // One byte past the limit, the smallest size that must be refused.
    fs::resize_file(bundle.mask("huge.smartmask"), SmartMaskStore::kLargestFile + 1);  // sparse: nothing written
    EXPECT_THROW(SmartMaskStore::read("huge.smartmask", bundle.url, anyLength()), std::runtime_error);
}

}  // namespace
}  // namespace mirovan
