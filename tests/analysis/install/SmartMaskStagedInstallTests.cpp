/*
 * Runs installSmartMaskFiles against a local server or a folder and checks the models folder, the
 * staging folder beside it and the progress reports. Files are gathered and verified in staging
 * before a swap callback puts them in place, so a failed run has to leave the models folder alone
 * and keep what was already verified. The fixture records each report and each finished swap. Its
 * server is shared by the suite, so tests give their files paths of their own and count requests
 * by those. The last tests cover a full disk, which needs root to mount a small volume, and the
 * removal of old staging.
 */
#include "analysis/install/SmartMaskStagedInstall.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <fstream>

#include "analysis/install/SmartMaskDownloadFailure.h"
#include "analysis/install/SmartMaskFileFetcher.h"
#include "analysis/install/TestModelServer.h"
#include "media/MediaTestSupport.h"
#include "analysis/install/TransferError.h"
#include "platform/core/Task.h"

namespace mirovan {
namespace {

namespace fs = std::filesystem;

// Repeatable binary content. Since 7 is odd, the values run through all 256 bytes before
// repeating, zeros and line breaks included, so a copy that treats the data as text would show.
// For seed 'a' it begins 97, 104, 111.
std::string bytes(std::size_t count, char seed) {
    std::string text(count, '\0');
    for (std::size_t i = 0; i < count; ++i)
        text[i] = static_cast<char>(seed + i * 7);
    return text;
}

std::string contentsOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Sorted because directory iteration has no set order. Empty folders aren't listed, and a folder
// that doesn't exist throws.
std::vector<std::string> regularFilesBelow(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

class SmartMaskStagedInstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = new TestModelServer; }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
    }

    // For installs that must fail. Any exception is mapped as the setup would show it; an install
    // that succeeds is recorded as a test failure, and the empty result just lets the test go on.
    SmartMaskDownloadFailure failureOfInstall(const std::vector<SmartMaskManifestFile>& files) {
        try {
            install(files);
        } catch (...) {
            return SmartMaskDownloadFailure::from(std::current_exception());
        }
        ADD_FAILURE() << "the install succeeded";
        return {};
    }
    void install(const std::vector<SmartMaskManifestFile>& files, std::stop_token stop = {}) {
        installSmartMaskFiles(target(), s_server->server(), 7, files,
                              [this](std::int64_t done) { reports.push_back(done); }, stop);
    }
    // clears goes up after swap has returned, so it counts finished swaps and not attempts.
    SmartMaskInstallTarget target() {
        return {models(), [this](const std::function<void()>& swap) {
                    swap();
                    ++clears;
                }};
    }
    fs::path models() const { return scratch.path() / "Models" / "EdgeTAM"; }
    fs::path staging() const { return smartMaskStagingFolder(models()); }
    // Matches any part of the path, so "/files/..." also finds requests with a prefix such as
    // "/stall-once". The list is copied once, so both iterators belong to the same list while the
    // server goes on adding requests.
    std::size_t requestsFor(const std::string& needle) const {
        const auto paths = s_server->requests();
        return static_cast<std::size_t>(std::count_if(paths.begin(), paths.end(), [&](const std::string& p) {
            return p.find(needle) != std::string::npos;
        }));
    }

    static TestModelServer* s_server;
    test::TemporaryFolder scratch;
    std::vector<std::int64_t> reports;
    int clears = 0;  // swaps of the models folder
};

TestModelServer* SmartMaskStagedInstallTest::s_server = nullptr;

