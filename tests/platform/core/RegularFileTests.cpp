/*
 * Checks the reading of files that must be plain files of bounded size. Each test builds its files
 * in a temporary folder, then looks at the content returned or at the exception thrown. Links,
 * pipes, devices, folders and missing files give a filesystem_error, and files over the limit give
 * a FileTooLargeError whose text uses the size wording tested last.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <tuple>

#include "platform/TemporaryFolder.h"
#include "platform/core/RegularFile.h"

namespace mirovan {
namespace {

using testing::TemporaryFolder;
using testing::writeFile;

TEST(RegularFile, ReadsARegularFileWithinItsLimit) {
    TemporaryFolder folder;
    writeFile(folder / "layout", "parts { }");
    // The limit is inclusive: the text is exactly 9 bytes long. In the same way an empty file
    // passes with a limit of 0.
    EXPECT_EQ(readRegularFile(folder / "layout", 9), "parts { }");
    writeFile(folder / "empty", "");
    EXPECT_EQ(readRegularFile(folder / "empty", 0), "");
}

TEST(RegularFile, RefusesWhatIsNoRegularFileWithoutWaiting) {
    TemporaryFolder folder;
    // A plain blocking open of a pipe waits for a writer, and /dev/zero has no end, so a reader
    // that didn't refuse them early would hang or fill its limit instead of failing quickly.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero");
    std::filesystem::create_directories(folder / "folder");
    for (const std::filesystem::path& file :
         {folder / "fifo", folder / "zero", std::filesystem::path("/dev/zero"), folder / "folder", folder / "missing"}) {
        EXPECT_THROW(readRegularFile(file, 1 << 20), std::filesystem::filesystem_error) << file;
        EXPECT_THROW(openRegularFile(file), std::filesystem::filesystem_error) << file;
    }
}

// What is logged or shown for a refused file is one sentence about that file, with the
// system's error kept for callers that tell the kinds apart.
TEST(RegularFile, ARefusalSaysWhatIsWrongWithTheFileInOneSentence) {
    TemporaryFolder folder;
    writeFile(folder / "real.json", "{}");
    // The target is a readable regular file in the same folder, so the refusal can come from
    // nothing but the link itself.
    std::filesystem::create_symlink(folder / "real.json", folder / "meta.json");
    std::filesystem::create_directories(folder / "folder");
    const std::string at = folder.path().string();
    const std::tuple<std::string, int, std::string> cases[] = {
        {"meta.json", ELOOP,
         at + "/meta.json is a link, and links are not followed here: put the file itself in its place."},
        {"missing.json", ENOENT, at + "/missing.json is missing."},
        {"folder", EINVAL,
         at + "/folder is not a regular file: only a plain file, not a folder, pipe or device, is read."},
    };
    for (const auto& [name, code, sentence] : cases) {
        try {
            readRegularFile(ConfinedPath(folder.path(), name), 1 << 20);
            ADD_FAILURE() << name << " was read";
        } catch (const std::filesystem::filesystem_error& error) {
            // The code and the sentence are checked apart, because callers branch on the code
            // while people read the sentence.
            EXPECT_EQ(error.code().value(), code) << name;
            EXPECT_EQ(std::string(error.what()), sentence);
        }
    }
}

TEST(RegularFile, RefusesALargerFileBeforeReadingItAndNamesIt) {
    TemporaryFolder folder;
    const auto file = folder / "events.json";
    writeFile(file, "");
    // Truncating to 2^40 bytes extends the empty file without writing data, which gives the 1 TiB
    // named in the message below.
    ASSERT_EQ(::truncate(file.c_str(), off_t{1} << 40), 0);  // sparse: a terabyte costs nothing
    try {
        readRegularFile(file, 256 << 20);
        ADD_FAILURE() << "read a terabyte";
    } catch (const FileTooLargeError& error) {
        EXPECT_EQ(std::string(error.what()),
                  file.string() + " is too large to read: 1 TiB, where at most 256 MiB is expected");
    }
    writeFile(file, "0123456789");
    // Ten bytes against a limit of nine: one byte too many is enough.
    EXPECT_THROW(readRegularFile(file, 9), FileTooLargeError);
}

TEST(RegularFile, SizesReadAsText) {
    // Units step by 1024 and a whole number shows no decimals: 1536 / 1024 gives 1.5 KiB, while
    // 1024 gives 1 KiB. A single byte takes the singular.
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0 bytes"}, {1, "1 byte"}, {1023, "1023 bytes"}, {1024, "1 KiB"},
        {1536, "1.5 KiB"}, {3ull << 30, "3 GiB"}, {(1ull << 20) * 15 / 10, "1.5 MiB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(byteSizeText(bytes), text) << bytes;
}

}  // namespace
}  // namespace mirovan
