/*
 * Checks that replaceFileAtomically leaves either the whole new content or the untouched old file.
 * Each test builds a starting state in a TemporaryFolder of its own, calls the function, then
 * reads content, permission bits and folder listings back from the file system. The listings
 * matter as much as the contents, since a leftover temporary shows only there. The last test also
 * changes a process-wide size limit and signal handling, and puts both back before it checks the
 * result.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/TemporaryFolder.h"
#include "platform/core/AtomicFile.h"

namespace mirovan {
namespace {

using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

// Uses lstat, so a link still in place reports its own bits and not its target's. The mask drops
// the file type but keeps the set-id and sticky bits, so 0600u matches only when none of those is
// set.
unsigned permissions(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(::lstat(file.c_str(), &info), 0);
    return info.st_mode & 07777;
}

TEST(AtomicFile, ANewFileGetsTheGivenModeAndAReplacedOneKeepsItsOwn) {
    TemporaryFolder folder;
    const auto secret = folder / "secrets.json";
    replaceFileAtomically(secret, "new", 0600);
    EXPECT_EQ(permissions(secret), 0600u);

    const auto file = folder / "project.json";
    writeFile(file, "a much longer old content that must not survive in part");
    // No mode is passed, so each round must carry over the bits just set by chmod. 0664 has group
    // write, which a umask of 022 would turn into 0644 if the mode were only given at creation.
    for (unsigned mode : {0600u, 0640u, 0664u}) {
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        replaceFileAtomically(file, "new");
        EXPECT_EQ(readFile(file), "new");
        EXPECT_EQ(permissions(file), mode);
    }

    replaceFileAtomically(file, "");
    EXPECT_EQ(readFile(file), "");
    // The two entries are secrets.json and project.json; a temporary left by any of the five
    // replacements would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST(AtomicFile, ALinkInTheTargetsPlaceIsReplacedAndALinkedFolderRefused) {
    TemporaryFolder folder;
    std::filesystem::create_directories(folder / "elsewhere");
    std::filesystem::create_directories(folder / "bundle");
    writeFile(folder / "elsewhere" / "private", "private");
    std::filesystem::create_symlink(folder / "elsewhere" / "private", folder / "bundle" / "meta.json");
    std::filesystem::create_directory_symlink(folder / "elsewhere", folder / "bundle" / "recording");

    replaceFileAtomically(ConfinedPath(folder / "bundle", "meta.json"), "new");
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "bundle" / "meta.json"));
    EXPECT_EQ(permissions(folder / "bundle" / "meta.json"), 0644u);  // not the link's target's

    // The link stands in a folder position here, so an existing file and a new name behind it are
    // both refused, as is leaving through "..". The count of 1 below shows that not even a
    // temporary was made in the other folder.
    EXPECT_THROW(replaceFileAtomically(ConfinedPath(folder / "bundle", "recording/private"), "new"), FileWriteError);
    EXPECT_THROW(replaceFileAtomically(ConfinedPath(folder / "bundle", "recording/fresh"), "new"), FileWriteError);
    EXPECT_THROW(replaceFileAtomically(ConfinedPath(folder / "bundle", "../elsewhere/private"), "new"), FileWriteError);
    EXPECT_EQ(readFile(folder / "elsewhere" / "private"), "private");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "elsewhere"), {}), 1);
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    TemporaryFolder folder;
    {
        SCOPED_TRACE("folder does not exist");
        try {
            replaceFileAtomically(folder / "missing" / "meta.json", "new");
            ADD_FAILURE() << "wrote into a folder that does not exist";
        } catch (const FileWriteError& error) {
            EXPECT_EQ(error.code, ENOENT);
        }
    }
    {
        SCOPED_TRACE("target is a folder");
        std::filesystem::create_directories(folder / "busy" / "inside");
        EXPECT_THROW(replaceFileAtomically(folder / "busy", "new"), FileWriteError);
        EXPECT_TRUE(std::filesystem::is_directory(folder / "busy" / "inside"));
    }
    {
        SCOPED_TRACE("write fails part-way");
        const auto file = folder / "project.json";
        writeFile(file, "old");
        // A file-size limit makes write() fail with EFBIG (even for root) after 16 bytes.
        struct rlimit previous {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        // Writing past the limit raises SIGXFSZ, whose default action ends the process; once it is
        // ignored, write() returns EFBIG instead.
        auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = previous;
        // Only the soft limit is lowered. The hard limit stays, so an unprivileged process can
        // raise the soft one again.
        limited.rlim_cur = 16;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        int code = 0;
        try {
            replaceFileAtomically(file, std::string(4096, 'x'));
        } catch (const FileWriteError& error) {
            // Stored and compared only after the limit is lifted, because a failing check would
            // otherwise report while files are capped at 16 bytes. If nothing is thrown, code
            // stays 0 and the check fails.
            code = error.code;
        }
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
        EXPECT_EQ(code, EFBIG);
        EXPECT_EQ(readFile(file), "old");
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"busy", "project.json"}));
}

}  // namespace
}  // namespace mirovan
