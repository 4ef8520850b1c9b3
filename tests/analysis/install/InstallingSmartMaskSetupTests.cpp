/*
 * Drives a smart mask setup through install, cancel, failure, load and update check, using real
 * files in a scratch folder and a local test server. Background work goes to a pool of two
 * threads, and the test itself runs the manual executor main, so it decides when the setup can
 * move on. Waits therefore go through main.runUntil, either for a phase or for a fixed time in
 * which nothing may change. The server is shared by the suite, while the folder, executor and
 * models are made anew for each test.
 */
#include "analysis/install/InstallingSmartMaskSetup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>

#include "analysis/install/SmartMaskStagedInstall.h"
#include "analysis/install/TestModelServer.h"
#include "media/MediaTestSupport.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {
namespace {

namespace fs = std::filesystem;
using Kind = SmartMaskSetupPhase::Kind;

// A file that can't be opened reads as empty, so a missing file shows up as a failed comparison
// and not as an exception.
std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The models' folder and slot, with a load the test lets finish or fail.
class ModelsOnDisk final : public SmartMaskModelLoading {
public:
    explicit ModelsOnDisk(fs::path folder) : m_folder(std::move(folder)) {}
    fs::path folder() const override { return m_folder; }
    std::vector<std::string> requiredFiles() const override { return {"FrameEncoder.onnx"}; }
    bool isInstalled() const override { return fs::exists(m_folder / "FrameEncoder.onnx"); }
    bool hasLoaded() const override { return loaded; }
    // Blocks its thread until the test sets release, then succeeds or throws by that value.
    // get_future works once per promise, so a second load needs a fresh promise in release
    // beforehand.
    void load() override {
        ++loads;
        if (!release.get_future().get())
            throw std::runtime_error("broken graph");
        loaded = true;
    }
    void removeCompiled() override { ++compiledRemovals; }
    // Clears loaded after swap has returned; if swap throws, loaded keeps its value.
    void replaceFiles(const std::function<void()>& swap) override {
        swap();
        loaded = false;
    }

    // Atomic because load runs off the test's thread while the test reads these.
    std::atomic<bool> loaded = false;
    std::atomic<int> loads = 0;
    std::atomic<int> compiledRemovals = 0;
    std::promise<bool> release;

private:
    fs::path m_folder;
};

class InstallingSmartMaskSetupTest : public ::testing::Test {
protected:
    // Requests add up over the suite, so a test that counts them looks for paths of its own or
    // compares with a count taken earlier.
    static void SetUpTestSuite() { s_server = new TestModelServer; }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
    }

    std::shared_ptr<InstallingSmartMaskSetup> makeSetup(SmartMaskServer server) {
        return InstallingSmartMaskSetup::make(main, workers, std::move(server), models);
    }
    // Leaves a model file and a version file as a finished install would. Call it before makeSetup
    // when the new setup should find models installed.
    void installByHand(std::int64_t version) {
        fs::create_directories(models->folder());
        std::ofstream(models->folder() / "FrameEncoder.onnx") << "model";
        std::ofstream(models->folder() / "version.json") << R"({"version":)" << version << "}";
    }

    static TestModelServer* s_server;
    // Members are destroyed in reverse order, so the models and the pool go before the executor
    // and the folder. scratch also has to come first because the path of models is built from it.
    test::TemporaryFolder scratch;
    ManualExecutor main;
    ThreadPool workers{2};
    std::shared_ptr<ModelsOnDisk> models = std::make_shared<ModelsOnDisk>(scratch.path() / "Models" / "EdgeTAM");
};

TestModelServer* InstallingSmartMaskSetupTest::s_server = nullptr;