TEST_F(SmartMaskStagedInstallTest, InstallsVerifiedFilesThenAgainWithoutTheNetworkWhenAllAreStaged) {
    const std::string a = bytes(300'000, 'a');
    const std::vector<SmartMaskManifestFile> files{s_server->addFile("whole/FrameEncoder.onnx", a),
                                                   s_server->addFile("whole/sub/constants.json", "{}")};
    install(files);
    EXPECT_EQ(regularFilesBelow(models()),
              (std::vector<std::string>{"version.json", "whole/FrameEncoder.onnx", "whole/sub/constants.json"}));
    EXPECT_EQ(contentsOf(models() / "whole/FrameEncoder.onnx"), a);
    EXPECT_EQ(contentsOf(models() / "version.json"), R"({"version":7})");
    // Staging doesn't outlive a successful install.
    EXPECT_FALSE(fs::exists(staging()));
    EXPECT_EQ(clears, 1);
    ASSERT_FALSE(reports.empty());
    // Reports carry the running total over all files, so they may not fall. The last is 300,000 +
    // 2 for the two bytes of "{}".
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), 300'002);

    // A second set staged in full (by hand here) installs without asking the server, and
    // replaces the whole models folder, an extra file in it included.
    std::ofstream(models() / "Compiled.bin") << "old";
    // Taken after the first install, so that any request made by the second one would show.
    const std::size_t asked = s_server->requests().size();
    fs::create_directories(staging() / "whole/sub");
    fs::copy_file(models() / "whole/FrameEncoder.onnx", staging() / "whole/FrameEncoder.onnx");
    fs::copy_file(models() / "whole/sub/constants.json", staging() / "whole/sub/constants.json");
    // A file the manifest doesn't name must not reach the models folder, even though it lies in
    // staging.
    std::ofstream(staging() / "stray.bin") << "not named";
    fs::create_directories(staging() / "empty");
    reports.clear();
    install(files);
    EXPECT_EQ(s_server->requests().size(), asked);
    // Staged files are reported once each, as they are accepted: 300,000 after the first and
    // 300,002 after the second.
    EXPECT_EQ(reports, (std::vector<std::int64_t>{300'000, 300'002}));
    EXPECT_EQ(regularFilesBelow(models()),
              (std::vector<std::string>{"version.json", "whole/FrameEncoder.onnx", "whole/sub/constants.json"}));
    // Stray files are dropped but an empty folder is carried over, which the file list above can't
    // show.
    EXPECT_TRUE(fs::is_directory(models() / "empty"));
}

TEST_F(SmartMaskStagedInstallTest, AStagedFileWithTheRightSizeButAnotherDigestIsFetchedAgain) {
    const std::string good = bytes(5000, 'q');
    const SmartMaskManifestFile file = s_server->addFile("refetch/a.onnx", good);
    fs::create_directories(staging() / "refetch");
    std::string bad = good;
    // Flips one bit in the middle. The size is still 5000, so only the digest can tell the two
    // apart.
    bad[2500] ^= 1;
    std::ofstream(staging() / "refetch/a.onnx", std::ios::binary) << bad;
    install({file});
    EXPECT_EQ(contentsOf(models() / "refetch/a.onnx"), good);
    EXPECT_EQ(requestsFor("/files/refetch/a.onnx"), 1u);
}

TEST_F(SmartMaskStagedInstallTest, BadAnswersGiveTheirSentencesAndKeepWhatWasVerified) {
    const SmartMaskManifestFile first = s_server->addFile("bad/first.onnx", bytes(1000, 'f'));

    SmartMaskManifestFile damaged = s_server->addFile("bad/damaged.onnx", bytes(1000, 'd'));
    // A digest the served bytes don't have, so the transfer completes and the file is refused on
    // verification.
    damaged.sha256 = std::string(64, '0');
    EXPECT_EQ(failureOfInstall({first, damaged}).sentence(), "A downloaded file was damaged on the way. Try again.");
    EXPECT_FALSE(fs::exists(staging() / "bad/damaged.onnx"));
    // The first file was verified before the second one failed, so it stays staged for the next
    // try, while the models folder isn't even created.
    EXPECT_TRUE(isSmartMaskFileIntact(staging() / "bad/first.onnx", first));
    EXPECT_FALSE(fs::exists(models()));

    const SmartMaskManifestFile gone = s_server->addFile("bad/gone.onnx", "x", "gone/");
    EXPECT_EQ(failureOfInstall({first, gone}).sentence(),
              "The smart mask download isn't available right now. Try again later.");

    const SmartMaskManifestFile redirected = s_server->addFile("bad/redirected.onnx", "x", "http-redirect/");
    EXPECT_EQ(failureOfInstall({redirected}).sentence(), "The download stopped. Try again.");
    // The needle matches with or without the redirect prefix, so a second request for this file on
    // the same server would count too.
    EXPECT_EQ(requestsFor("/files/bad/redirected.onnx"), 1u);  // never followed to http

    // 4 MiB more than declared: the transfer stops at the declared size.
    const SmartMaskManifestFile oversized = s_server->addFile("bad/oversized.onnx", bytes(2000, 'o'), "oversized/");
    EXPECT_EQ(failureOfInstall({oversized}).kind, SmartMaskDownloadFailure::Kind::damaged);
    EXPECT_FALSE(fs::exists(staging() / "bad/oversized.onnx"));
    // first.onnx is still here although the last two runs didn't name it: unnamed files are
    // dropped when an install goes through, not when one fails.
    EXPECT_EQ(regularFilesBelow(staging()), (std::vector<std::string>{"bad/first.onnx"}));  // no partial files
    EXPECT_EQ(clears, 0);
}

