/*
 * Runs the import flow on real video files made with ffmpeg, from probing a file to opening the
 * finished bundle. The fixture's main executor moves only while a test pumps it, and the
 * importers' work passes through an executor that can hold it back, so tests decide when imports
 * overlap or are cancelled. Changes between importing and idle, analytics events and opened
 * bundles all land in one list of steps, which lets a test compare their order.
 */
#include <gtest/gtest.h>

#include <QProcess>

#include <fstream>

#include "library/VideoImportFlow.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/SkinMaskStore.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {
namespace {

// A screen recording made with the ffmpeg command line: a test pattern of `size`, with
// a tone unless `withSound` is false.
void makeRecording(const std::filesystem::path& file, const std::string& size, bool withSound = true) {
    // The input options have to stand before the -i they belong to. At 10 frames a second, 0.6
    // seconds give a clip of about six frames, which keeps the imports short.
    QStringList arguments{"-y", "-v", "error", "-f", "lavfi", "-i",
                          QString::fromStdString("testsrc2=size=" + size + ":rate=10:duration=0.6")};
    // The tone is a second input, so it has to be added before the video codec options, which
    // apply to the output file.
    if (withSound)
        arguments << "-f" << "lavfi" << "-i" << "sine=duration=0.6" << "-c:a" << "aac";
    arguments << "-c:v" << "libx264" << "-preset" << "ultrafast" << "-pix_fmt" << "yuv420p"
              << QString::fromStdString(file.string());
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", arguments);
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
}

// Holds the importers' work on the main thread until `wanted` imports have posted theirs,
// then lets it all go to the pool: imports that must overlap then overlap however the
// machine schedules their probes.
class HeldImportWork : public Executor {
public:
    explicit HeldImportWork(Executor& pool) : m_pool(pool) {}
    void holdUntil(std::size_t wanted) { m_wanted = wanted; }
    std::size_t heldCount() const { return m_held.size(); }
    // Setting the wanted count to zero also lets work posted later pass straight through.
    void release() {
        m_wanted = 0;
        for (auto& held : m_held)
            m_pool.post(std::move(held));
        m_held.clear();
    }
    // With a wanted count of 0 the first piece already reaches the limit and goes on at once. With
    // 2, the first is kept and the second sends both to the pool in the order they came. The list
    // has no lock, so posting and releasing must happen on one thread.
    void post(std::function<void()> work) override {
        m_held.push_back(std::move(work));
        if (m_held.size() < m_wanted)
            return;
        for (auto& held : m_held)
            m_pool.post(std::move(held));
        m_held.clear();
        m_wanted = 0;
    }

private:
    Executor& m_pool;
    std::vector<std::function<void()>> m_held;
    std::size_t m_wanted = 0;
};

class VideoImportFlowTest : public ::testing::Test {
protected:
    // The signal may also fire for other changes, so a step is added only when the importing state
    // differs from the one last seen.
    VideoImportFlowTest() {
        watch = flow.changed().connect([this] {
            if (flow.isImporting() != importing) {
                importing = flow.isImporting();
                steps.push_back(importing ? "importing" : "idle");
            }
        });
    }

    // The task advances only while runUntil() turns the main executor, so a task that never ends
    // fails here after two minutes instead of hanging the test program.
    void run(Task<void> task) {
        auto handle = spawn(main, std::move(task));
        ASSERT_TRUE(main.runUntil([&] { return handle.isDone(); }, std::chrono::seconds(120)));
    }

    // Order matters here: the flow and its callbacks use the members above it, so they must be
    // built before it and outlive it. The connection comes last and is therefore dropped first.
    testing::TemporaryFolder folder;
    ManualExecutor main;
    ThreadPool background{2, "Import.Flow.Tests"};
    HeldImportWork importWork{background};
    DeviceFrameService frames{main, main, {}, SkinMaskStore({})};
    std::vector<std::string> steps;
    bool importing = false;
    VideoImportFlow flow{
        {main, background,
         [this](std::string_view event, const AnalyticsProperties&) { steps.emplace_back(event); },
         folder / "projects"},
        [this] { return VideoImporter{frames, Appearance{}, importWork}; },
        [this](const std::filesystem::path& bundle) { steps.push_back("opened " + bundle.filename().string()); }};
    Connection watch;
};

TEST_F(VideoImportFlowTest, OpeningProbesIntoTheSheetAndConfirmingImportsAndOpensTheBundle) {
    // A landscape recording of an iPhone screen matches the portrait display.
    makeRecording(folder / "Screen.mp4", "2532x1170");
    // These options are the opposite of what is expected below, so the checks prove that open()
    // chose the phone and turned the zoom suggestions on.
    flow.setOptions({std::nullopt, false});
    run(flow.open(folder / "Screen.mp4"));
    ASSERT_TRUE(flow.pending());
    EXPECT_EQ(flow.pending()->size, (Size{2532, 1170}));
    ASSERT_TRUE(flow.options().iPhone);
    EXPECT_EQ(flow.options().iPhone->id, "14");
    EXPECT_TRUE(flow.options().suggestsZooms);
    EXPECT_FALSE(flow.failure());

    // A double click on "Open in Editor" reaches the flow twice before the import starts.
    flow.confirm();
    flow.confirm();
    // The pending video is cleared at the end of the import. A second import from the second
    // confirm() would show up as repeated steps or as a bundle named Screen 2.
    ASSERT_TRUE(main.runUntil([&] { return !flow.pending(); }, std::chrono::seconds(120)));
    EXPECT_EQ(steps, (std::vector<std::string>{"importing", "video_imported", "opened Screen.mirovan", "idle"}));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "projects" / "Screen.mirovan" / "recording"));
    EXPECT_FALSE(std::filesystem::exists(folder / "projects" / "Screen 2.mirovan"));
    EXPECT_FALSE(flow.failure());
}