TEST_F(InstallingSmartMaskSetupTest, InstallsWithProgressAndResumesACancelledDownloadWithOnlyTheMissingFiles) {
    std::vector<SmartMaskManifestFile> files{
        s_server->addFile("resume/FrameEncoder.onnx", std::string(100'000, 'e')),
        s_server->addFile("resume/Prompter.onnx", std::string(50'000, 'p')),
        s_server->addFile("resume/Propagator.onnx", std::string(400'000, 'g'), "stall-once/")};
    // Cuts the 7 characters of "resume/" from the path alone. The address still points into that
    // folder, while FrameEncoder.onnx now lands at the top of the models folder, where isInstalled
    // looks for it.
    for (SmartMaskManifestFile& file : files)  // served from a folder of their own
        file.path = file.path.substr(std::string("resume/").size());
    s_server->publish(2, files);
    const auto setup = makeSetup(s_server->server());
    EXPECT_FALSE(setup->isInstalled().get());
    // The figure given before a manifest has been read. Once it has, the sum of its sizes takes
    // over: 100,000 + 50,000 + 400,000 = 550,000.
    EXPECT_EQ(setup->expectedBytes(), 52'100'000);
    std::vector<SmartMaskSetupPhase> phases;
    // phase() returns a const reference, hence the cast to subscribe. phases is declared first so
    // that it outlives seen, whose callback appends to it.
    const auto seen = const_cast<Observed<SmartMaskSetupPhase>&>(setup->phase()).observe([&](const SmartMaskSetupPhase& p) { phases.push_back(p); });

    setup->install(false);
    // install changes the phase itself, before main has run anything, so the second call below
    // already finds a run under way.
    EXPECT_EQ(setup->phase().get().kind, Kind::checking);
    setup->install(false);  // ignored while checking
    // The first two files make up 150,000 bytes, so a higher count means that bytes of the third
    // have arrived.
    ASSERT_TRUE(main.runUntil([&] { return setup->phase().get().received > 150'000; }));  // inside the stalled file
    EXPECT_EQ(setup->expectedBytes(), 550'000);
    setup->cancel();
    // The phase is reset within cancel, without a turn of main, and finished files stay staged for
    // the next run.
    EXPECT_EQ(setup->phase().get(), SmartMaskSetupPhase{});
    EXPECT_TRUE(fs::exists(smartMaskStagingFolder(models->folder()) / "Prompter.onnx"));

    // A new run waits for the cancelled one, then fetches only the stalled file again.
    setup->install(false);
    ASSERT_TRUE(main.runUntil([&] { return setup->phase().get().kind == Kind::idle; }, std::chrono::seconds(20)));
    EXPECT_TRUE(setup->isInstalled().get());
    const auto requests = s_server->requests();
    const auto count = [&](const std::string& name) { return std::count(requests.begin(), requests.end(), name); };
    // One request each over both runs shows that the second run took these two from staging. The
    // stalled file was asked for by both runs.
    EXPECT_EQ(count("/files/resume/FrameEncoder.onnx"), 1);
    EXPECT_EQ(count("/files/resume/Prompter.onnx"), 1);
    EXPECT_EQ(count("/stall-once/files/resume/Propagator.onnx"), 2);
    // Follows the count through both runs. It may fall only to 0, which marks a new run, and the
    // resumed run still has to end at the full 550,000 although part of that was already on disk.
    std::int64_t shown = 0;
    for (const SmartMaskSetupPhase& phase : phases) {
        if (phase.kind != Kind::downloading)
            continue;
        EXPECT_EQ(phase.total, 550'000);
        if (phase.received > 0) {  // each run starts again from 0
            EXPECT_GE(phase.received, shown);
        }
        shown = phase.received;
    }
    EXPECT_EQ(shown, 550'000);
    EXPECT_EQ(phases.back(), SmartMaskSetupPhase{});
}

TEST_F(InstallingSmartMaskSetupTest, FailuresShowTheirSentenceAndACancelledRunChangesNothingLater) {
    const auto unset = makeSetup({});
    unset->install(false);
    unset->cancel();
    // The condition never holds, so main runs for the whole 200 ms. A failure arriving late from
    // the cancelled run would change the phase in that time.
    main.runUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(unset->phase().get(), SmartMaskSetupPhase{});

    // The same setup can be started again after a cancel, and this time its failure is shown.
    unset->install(false);
    ASSERT_TRUE(main.runUntil([&] { return unset->phase().get().kind == Kind::failed; }));
    EXPECT_EQ(unset->phase().get().failure->sentence(),
              "The smart mask download isn't available right now. Try again later.");

    // The manifest is published but the file under gone/ can't be had, so the run gets past the
    // check and fails on the download.
    s_server->publish(3, {s_server->addFile("FrameEncoder.onnx", "x", "gone/")});
    const auto setup = makeSetup(s_server->server());
    setup->install(true);
    ASSERT_TRUE(main.runUntil([&] { return setup->phase().get().kind == Kind::failed; }));
    EXPECT_EQ(setup->phase().get().failure->kind, SmartMaskDownloadFailure::Kind::missingOnServer);
    EXPECT_FALSE(setup->isInstalled().get());
}

// Without a settings file: a folder chosen as the source, or a server named later.
TEST_F(InstallingSmartMaskSetupTest, AFolderOrAServerNamedLaterIsInstalledFromAsADownloadIs) {
    // Only the address is cleared. The copy keeps the server's other settings, such as its
    // certificate authority, so naming the address later is enough to reach it.
    SmartMaskServer unnamed = s_server->server();
    unnamed.baseAddress.clear();
    const auto setup = makeSetup(unnamed);
    EXPECT_EQ(setup->serverAddress().get(), "");

    // A folder without a manifest gives the same kind of failure as a file the server doesn't
    // have.
    setup->installFromFolder(scratch.path() / "no models here");
    ASSERT_TRUE(main.runUntil([&] { return setup->phase().get().kind == Kind::failed; }));
    EXPECT_EQ(setup->phase().get().failure->kind, SmartMaskDownloadFailure::Kind::missingOnServer);

    // The test server's files are laid out as a folder source is.
    SmartMaskManifestFile encoder = s_server->addFile("folder/FrameEncoder.onnx", std::string(300'000, 'f'));
    encoder.path = "FrameEncoder.onnx";
    s_server->publish(4, {encoder});
    const std::size_t requestsBefore = s_server->requests().size();
    std::int64_t shown = 0;
    const auto seen = const_cast<Observed<SmartMaskSetupPhase>&>(setup->phase()).observe([&](const auto& phase) {
        if (phase.kind == Kind::downloading)
            shown = phase.received;
    });
    setup->installFromFolder(s_server->root());
    ASSERT_TRUE(main.runUntil([&] { return setup->phase().get().kind == Kind::idle; }));
    EXPECT_TRUE(setup->isInstalled().get());
    EXPECT_EQ(shown, 300'000);
    EXPECT_EQ(s_server->requests().size(), requestsBefore) << "nothing was fetched";
    EXPECT_EQ(readFile(models->folder() / "version.json"), R"({"version":4})");

    // With the models gone, the next install has to start over. The folder used before isn't kept
    // as the source: install goes by the server address, which is still unset, and fails.
    fs::remove_all(models->folder());
    encoder = s_server->addFile("server/FrameEncoder.onnx", "e");
    encoder.path = "FrameEncoder.onnx";
    s_server->publish(5, {encoder});
    setup->install(false);
    ASSERT_TRUE(main.runUntil([&] { return setup->phase().get().kind == Kind::failed; }));
    setup->setServerAddress(s_server->server().baseAddress);
    EXPECT_EQ(setup->serverAddress().get(), s_server->server().baseAddress);
    setup->install(false);
    ASSERT_TRUE(main.runUntil([&] { return setup->phase().get().kind == Kind::idle; }));
    EXPECT_TRUE(setup->isInstalled().get());
    EXPECT_EQ(readFile(models->folder() / "version.json"), R"({"version":5})");
}

TEST_F(InstallingSmartMaskSetupTest, CallersDuringOneLoadShareItAndAFailedLoadIsReported) {
    const auto notInstalled = makeSetup({});
    bool refused = false;
    // The lambda captures nothing because a coroutine doesn't keep its lambda object alive, and
    // this one is a temporary. Parameters live in the coroutine's frame, so the shared_ptr also
    // keeps the setup alive while the task waits.
    spawn(main, [](std::shared_ptr<InstallingSmartMaskSetup> s, bool& r) -> Task<void> {
        try {
            co_await s->loadModels();
        } catch (const SmartMaskLoadError&) {
            r = true;
        }
    }(notInstalled, refused)).detach();
    main.runUntilIdle();
    EXPECT_TRUE(refused);
    EXPECT_FALSE(notInstalled->isPreparing().get());
    // Missing files are refused before load is reached, so release needn't be set for this part.
    EXPECT_EQ(models->loads, 0);

    installByHand(1);
    const auto setup = makeSetup({});
    int failures = 0;
    int successes = 0;
    const auto caller = [](std::shared_ptr<InstallingSmartMaskSetup> s, int& ok, int& failed) -> Task<void> {
        try {
            co_await s->loadModels();
            ++ok;
        } catch (const SmartMaskLoadError&) {
            ++failed;
        }
    };
    spawn(main, caller(setup, successes, failures)).detach();
    spawn(main, caller(setup, successes, failures)).detach();
    // Both callers are now waiting on one load, which stands still until release is set.
    main.runUntilIdle();
    EXPECT_TRUE(setup->isPreparing().get());
    models->release.set_value(false);
    ASSERT_TRUE(main.runUntil([&] { return failures == 2; }));
    // Two callers but one load: both get its failure, and the compiled files are removed once.
    EXPECT_EQ(models->loads, 1);
    EXPECT_EQ(models->compiledRemovals, 1);
    EXPECT_TRUE(setup->loadFailed().get());
    EXPECT_FALSE(setup->isPreparing().get());

    // The first promise is used up. The new one has its answer set ahead, so the load won't block.
    // A failed load isn't final: the next caller starts another.
    models->release = {};
    models->release.set_value(true);
    spawn(main, caller(setup, successes, failures)).detach();
    ASSERT_TRUE(main.runUntil([&] { return successes == 1; }));
    EXPECT_FALSE(setup->loadFailed().get());
    fs::remove(models->folder() / "FrameEncoder.onnx");  // loaded models serve without files
    spawn(main, caller(setup, successes, failures)).detach();
    ASSERT_TRUE(main.runUntil([&] { return successes == 2; }));
    // One load that failed and one that succeeded; the last caller added none.
    EXPECT_EQ(models->loads, 2);
}

TEST_F(InstallingSmartMaskSetupTest, TheUpdateCheckRunsOnceAndOffersOnlyANewerVersion) {
    s_server->publish(5, {s_server->addFile("FrameEncoder.onnx", std::string(1234, 'u'))});
    const auto none = makeSetup(s_server->server());
    spawn(main, none->checkForUpdate()).detach();
    // An offer that must not come can't be waited for, so main runs for a fixed time before
    // looking.
    main.runUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(none->update().get());  // not installed: no check

    installByHand(5);
    const auto same = makeSetup(s_server->server());
    spawn(main, same->checkForUpdate()).detach();
    main.runUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_FALSE(same->update().get());

    installByHand(4);
    // Taken here to show that the two checks on this setup make one request between them.
    const std::size_t asked = s_server->requests().size();
    const auto older = makeSetup(s_server->server());
    TaskHandle caller = spawn(main, older->checkForUpdate());
    main.runUntilIdle();
    caller.cancel();  // the check outlives its caller
    ASSERT_TRUE(main.runUntil([&] { return older->update().get().has_value(); }));
    // Version 4 is installed and 5 is published, so 5 is offered with the manifest's 1234 bytes,
    // which expectedBytes then returns too.
    EXPECT_EQ(*older->update().get(), (SmartMaskUpdate{5, 1234}));
    EXPECT_EQ(older->expectedBytes(), 1234);
    older->dismissUpdate();
    spawn(main, older->checkForUpdate()).detach();
    main.runUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(older->update().get());
    EXPECT_EQ(s_server->requests().size(), asked + 1);
}

TEST_F(InstallingSmartMaskSetupTest, AStaleStagingFolderGoesOnlyWhenModelsAreInstalled) {
    const fs::path staging = smartMaskStagingFolder(models->folder());
    fs::create_directories(staging);
    // Setting the time back eight days makes the folder old enough to count as stale.
    fs::last_write_time(staging, fs::file_time_type::clock::now() - std::chrono::hours(24 * 8));
    makeSetup({});
    EXPECT_TRUE(fs::exists(staging));  // a first download to resume
    installByHand(1);
    // main isn't run here, so the old folder has to be gone by the end of this statement.
    makeSetup({});
    EXPECT_FALSE(fs::exists(staging));
}

}  // namespace
}  // namespace mirovan
