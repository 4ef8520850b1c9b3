/*
 * Exercises the secret store on real files and folders, judging it by the values it returns, the
 * permission bits on disk and the errors it throws. Values are often checked through a second
 * store on the same folder, so they must have passed through the file. The refusal tests first put
 * something unacceptable at the folder or file path, then expect SecretStoreError. Where the file
 * must be swapped, an earlier write creates the folder and gives store.file() something to
 * replace.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/TemporaryFolder.h"
#include "platform/qt/FileSecretStore.h"

namespace mirovan {
namespace {

using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

// Uses lstat so that a link would be measured itself, not its target. The mask drops the file type
// but keeps the setuid, setgid and sticky bits, so a comparison with 0600 also fails if one of
// those is set.
mode_t permissions(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(FileSecretStore, RoundTripsSecretsInAPrivateFolderAndFile) {
    TemporaryFolder folder;
    const auto secrets = folder / "data" / "secrets";
    FileSecretStore store(secrets);

    // Neither the folder nor its parent exists yet, and that counts as an absent secret, not as an
    // error.
    EXPECT_EQ(store.read("agent", "token"), std::nullopt);
    store.write("agent", "token", "s3cr\"et\n");
    // These two entries each share one half of their name with agent/token, so a store that looked
    // at only one half would mix them up.
    store.write("agent", "other", "second");
    store.write("mail", "token", "third");
    store.write("agent", "token", "replaced");

    EXPECT_EQ(permissions(secrets), 0700u);
    EXPECT_EQ(permissions(store.file()), 0600u);

    FileSecretStore reopened(secrets);
    EXPECT_EQ(reopened.read("agent", "token"), "replaced");
    EXPECT_EQ(reopened.read("agent", "other"), "second");
    EXPECT_EQ(reopened.read("mail", "token"), "third");
    EXPECT_EQ(reopened.read("mail", "other"), std::nullopt);

    reopened.remove("agent", "token");
    reopened.remove("agent", "token");  // already gone: no error
    reopened.remove("nobody", "nothing");
    // The removal went through the other instance, so this one must not answer from values it
    // remembers.
    EXPECT_EQ(store.read("agent", "token"), std::nullopt);
    EXPECT_EQ(store.read("agent", "other"), "second");
    EXPECT_EQ(permissions(store.file()), 0600u);
}

TEST(FileSecretStore, LooseFolderAndFileModesAreTightenedBeforeUse) {
    TemporaryFolder folder;
    const auto secrets = folder / "secrets";
    FileSecretStore store(secrets);
    store.write("agent", "token", "value");

    ASSERT_EQ(::chmod(secrets.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(store.file().c_str(), 0644), 0);
    // A read alone has to repair both modes; no write happens after the chmod calls.
    EXPECT_EQ(store.read("agent", "token"), "value");
    EXPECT_EQ(permissions(secrets), 0700u);
    EXPECT_EQ(permissions(store.file()), 0600u);
}

TEST(FileSecretStore, RefusesLinksAndEntriesOfAnotherUser) {
    {
        SCOPED_TRACE("folder is a symbolic link");
        TemporaryFolder folder;
        std::filesystem::create_directory(folder / "elsewhere");
        std::filesystem::create_directory_symlink(folder / "elsewhere", folder / "secrets");
        FileSecretStore store(folder / "secrets");
        EXPECT_THROW(store.write("agent", "token", "value"), SecretStoreError);
        // Had the link been followed, the secrets would have landed here.
        EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere" / "secrets.json"));
    }
    {
        SCOPED_TRACE("file is a symbolic link");
        TemporaryFolder folder;
        FileSecretStore store(folder / "secrets");
        store.write("agent", "token", "value");
        // The decoy is well formed and holds the requested entry, so following the link would
        // return "planted" instead of throwing.
        writeFile(folder / "decoy.json", R"({"agent":{"token":"planted"}})");
        std::filesystem::remove(store.file());
        std::filesystem::create_symlink(folder / "decoy.json", store.file());
        EXPECT_THROW(store.read("agent", "token"), SecretStoreError);
    }
    // Giving a folder away with chown needs root, so other users skip this case. The mode is
    // already 0700, which leaves ownership as the reason to refuse.
    if (::geteuid() == 0) {
        SCOPED_TRACE("folder belongs to another user");
        TemporaryFolder folder;
        std::filesystem::create_directory(folder / "secrets");
        ASSERT_EQ(::chmod((folder / "secrets").c_str(), 0700), 0);
        ASSERT_EQ(::chown((folder / "secrets").c_str(), 65534, 65534), 0);
        FileSecretStore store(folder / "secrets");
        EXPECT_THROW(store.read("agent", "token"), SecretStoreError);
    }
}

TEST(FileSecretStore, APipeOrAnOversizedFileIsRefusedWithoutWaiting) {
    TemporaryFolder folder;
    FileSecretStore store(folder / "secrets");
    store.write("agent", "token", "value");
    std::filesystem::remove(store.file());
    ASSERT_EQ(::mkfifo(store.file().c_str(), 0600), 0);  // opening it to read would wait for a writer
    EXPECT_THROW(store.read("agent", "token"), SecretStoreError);

    std::filesystem::remove(store.file());
    writeFile(store.file(), "{}");
    ASSERT_EQ(::chmod(store.file().c_str(), 0600), 0);
    // Extends the two-byte file with zero bytes to 1 << 30 = 1073741824 bytes without writing them
    // out.
    ASSERT_EQ(::truncate(store.file().c_str(), off_t{1} << 30), 0);
    EXPECT_THROW(store.read("agent", "token"), SecretStoreError);
}

TEST(FileSecretStore, ADamagedFileFailsWithoutQuotingItsContents) {
    TemporaryFolder folder;
    FileSecretStore store(folder / "secrets");
    store.write("agent", "token", "value");
    // One text is not JSON, one has a number where the secret string belongs, and one has an array
    // at the top. The first and last contain "hunter2", which the error message must not repeat.
    for (const std::string text : {"hunter2-not-json", R"({"agent": {"token": 42}})", R"(["hunter2"])"}) {
        SCOPED_TRACE(text);
        writeFile(store.file(), text);
        try {
            store.read("agent", "token");
            ADD_FAILURE() << "a damaged file was read";
        } catch (const SecretStoreError& error) {
            EXPECT_EQ(std::string(error.what()).find("hunter2"), std::string::npos) << error.what();
        }
        // A write must not replace the damaged file and lose the secrets in it.
        EXPECT_THROW(store.write("agent", "token", "new"), SecretStoreError);
        EXPECT_EQ(readFile(store.file()), text);
    }
}

}  // namespace
}  // namespace mirovan
