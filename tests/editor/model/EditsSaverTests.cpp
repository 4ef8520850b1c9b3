/*
 * Checks that saved project documents reach the disk in order and stay readable when the writing
 * process dies. Numbered documents make each save recognisable when it is read back. The first
 * test queues saves and then waits for a last one; the kill test starts this same binary again as
 * a child that saves in a loop, and kills it after a growing number of writes.
 */
#include "editor/model/EditsSaver.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <gtest/gtest.h>

#include "editor/model/EditorTestSupport.h"
#include "platform/core/JsonDocument.h"

// Declared outside the namespace, so that it names the C library's variable.
extern char** environ;

namespace mirovan {
namespace {

using namespace editortest;

// Both content and length depend on n: 30 gives 31 flags of 30, and 99 gives 50 flags of 99. n
// must not be negative.
ProjectEdits numbered(int n) {
    ProjectEdits edits;
    edits.removedFlags.assign(static_cast<std::size_t>(n % 50 + 1), n);
    return edits;
}

ProjectEdits savedIn(const ProjectBundle& bundle) {
    return decodeJson<ProjectEdits>(parseJson(readText(bundle.url() / "project.json")));
}

TEST(EditsSaverTest, TheNewestDocumentLandsLastAndClosingWaitsForTheWriteInFlight) {
    Folder folder;
    ManualExecutor main;
    const ProjectBundle bundle = makeBundle(folder.path());
    EditsSaver saver(main, bundle);
    std::vector<EditsSaver::Outcome> outcomes;
    for (int n = 0; n < 30; ++n)
        saver.save(numbered(n), [&](const EditsSaver::Result& result) { outcomes.push_back(result.outcome); });
    const auto last = saver.saveAndWait(numbered(99));
    EXPECT_EQ(last.outcome, EditsSaver::Outcome::written);
    // Read before the executor runs, so the file must already be in place when `saveAndWait`
    // returns.
    EXPECT_EQ(savedIn(bundle), numbered(99));
    ASSERT_TRUE(main.runUntil([&] { return outcomes.size() == 30; }));
    // Every queued write was either written in order or skipped as overtaken.
    for (auto outcome : outcomes)
        EXPECT_NE(outcome, EditsSaver::Outcome::failed);
}

// Run only as the child of the next test: saves numbered documents in a loop until it
// is killed.
TEST(EditsSaverTest, DISABLED_SaveLoop) {
    const char* folder = std::getenv("MIROVAN_SAVE_LOOP_BUNDLE");
    ASSERT_TRUE(folder);
    ManualExecutor main;
    EditsSaver saver(main, ProjectBundle(folder));
    for (int n = 0;; ++n) {
        saver.save(numbered(n), [](const EditsSaver::Result&) {});
        // Every fourth round also blocks until its document is written, mixing queued saves with
        // waited ones.
        if (n % 4 == 0)
            saver.saveAndWait(numbered(n + 1000));
        main.runUntilIdle();
    }
}

TEST(EditsSaverTest, KillingTheWriterAtAnyMomentLeavesADecodableDocument) {
    Folder folder;
    const ProjectBundle bundle = makeBundle(folder.path());
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string variable = "MIROVAN_SAVE_LOOP_BUNDLE=" + bundle.url().string();
    // The variable goes in front of the inherited entries, so it is found before one of the same
    // name.
    std::vector<std::string> environment{variable};
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    // Holds pointers into the strings of `environment`, which must not change from here on; the
    // list ends with a null pointer.
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=EditsSaverTest.DISABLED_SaveLoop";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), disabled.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    RenameWatch watch(bundle.url());
    for (int round = 0; round < 5; ++round) {
        pid_t child = 0;
        ASSERT_EQ(::posix_spawn(&child, self.c_str(), &quiet, nullptr, argv, envp.data()), 0);
        // Let it write a varying number of times, then kill it in the middle of work.
        const int target = watch.count("project.json") + 5 + round * 7;
        // Round 0 waits for 5 more writes, round 4 for 33.
        while (watch.count("project.json") < target) {
            int status = 0;
            // With WNOHANG, 0 means the child is still running. Without this check, a child that
            // ended early would leave the loop waiting forever.
            ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the writer ended by itself";
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        EXPECT_NO_THROW(savedIn(bundle)) << "round " << round;
        // A write cut short can leave its temporary file behind; these are cleared before the next
        // round.
        for (const auto& entry : std::filesystem::directory_iterator(bundle.url()))
            if (entry.path().filename().string().starts_with(".project.json."))
                std::filesystem::remove(entry.path());
    }
    ::posix_spawn_file_actions_destroy(&quiet);
}

}  // namespace
}  // namespace mirovan