// A folder's files are verified against the manifest exactly as downloads are, and only
// its own files can be named.
TEST_F(SmartMaskStagedInstallTest, AFolderSourceIsCheckedAsADownloadIs) {
    // Only localFolder is set, so there is no server address to fall back on.
    SmartMaskServer folder;
    folder.localFolder = s_server->root();
    const auto failureFrom = [&](const SmartMaskManifestFile& file) {
        try {
            installSmartMaskFiles(target(), folder, 7, std::span(&file, 1), [](std::int64_t) {}, {});
        } catch (...) {
            return SmartMaskDownloadFailure::from(std::current_exception());
        }
        ADD_FAILURE() << "the install succeeded";
        return SmartMaskDownloadFailure{};
    };
    using Kind = SmartMaskDownloadFailure::Kind;
    SmartMaskManifestFile changed = s_server->addFile("folder/changed.onnx", "abc");
    // Same length as the real content, so the size passes and the digest has to catch it.
    changed.sha256 = sha256Hex("abd");
    SmartMaskManifestFile longer = s_server->addFile("folder/longer.onnx", "abcdef");
    // The file has 6 bytes, but size and digest describe its first 3. Copying just the declared 3
    // bytes would pass the digest, so the extra length itself has to be noticed.
    longer.size = 3;
    longer.sha256 = sha256Hex("abc");
    SmartMaskManifestFile elsewhere = s_server->addFile("folder/elsewhere.onnx", "x");
    // A valid https address, but not one inside the folder. It is refused as a bad manifest and
    // not fetched.
    elsewhere.url = "https://models.example/elsewhere.onnx";
    SmartMaskManifestFile missing = s_server->addFile("folder/missing.onnx", "x");
    fs::remove(s_server->root() / "files/folder/missing.onnx");
    SmartMaskManifestFile linked = s_server->addFile("folder/linked.onnx", "x");
    fs::remove(s_server->root() / "files/folder/linked.onnx");
    // The link's target lies inside the folder too, yet links are refused as such. Following it
    // would read "abc" where "x" is declared, and that would be reported as damaged.
    fs::create_symlink(s_server->root() / "files/folder/changed.onnx", s_server->root() / "files/folder/linked.onnx");
    EXPECT_EQ(failureFrom(changed).kind, Kind::damaged);
    EXPECT_EQ(failureFrom(longer).kind, Kind::damaged);
    EXPECT_EQ(failureFrom(elsewhere).kind, Kind::badManifest);
    EXPECT_EQ(failureFrom(missing).kind, Kind::missingOnServer);
    EXPECT_EQ(failureFrom(linked).kind, Kind::failed);
    EXPECT_FALSE(fs::exists(models()));

    const SmartMaskManifestFile whole = s_server->addFile("folder/FrameEncoder.onnx", bytes(2'500'000, 'w'));
    installSmartMaskFiles(target(), folder, 7, std::span(&whole, 1),
                          [this](std::int64_t done) { reports.push_back(done); }, {});
    EXPECT_EQ(contentsOf(models() / "folder/FrameEncoder.onnx"), bytes(2'500'000, 'w'));
    // A single file gives several reports, so progress moves during the copy and not just at its
    // end.
    ASSERT_GE(reports.size(), 3u) << "progress as the pieces are copied";
    EXPECT_EQ(reports.back(), 2'500'000);
}

TEST_F(SmartMaskStagedInstallTest, AServerWithoutTheTrustedAuthorityCannotBeReached) {
    SmartMaskServer untrusted = s_server->server();
    // An empty list of authorities, so the server's certificate can't be verified and the
    // connection is refused.
    untrusted.certificateAuthorityFile = "/dev/null";
    const SmartMaskManifestFile file = s_server->addFile("trust/a.onnx", "abc");
    try {
        installSmartMaskFiles(target(), untrusted, 1, std::vector{file}, [](std::int64_t) {}, {});
        FAIL();
    } catch (...) {
        EXPECT_EQ(SmartMaskDownloadFailure::from(std::current_exception()).sentence(),
                  "Can't reach the download server right now. Try again in a little while.");
    }
}

