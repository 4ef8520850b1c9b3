// A movie's index is held to what its file can back before FFmpeg sizes tables from it.
#include "media/project/MovieIndexCheck.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "media/MediaTestSupport.h"
#include "media/project/MediaError.h"
#include "media/project/MediaInput.h"
#include "media/project/UnreadableMovies.h"
#include "platform/core/RegularFile.h"

namespace mirovan {
namespace {

class MovieIndexCheckTest : public ::testing::Test {
protected:
    MovieIndexCheckTest() {
        test::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=64x64:rate=10:duration=3", "-c:v", "libx264", "-pix_fmt",
                      "yuv420p", "-g", "10", (folder.path() / "plain.mov").string()});
        test::ffmpeg({"-i", (folder.path() / "plain.mov").string(), "-c", "copy", "-movflags",
                      "+empty_moov+default_base_moof+frag_keyframe", (folder.path() / "fragmented.mov").string()});
    }
    // A copy of `source` whose first `table` box states `count` entries.
    std::string withCount(const std::string& source, const std::string& table, uint32_t count) {
        std::string bytes = test::fileBytes(folder.path() / source);
        const std::size_t at = bytes.find(table);
        EXPECT_NE(at, std::string::npos) << table;
        // The type, then the version and flags, then the count; stsz has a sample size first.
        const std::size_t field = at + 8 + (table == "stsz" ? 4 : 0);
        for (int i = 0; i < 4; ++i)
            bytes[field + i] = static_cast<char>(count >> (24 - 8 * i));
        const std::string name = table + "-" + source;
        std::ofstream(folder.path() / name, std::ios::binary) << bytes;
        return name;
    }
    ConfinedPath movie(const std::string& name) const { return ConfinedPath(folder.path(), name); }

    test::TemporaryFolder folder;
};

TEST_F(MovieIndexCheckTest, MoviesAsWrittenOpenAndOneCutOffMidFragmentToo) {
    const std::string cut = "cut.mov";
    std::filesystem::copy_file(folder.path() / "fragmented.mov", folder.path() / cut);
    std::filesystem::resize_file(folder.path() / cut, std::filesystem::file_size(folder.path() / cut) * 2 / 3);
    for (const std::string name : {"plain.mov", "fragmented.mov", "cut.mov"}) {
        EXPECT_NO_THROW(MediaInput{movie(name)}) << name;
    }
}

TEST_F(MovieIndexCheckTest, ATableClaimingMoreThanItsBoxHoldsIsRefusedBeforeFFmpegReadsIt) {
    struct Case {
        const char* source;
        const char* table;
        uint32_t count;
        const char* reason;
        // FFmpeg still reads a movie whose first box is no box it knows, by the boxes after it.
        bool firstBoxRenamed = false;
    };
    const Case cases[] = {
        // Eighty million samples in a few bytes: FFmpeg would ask for 2 GB at once.
        {"fragmented.mov", "trun", 0x05000000, "its trun table states 83886080 entries in "},
        {"plain.mov", "stco", 0x10000000, "its stco table states 268435456 entries in "},
        {"plain.mov", "stsz", 0x10000000, "its stsz table states 268435456 entries in "},
        {"plain.mov", "stts", 0x01000000, "its stts table states 16777216 entries in "},
        {"fragmented.mov", "trun", 0x05000000, "its trun table states 83886080 entries in ", true},
    };
    for (const Case& c : cases) {
        const std::string name = withCount(c.source, c.table, c.count);
        if (c.firstBoxRenamed) {
            std::string bytes = test::fileBytes(folder.path() / name);
            ASSERT_EQ(bytes.substr(4, 4), "ftyp");
            bytes[7] = 'q';
            std::ofstream(folder.path() / name, std::ios::binary) << bytes;
        }
        try {
            MediaInput input(movie(name));
            ADD_FAILURE() << name << (c.firstBoxRenamed ? ", its first box renamed," : "") << " was opened";
        } catch (const MediaError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST_F(MovieIndexCheckTest, MoreSamplesThanTheFileHasBytesAreRefused) {
    // One size for every sample leaves the count alone to say how many there are.
    std::string bytes = test::fileBytes(folder.path() / "plain.mov");
    const std::size_t at = bytes.find("stsz");
    ASSERT_NE(at, std::string::npos);
    const std::string sizes("\x00\x00\x00\x01\x10\x00\x00\x00", 8);
    bytes.replace(at + 8, sizes.size(), sizes);
    std::ofstream(folder.path() / "constant.mov", std::ios::binary) << bytes;
    const UniqueFd fd = openRegularFile(movie("constant.mov"));
    const auto overclaim = movieIndexOverclaim(fd.get(), std::filesystem::file_size(folder.path() / "constant.mov"));
    ASSERT_TRUE(overclaim);
    EXPECT_TRUE(overclaim->starts_with("its index lists 268435456 samples in a file of ")) << *overclaim;
}

}  // namespace
}  // namespace mirovan