TEST_F(VideoImportFlowTest, FilesWithoutReadableVideoFailWithTheirMessageAndImportNothing) {
    // The streams are made just like those of the MP4 recordings, so it is the kind of file that
    // gets this one refused.
    makeRecording(folder / "Screen.mkv", "320x640");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-y", "-v", "error", "-f", "lavfi", "-i", "sine=duration=0.5", "-c:a", "aac",
                            QString::fromStdString((folder / "Sound.mp4").string())});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    std::ofstream(folder / "Empty.mp4").close();
    const std::string noVideo = "This file has no video Mirovan can read.";
    const std::pair<const char*, std::string> files[] = {
        {"Screen.mkv", noVideo},
        {"Sound.mp4", noVideo},
        {"Empty.mp4", "This file is empty, so it holds no video Mirovan can read."},
    };
    for (const auto& [name, text] : files) {
        // Clearing the failure keeps the message of the previous file from satisfying the check
        // for this one.
        flow.setFailure(std::nullopt);
        run(flow.importNow(folder / name));
        EXPECT_EQ(flow.failure(), text) << name;
        run(flow.open(folder / name));
        EXPECT_EQ(flow.failure(), text) << name;
        EXPECT_FALSE(flow.pending()) << name;
    }
    // Not even "importing" was recorded, so importNow() too gives up before the flow counts as
    // importing.
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "projects" / "Screen.mirovan"));
}

// Cancel in the sheet during the import: the bundle begun is removed, no failure is
// shown and the sheet closes.
TEST_F(VideoImportFlowTest, CancellingARunningImportRemovesItsBundleAndClosesTheSheet) {
    makeRecording(folder / "Screen.mp4", "320x640");
    run(flow.open(folder / "Screen.mp4"));
    ASSERT_TRUE(flow.pending());
    // One import posts one piece of work, which stays held below the limit of two. A second import
    // slipping through the double confirm() would reach the limit and send both on, and the wait
    // for exactly one held piece would time out.
    importWork.holdUntil(2);
    flow.confirm();
    flow.confirm();
    ASSERT_TRUE(main.runUntil([&] { return importWork.heldCount() == 1; }, std::chrono::seconds(60)));
    EXPECT_TRUE(flow.isImporting());
    flow.cancelImport();
    // The cancelled work still has to run to its end so that the import can clean up and the sheet
    // can close.
    importWork.release();
    ASSERT_TRUE(main.runUntil([&] { return !flow.pending(); }, std::chrono::seconds(60)));
    EXPECT_FALSE(flow.isImporting());
    EXPECT_FALSE(flow.failure());
    EXPECT_EQ(steps, (std::vector<std::string>{"importing", "idle"}));
    EXPECT_FALSE(std::filesystem::exists(folder / "projects" / "Screen.mirovan"));
}

// Two imports at once: the flow stays importing until the second has ended.
TEST_F(VideoImportFlowTest, ImportsAtOnceWithoutTheSheetAndCountsImportsThatOverlap) {
    makeRecording(folder / "First.mp4", "320x640");
    makeRecording(folder / "Second.mp4", "360x640", false);
    // Neither import can finish before the other has posted its work, so the two surely overlap.
    importWork.holdUntil(2);
    auto first = spawn(main, flow.importNow(folder / "First.mp4"));
    auto second = spawn(main, flow.importNow(folder / "Second.mp4"));
    ASSERT_TRUE(main.runUntil([&] { return first.isDone() && second.isDone(); }, std::chrono::seconds(120)));
    // The six steps are one "importing", two "video_imported", two "opened" and one "idle". Which
    // import finishes first is left open, so only the ends and the counts are checked.
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps.front(), "importing");
    EXPECT_EQ(steps.back(), "idle");
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "video_imported"), 2);
    // A flow that went idle after the first import would have recorded "idle" twice.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "idle"), 1);
    EXPECT_FALSE(flow.pending());
    EXPECT_TRUE(std::filesystem::exists(folder / "projects" / "First.mirovan"));
    EXPECT_TRUE(std::filesystem::exists(folder / "projects" / "Second.mirovan"));
}

}  // namespace
}  // namespace mirovan