TEST_F(SmartMaskStagedInstallTest, ACancelledDownloadEndsPromptlyAndLeavesNoPartialFile) {
    const SmartMaskManifestFile slow = s_server->addFile("cancel/slow.onnx", bytes(200'000, 's'), "stall-once/");
    std::stop_source stop;
    std::thread canceller([&] {
        // Stopping before the request is made would test nothing, so this waits until the server
        // has seen it. The further 200 ms let the transfer get into its stall.
        while (requestsFor("/stall-once/files/cancel/slow.onnx") == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop.request_stop();
    });
    const auto started = std::chrono::steady_clock::now();
    try {
        install({slow}, stop.get_token());
        // Not FAIL, which would return before the join below. Destroying a thread that is still
        // joinable ends the whole program.
        ADD_FAILURE();
    } catch (const TransferError& error) {
        EXPECT_EQ(error.code(), TransferError::Code::cancelled);
    }
    canceller.join();
    // The transfer is stalled when the stop comes, so this shows that a stop doesn't have to wait
    // for more data.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    // Listing throws if the folder is missing, so this also shows that staging itself is left in
    // place.
    EXPECT_TRUE(regularFilesBelow(staging()).empty());
    EXPECT_FALSE(fs::exists(models()));
}

// A small file system of its own needs root; elsewhere the test says why it cannot run.
class TinyVolume {
public:
    // Mounts a memory file system limited to size over the folder at. Without the right to mount,
    // the folder stays an ordinary one and mounted() is false.
    explicit TinyVolume(const fs::path& at, const char* size) : m_at(at) {
        fs::create_directories(at);
        const std::string options = std::string("size=") + size;
        m_mounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    // MNT_DETACH takes the mount out of the tree even if a file on it is still open. The volume is
    // a local of the test, so this happens before the fixture removes the scratch folder around
    // it.
    ~TinyVolume() {
        if (m_mounted)
            ::umount2(m_at.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

private:
    fs::path m_at;
    bool m_mounted = false;
};

TEST_F(SmartMaskStagedInstallTest, ATinyFileSystemGivesTheNoRoomSentences) {
    // The volume holds 1,048,576 bytes and covers both the models folder and its staging.
    TinyVolume volume(scratch.path() / "Models", "1m");
    if (!volume.mounted())
        GTEST_SKIP() << "mounting a 1 MiB tmpfs needs root";
    // 2.5 times 480 kB does not fit in 1 MiB: refused before any download.
    const SmartMaskManifestFile big = s_server->addFile("room/big.onnx", bytes(480'000, 'b'));
    // 480,000 x 2.5 = 1,200,000 bytes, shown in decimal units as 1.2 MB.
    EXPECT_EQ(failureOfInstall({big}).sentence(),
              "Not enough free space. Installing needs 1.2 MB free. Free up some space and try again.");
    EXPECT_EQ(requestsFor("/files/room/big.onnx"), 0u);

    // Room enough at first, then the disk fills up during the download.
    const SmartMaskManifestFile file = s_server->addFile("room/file.onnx", bytes(300'000, 'r'));
    // 300,000 x 2.5 = 750,000 bytes fits, so this install gets past the check made up front.
    bool filled = false;
    try {
        installSmartMaskFiles(target(), s_server->server(), 1, std::vector{file},
                              [&](std::int64_t done) {
                                  // Waits for the first bytes to arrive, so the disk fills during
                                  // the transfer, and fills it once only.
                                  if (filled || done == 0)
                                      return;
                                  filled = true;
                                  std::ofstream filler(scratch.path() / "Models/filler", std::ios::binary);
                                  const std::string block(4096, 'z');
                                  // write returns the stream, which turns false once the volume is
                                  // full, and that ends the loop.
                                  while (filler.write(block.data(), block.size()))
                                      ;
                              },
                              {});
        FAIL();
    } catch (...) {
        // The failure comes from a write this time, so no amount is known and the sentence leaves
        // it out.
        EXPECT_EQ(SmartMaskDownloadFailure::from(std::current_exception()).sentence(),
                  "Not enough free space on this computer. Free up some space and try again.");
    }
    // Shows that the failure followed the filling and wasn't the check made up front.
    EXPECT_TRUE(filled);
    EXPECT_FALSE(fs::exists(staging() / "room/file.onnx"));
}

TEST(SmartMaskStagingTest, StagingOlderThanItsLimitIsRemoved) {
    test::TemporaryFolder scratch;
    const fs::path models = scratch.path() / "EdgeTAM";
    const fs::path staging = smartMaskStagingFolder(models);
    // The suffix is added to the folder's own name, which keeps staging next to the models folder.
    EXPECT_EQ(staging.filename(), "EdgeTAM.partial");
    fs::create_directories(staging);
    // Sets the folder's own modification time, which is what its age is judged by.
    const auto age = [&](double days) {
        const auto when = fs::file_time_type::clock::now() - std::chrono::seconds(static_cast<long>(days * 86400));
        fs::last_write_time(staging, when);
    };
    age(6);
    // The limit is 7 x 86,400 = 604,800 seconds. Six days are 518,400 and stay; eight are 691,200
    // and go.
    removeStaleSmartMaskStaging(models, 7 * 86400);
    EXPECT_TRUE(fs::exists(staging));
    age(8);
    removeStaleSmartMaskStaging(models, 7 * 86400);
    EXPECT_FALSE(fs::exists(staging));
}

}  // namespace
}  // namespace mirovan
