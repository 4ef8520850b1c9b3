/*
 * Runs real exports of recorded test projects and inspects the movies with ffmpeg and a probe,
 * after direct checks of frame counts, queue depth and output sizes. The fixture turns the main
 * executor by hand: exportProject sets the state at once, preparation failures included, and
 * progress and the result arrive as runUntil turns that executor. Observed states, summaries and
 * analytics events are collected in vectors for comparison. Several pixel checks build a renderer
 * from the same edits to learn where the video lands in the movie.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <sys/resource.h>

#include "media/MediaTestSupport.h"
#include "media/import/ImportedVideo.h"
#include "media/import/VideoImporter.h"
#include "media/project/ExportJob.h"
#include "media/project/ProjectExporter.h"
#include "media/project/ProjectRenderer.h"
#include "media/project/RecordedProject.h"
#include "media/project/UnreadableMovies.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/SkinMaskStore.h"
#include "model/mask/SmartMaskFrames.h"
#include "platform/ThreadsLeft.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/SharedHelpers.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {
namespace {

using State = ProjectExporter::State;

// A partial frame still counts: 10.01 s at 30 fps is 300.3 and gives 301. Zero and negative
// durations give one frame. 1e300 s stops at INT64_MAX, where converting such a double straight to
// an integer would be undefined.
TEST(ExportSizesTest, FrameCountsRoundUpAndSaturate) {
    struct Case { double duration; int fps; int64_t frames; };
    for (const Case& c : {Case{10.01, 30, 301}, Case{10, 60, 600}, Case{0, 60, 1}, Case{-3, 30, 1},
                          Case{1e300, 120, INT64_MAX}})
        EXPECT_EQ(ExportJob::frameCount(c.duration, c.fps), c.frames) << c.duration;
}

// The frames waiting for the encoder hold about what four 8-bit portrait 1080p frames do:
// four of those, two ten-bit ones, and never fewer than two however large.
TEST(ExportSizesTest, LargerFramesWaitFewerAtATime) {
    test::TemporaryFolder folder;
    struct Case {
        int width, height;
        RecordingFormat format;
        int frames;
    };
    // An 8-bit 1080 x 1920 frame takes 3,110,400 bytes and four take 12,441,600. Ten-bit frames
    // are twice as large, so two fit. One 2160 x 3840 frame fills that allowance by itself and is
    // still raised to two; 720 x 1280 would fit nine times but stays at four.
    for (const Case& c : {Case{1080, 1920, RecordingFormat::h264, 4}, Case{1080, 1920, RecordingFormat::hevc, 2},
                          Case{720, 1280, RecordingFormat::h264, 4}, Case{2160, 3840, RecordingFormat::h264, 2}}) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        // Height and extension together give each case a file of its own in the shared folder.
        const MovieWriter writer(
            folder.path() / (std::to_string(c.height) + (c.format == RecordingFormat::hevc ? ".mov" : ".mp4")), c.width,
            c.height, c.format, 30, false);
        // In 4:2:0 video a pixel has one brightness sample and a quarter sample in each of two
        // colour planes, hence 3 / 2. Ten-bit samples take two bytes each.
        const std::size_t planes = std::size_t(c.width) * c.height * 3 / 2;
        EXPECT_EQ(writer.encoderFrameBytes(), c.format == RecordingFormat::hevc ? 2 * planes : planes);
        EXPECT_EQ(ExportJob::framesInFlight(writer.encoderFrameBytes()), c.frames);
    }
}

TEST(ExportSizesTest, OutputSizeFollowsResolutionAndCanvas) {
    struct Case { RecordingResolution resolution; Size canvas; double scale; std::optional<PixelDimensions> size; };
    // The p sizes fix the shorter side: 800 / 0.5625 is about 1422, a 9:16 canvas, so 1080 gives
    // 1080 x 1920. The window size is the canvas times the scale with both sides made even, as
    // 4:2:0 video needs: 101.5 x 51 becomes 102 x 50. A canvas without width, or one of 1 x 1 at
    // scale 1, has no usable size and gives nullopt.
    const Case cases[] = {
        {RecordingResolution::p1080, {800, 800}, 2, PixelDimensions{1080, 1080}},
        {RecordingResolution::p1080, {800, 800 / 0.5625}, 2, PixelDimensions{1080, 1920}},
        {RecordingResolution::p2160, {800, 800 / 0.5625}, 2, PixelDimensions{2160, 3840}},
        {RecordingResolution::window, {1280, 800}, 2, PixelDimensions{2560, 1600}},
        {RecordingResolution::window, {101.5, 51}, 1, PixelDimensions{102, 50}},
        {RecordingResolution::p1080, {0, 800}, 2, std::nullopt},
        {RecordingResolution::window, {1, 1}, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outputSize(c.resolution, c.canvas, c.scale), c.size) << c.canvas.width << "x" << c.canvas.height;
}

// Gives each test an exporter of its own and records what it reports. Members are built in
// declaration order and destroyed in reverse, so the folder and the executors outlive the exporter
// that uses them, and the connection in `watch` goes before the exporter and the list its callback
// fills.
class ProjectExporterTest : public ::testing::Test {
protected:
    ProjectExporterTest() {
        // Registering doesn't report the current state: the first entry a test finds in `states`
        // is the exporting(0) of its own export.
        watch = exporter.observeState([this](const State& state) { states.push_back(state); });
    }

    // Tests that build a second exporter call this too, and it then shares the folder, the
    // executors and the event list. `exporter` is initialised from this before `events` is
    // constructed, so the callback captures `this` and reaches the list when an event comes.
    ProjectExporter::Services services() {
        return {main, background, folder / "exports",
                [this](std::string_view event, const AnalyticsProperties& properties) {
                    events.emplace_back(event, properties);
                },
                {}, {}};
    }

    // The portrait canvas is what makes p1080 come out as 1080 x 1920 and p2160 as 2160 x 3840,
    // the sizes the pixel checks use.
    static ProjectEdits portraitEdits(double seconds) {
        ProjectEdits edits = test::plainEdits(seconds);
        edits.aspect = CanvasAspect::portrait;
        return edits;
    }

    bool waitUntilSettled() {
        // Finished, failed and idle all count as settled, so a caller still has to check which one
        // it got. False means the time ran out with the export still busy.
        return main.runUntil([&] { return !exporter.state().isBusy(); }, std::chrono::seconds(240));
    }

    // The colour of one pixel of the movie's first frame.
    static QColor pixelOf(const std::filesystem::path& movie, int x, int y) {
        const auto raw = movie.parent_path() / "pixel.rgb";
        // 4:2:0 video stores colour per block of 2 x 2 pixels, so the crop starts at even
        // coordinates: asking for x = 541 reads the block at 540. The first three of its 12 bytes
        // in rgb24 are the block's top-left pixel.
        const auto result = test::runProgram({"ffmpeg", "-y", "-v", "error", "-i", movie.string(), "-frames:v", "1", "-vf",
                      "crop=2:2:" + std::to_string(x & ~1) + ":" + std::to_string(y & ~1), "-f", "rawvideo", "-pix_fmt", "rgb24",
                      raw.string()});
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        std::ifstream in(raw, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::filesystem::remove(raw);
        // Too few bytes means there was no frame to read; an invalid QColor is returned instead of
        // indexing past the end.
        return bytes.size() >= 3 ? QColor(bytes[0], bytes[1], bytes[2]) : QColor();
    }

    // The colour of one pixel of frame `frame` of the movie.
    static QColor pixelOfFrame(const std::filesystem::path& movie, int frame, int x, int y) {
        const auto raw = movie.parent_path() / "pixel.rgb";
        // select counts frames from 0. The backslash keeps the comma inside eq() from ending the
        // filter, and "-frames:v 1" stops after the one frame that passes.
        const auto result = test::runProgram({"ffmpeg", "-y", "-v", "error", "-i", movie.string(), "-vf",
                      "select=eq(n\\," + std::to_string(frame) + "),crop=2:2:" + std::to_string(x & ~1) + ":" +
                          std::to_string(y & ~1),
                      "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", raw.string()});
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        std::ifstream in(raw, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::filesystem::remove(raw);
        return bytes.size() >= 3 ? QColor(bytes[0], bytes[1], bytes[2]) : QColor();
    }

    // Where the recording's picture lands in a movie of `size`: a quarter down its
    // middle, clear of the resting pointer.
    static QPoint videoPoint(const ProjectBundle& bundle, const ProjectEdits& edits, PixelDimensions size) {
        // The renderer is built for its layout; no frame is drawn. The layout is in stage units,
        // so positions are multiplied by movie width over stage width: on a stage 540 wide, a
        // point at 100 lands at 200 in a movie 1080 wide.
        auto renderer = ProjectRenderer::make(ProjectContent::load(bundle), edits,
                                              {ResolvedFrame::Generic{GenericFrameStyle{}, {}}}, {}, nullptr, false,
                                              {double(size.width), double(size.height)});
        const double scale = size.width / renderer->scene().stageSize.width;
        const Rect& video = renderer->videoRect();
        return {static_cast<int>(video.midX() * scale), static_cast<int>((video.minY() + video.height() / 4) * scale)};
    }

    // A failed ASSERT leaves this helper and not the calling test. It guards the indexing below,
    // which takes the video as stream 0 and the sound as stream 1.
    void checkMovie(const std::filesystem::path& movie, const char* codec, PixelDimensions size, int frames,
                    bool withSound) {
        const auto info = test::probe(movie);
        ASSERT_EQ(info["streams"].size(), withSound ? 2u : 1u) << info.dump();
        const auto& video = info["streams"][0];
        EXPECT_EQ(video["codec_name"], codec);
        EXPECT_EQ(video["width"], size.width);
        EXPECT_EQ(video["height"], size.height);
        // The probe reports the frame count as a string, so the expected number is turned into
        // one.
        EXPECT_EQ(video["nb_frames"], std::to_string(frames));
        EXPECT_EQ(video["color_primaries"], "bt709");
        EXPECT_EQ(video["color_transfer"], "bt709");
        EXPECT_EQ(video["color_space"], "bt709");
        if (withSound) {
            const auto& audio = info["streams"][1];
            EXPECT_EQ(audio["codec_name"], "aac");
            EXPECT_EQ(audio["sample_rate"], "48000");
            EXPECT_EQ(audio["channels"], 2);
        }
        // Stream details can look right over damaged data, so the movie is decoded as well.
        EXPECT_EQ(test::decodeErrors(movie), "");
    }

    test::TemporaryFolder folder;
    ManualExecutor main;
    ThreadPool background{2, "Export.Tests"};
    DeviceFrameService frames{main, main, {}, SkinMaskStore({})};
    // Hands out an empty wallpaper, so the exports don't depend on the desktop the tests run on.
    BackgroundPictureSource backdrop{[] { return WallpaperPicture{}; }};
    std::vector<ExportSummary> summaries;
    ProjectExporter exporter{services(), [this](const ExportSummary& summary) { summaries.push_back(summary); }};
    std::vector<State> states;
    Connection watch;
    std::vector<std::pair<std::string, AnalyticsProperties>> events;
};

TEST_F(ProjectExporterTest, ExportsPortrait1080pH264WithSoundAndFreshNames) {
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", 1.5, true);
    const ExportSettings settings{RecordingFrameRate::thirty, RecordingResolution::p1080, RecordingFormat::h264};
    exporter.exportProject(bundle, portraitEdits(1.5), settings, frames, backdrop);
    ASSERT_TRUE(waitUntilSettled());
    ASSERT_EQ(exporter.state().kind, State::Kind::finished) << exporter.state().message;
    const auto movie = exporter.state().url;
    EXPECT_EQ(movie, folder / "exports" / "Demo.mp4");
    // 1.5 s at 30 fps makes 45 frames.
    checkMovie(movie, "h264", {1080, 1920}, 45, true);
    const QPoint point = videoPoint(bundle, portraitEdits(1.5), {1080, 1920});
    const QColor pixel = pixelOf(movie, point.x(), point.y());
    // Lossy encoding and the conversion between RGB and YUV shift colours slightly, hence a
    // tolerance of 8 out of 255.
    EXPECT_NEAR(pixel.red(), test::kRecordedColour.red(), 8);
    EXPECT_NEAR(pixel.green(), test::kRecordedColour.green(), 8);
    EXPECT_NEAR(pixel.blue(), test::kRecordedColour.blue(), 8);

    // Progress every 15 frames from 0, then the result; the summary and the event.
    std::vector<State> expected{State::exporting(0), State::exporting(15.0 / 45), State::exporting(30.0 / 45),
                                State::finished(movie)};
    // With 45 frames the reports fall at 0, 15 and 30. The end is announced by `finished` and not
    // by a progress of 1.
    EXPECT_EQ(states, expected);
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0], (ExportSummary{1080, false, false}));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "export_finished");
    // The duration is sent as a range, "under 5s", and not as the 1.5 s it was.
    const AnalyticsProperties properties{{"format", std::string("h264")}, {"resolution", std::string("p1080")},
                                         {"frame_rate", 30.0},            {"aspect", std::string("9:16")},
                                         {"duration", std::string("under 5s")}, {"music", false}};
    EXPECT_EQ(events[0].second, properties);

    // A late progress report does not replace the result.
    exporter.reportProgress(0.5);
    // Runs the executor until nothing is left, so an update queued by the report would have landed
    // before the state is compared.
    main.runUntilIdle();
    EXPECT_EQ(exporter.state(), State::finished(movie));

    // The same project again gets a name of its own.
    exporter.exportProject(bundle, std::nullopt, settings, frames, backdrop);
    ASSERT_TRUE(waitUntilSettled());
    // Demo.mp4 is still there, so a number is added to the name instead of overwriting it. This
    // export also shows that edits may be left out.
    EXPECT_EQ(exporter.state(), State::finished(folder / "exports" / "Demo 2.mp4"));
}

// A song that cannot be used is left out of the movie, and the finished export says so.
TEST_F(ProjectExporterTest, AnExportWithoutItsSongSaysWhy) {
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", 1, true);
    std::filesystem::create_directories(bundle.musicFolder());
    // The file exists under a plain name, so the lookup works and the song fails on its content.
    std::ofstream(bundle.musicFolder() / "ABCDEF12-notes.m4a") << "these are notes, not music";
    ProjectEdits edits = test::plainEdits(1);
    MusicTrack song;
    song.file = "ABCDEF12-notes.m4a";
    song.title = "Notes";
    edits.audio.music = song;
    exporter.exportProject(bundle, edits, {RecordingFrameRate::thirty, RecordingResolution::p1080, RecordingFormat::h264},
                           frames, backdrop);
    ASSERT_TRUE(waitUntilSettled());
    ASSERT_EQ(exporter.state().kind, State::Kind::finished) << exporter.state().message;
    // The reason travels in the message of a finished state, so a non-empty message doesn't by
    // itself mean failure; `kind` tells.
    EXPECT_EQ(exporter.state().message, "The music \"Notes\" couldn't be used: it isn't a sound file Mirovan can read.");
    EXPECT_EQ(test::probe(exporter.state().url)["streams"].size(), 2u);  // the phone's sound stays
}

TEST_F(ProjectExporterTest, Exports2160pHevcMain10) {
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", 0.4, true);
    exporter.exportProject(bundle, portraitEdits(0.4),
                           {RecordingFrameRate::thirty, RecordingResolution::p2160, RecordingFormat::hevc}, frames, backdrop);
    ASSERT_TRUE(waitUntilSettled());
    ASSERT_EQ(exporter.state().kind, State::Kind::finished) << exporter.state().message;
    EXPECT_EQ(exporter.state().url, folder / "exports" / "Demo.mov");
    // 0.4 s at 30 fps makes 12 frames.
    checkMovie(exporter.state().url, "hevc", {2160, 3840}, 12, true);
    // The ten-bit HEVC profile; an ordinary 8-bit encode would report "Main".
    EXPECT_EQ(test::probe(exporter.state().url)["streams"][0]["profile"], "Main 10");
    const QPoint point = videoPoint(bundle, portraitEdits(0.4), {2160, 3840});
    const QColor pixel = pixelOf(exporter.state().url, point.x(), point.y());
    EXPECT_NEAR(pixel.red(), test::kRecordedColour.red(), 8);
    EXPECT_NEAR(pixel.blue(), test::kRecordedColour.blue(), 8);
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0].shortSide, 2160);
}

TEST_F(ProjectExporterTest, CancellingRemovesTheMovieAndIgnoresRequestsMeanwhile) {
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", 3, false);
    // Three seconds at 60 fps are 180 frames, which leaves work to interrupt after the first
    // progress report.
    const ExportSettings settings{RecordingFrameRate::sixty, RecordingResolution::p1080, RecordingFormat::h264};
    exporter.exportProject(bundle, std::nullopt, settings, frames, backdrop);
    // The state changes inside the call, before `main` has turned, which is how the second request
    // finds an export already running.
    ASSERT_EQ(exporter.state(), State::exporting(0));
    // A second request while the first runs changes nothing.
    exporter.exportProject(bundle, std::nullopt, settings, frames, backdrop);
    // Progress above 0 means frames have gone through, so there is a movie file for the cancel to
    // remove.
    ASSERT_TRUE(main.runUntil([&] { return exporter.state().progress > 0; }, std::chrono::seconds(120)));
    const auto movie = folder / "exports" / "Demo.mp4";
    EXPECT_TRUE(std::filesystem::exists(movie));
    EXPECT_FALSE(std::filesystem::exists(folder / "exports" / "Demo 2.mp4"));
    exporter.cancel();
    // The cancel completes as `main` turns, so the file's absence is checked after the state has
    // settled.
    ASSERT_TRUE(waitUntilSettled());
    EXPECT_EQ(exporter.state(), State::idle());
    EXPECT_FALSE(std::filesystem::exists(movie));
    // A cancelled export is neither finished nor failed: it sends no event and no summary.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(summaries.empty());
}

// The name a thread of this process goes by.
std::string threadName(int thread) {
    // Gives an empty name if the thread has ended by now. Linux keeps 15 characters of a thread's
    // name, and "Thread (pooled)" has exactly 15, so comparing with the full text works.
    std::ifstream comm("/proc/self/task/" + std::to_string(thread) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// An export below the window's thread: a cancel or a click is answered at once however
// busy its encoder keeps the cores, and its drawing stays below its encoder.
TEST_F(ProjectExporterTest, EveryThreadAnExportStartsRunsBelowTheThreadsThatStartedIt) {
    // On Linux niceness belongs to the thread, and 0 stands for the calling one, here the thread
    // that starts the export.
    const int base = getpriority(PRIO_PROCESS, 0);
    // 19 is the highest niceness and larger values are clamped to it. The exact sums counted below
    // would then no longer match.
    if (base + ExportJob::kEncoderNiceness + ExportJob::kPreparingNiceness > 19)
        GTEST_SKIP() << "the process is already too nice to be lowered further";
    // The shared helpers at the priority an export starts from are not the export's: the
    // first thread at that priority to split its work makes them (here, making the renderer).
    helpersAtThisThreadsPriority();
    // Taken once the shared helpers exist, so that they are among the threads the loop skips.
    const std::set<int> before = testing::threadIds();
    // Twenty seconds at 60 fps are 1200 frames, so the export is still running while its threads
    // are inspected.
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", 20, true);
    exporter.exportProject(bundle, std::nullopt,
                           {RecordingFrameRate::sixty, RecordingResolution::p1080, RecordingFormat::h264}, frames, backdrop);
    ASSERT_TRUE(main.runUntil([&] { return exporter.state().progress > 0; }, std::chrono::seconds(120)));
    int atEncoder = 0, atDrawing = 0;
    for (const int thread : testing::threadIds()) {
        // Qt's shared pool is not the export's: its threads take the niceness of whichever
        // thread first needed them.
        if (before.contains(thread) || threadName(thread) == "Thread (pooled)")
            continue;
        // getpriority can return -1 as a genuine niceness, so an error is recognised by clearing
        // errno first and looking at it afterwards.
        errno = 0;
        const int niceness = getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
        if (errno != 0)
            continue;  // ended meanwhile
        EXPECT_GE(niceness, base + ExportJob::kEncoderNiceness) << "thread " << thread;
        // Each comparison adds 0 or 1. A higher niceness is a lower priority, so the drawing
        // threads are found at the encoder's value plus kPreparingNiceness.
        atEncoder += niceness == base + ExportJob::kEncoderNiceness;
        atDrawing += niceness == base + ExportJob::kEncoderNiceness + ExportJob::kPreparingNiceness;
    }
    // The encoder's own threads and the one feeding it; the drawing and its reading.
    EXPECT_GE(atEncoder, 2);
    // Lower bounds and not exact counts, since the number of threads can vary with the machine and
    // some may have ended meanwhile.
    EXPECT_GE(atDrawing, 2);
    exporter.cancel();
    ASSERT_TRUE(waitUntilSettled());
}

// How many of this process's descriptors are open on `file`.
int openDescriptors(const std::filesystem::path& file) {
    int count = 0;
    std::error_code error;
    // Each entry is a link to what the descriptor has open. An entry may be gone before it is
    // read; the error_code overload then returns an empty path, which doesn't match. Paths are
    // compared as spelled, so `file` has to be absolute and free of links.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        if (std::filesystem::read_symlink(entry.path(), error) == file)
            ++count;
    }
    return count;
}

// As at a quit: the main thread never turns again once the exporter is gone. The frame
// being made reads the recording, so the recording still open would mean it goes on.
TEST_F(ProjectExporterTest, DestroyingTheExporterEndsTheFrameBeingMadeAndRemovesTheMovieBeforeReturning) {
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", 20, false);
    const auto recording = bundle.recordingFolder() / "video-0.mov";
    // A separate exporter, because the fixture's own lives until teardown. It is given no summary
    // callback.
    auto doomed = std::make_unique<ProjectExporter>(services(), nullptr);
    doomed->exportProject(bundle, std::nullopt,
                          {RecordingFrameRate::sixty, RecordingResolution::p1080, RecordingFormat::h264}, frames, backdrop);
    ASSERT_TRUE(main.runUntil([&] { return doomed->state().progress > 0; }, std::chrono::seconds(120)));
    const auto movie = folder / "exports" / "Demo.mp4";
    ASSERT_TRUE(std::filesystem::exists(movie));
    // Shows that the count does see the open recording; without this, the 0 expected after the
    // reset would prove nothing.
    ASSERT_EQ(openDescriptors(recording), 1);

    doomed.reset();
    // `main` isn't turned between the reset and these checks, so the destructor itself has to stop
    // the work, wait for it and remove the file.
    EXPECT_EQ(openDescriptors(recording), 0);
    EXPECT_FALSE(std::filesystem::exists(movie));
}

// Quitting in an export's first seconds: the sound of a long edit is measured before its
// first piece is mixed, and a stop ends that within a piece instead of after the whole.
TEST_F(ProjectExporterTest, DestroyingTheExporterWhileALongSoundIsMeasuredReturnsAtOnce) {
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", 2, false);
    // Three hours at 48000 samples a second are 518,400,000 samples. At two bytes each the voice
    // file is 1,036,800,000 bytes long, yet takes hardly any disk space.
    constexpr double kSeconds = 3 * 3600;
    const auto voice = bundle.recordingFolder() / "voice.pcm";
    // Creates the file empty, since resize_file needs one that exists.
    std::ofstream{voice};
    std::filesystem::resize_file(voice, static_cast<uintmax_t>(kSeconds * 48000) * 2);  // silence, sparse
    bundle.writeTrackInfo(AudioTrackInfo{"voice.pcm", 0, 48000, 1, static_cast<int64_t>(kSeconds * 48000)}, "voice");
    ProjectMeta meta = ProjectContent::load(bundle).meta;
    // The metadata, the voice track and the edits all have to speak of the same three hours; the
    // project was recorded with two seconds.
    meta.duration = kSeconds;
    ProjectBundle::writeMeta(meta, bundle.metaFile());
    ProjectEdits edits = test::plainEdits(kSeconds);
    edits.audio.voice.enhances = true;

    auto doomed = std::make_unique<ProjectExporter>(services(), nullptr);
    doomed->exportProject(bundle, edits, {RecordingFrameRate::thirty, RecordingResolution::p1080, RecordingFormat::h264},
                          frames, backdrop);
    ASSERT_TRUE(doomed->state().isBusy());
    // The condition never holds, so this turns `main` for the whole 800 ms, and the result is of
    // no interest.
    main.runUntil([] { return false; }, std::chrono::milliseconds(800));  // the encoder starts, the measuring begins
    const auto begun = std::chrono::steady_clock::now();
    doomed.reset();
    // The bound leaves time to finish the piece in hand.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(2));
    EXPECT_FALSE(std::filesystem::exists(folder / "exports" / "Demo.mp4"));
}

TEST_F(ProjectExporterTest, PreparationFailuresEndInFailedWithTheirMessage) {
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", 1, false);
    const ExportSettings settings{RecordingFrameRate::thirty, RecordingResolution::p1080, RecordingFormat::h264};
    ProjectEdits absurd = test::plainEdits(1);
    // At a speed of 1e-9 a slice of 1e12 s would play for about 1e21 s. At 30 fps that is 3e22
    // frames, more than int64_t can hold.
    absurd.slices[0].end = 1e12;
    absurd.slices[0].speed = 1e-9;
    // Plain edits: what makes this case too large is the stage width written to meta.json below.
    ProjectEdits tooLarge = test::plainEdits(1);
    // A drive unmounted while the editor was open: the edits come from the editor.
    const ProjectBundle unmounted = test::makeRecordedProject(folder.path(), "Unmounted", 3, false);
    std::filesystem::remove(unmounted.recordingFolder() / "video-0.mov");
    ProjectEdits twoSlices = test::plainEdits(3);
    twoSlices.slices = test::twoSliceCut();
    // `message` is a fragment to look for in the state's message, not the full text.
    struct Case { const char* name; ProjectBundle bundle; std::optional<ProjectEdits> edits; ExportSettings settings;
                  std::string message; };
    const Case cases[] = {
        {"no such bundle", ProjectBundle(folder / "Gone.mirovan"), std::nullopt, settings, ""},
        {"an edit asking for endless frames", bundle, absurd, settings, ""},
        {"a movie wider than encoders take",
         bundle,
         tooLarge,
         {RecordingFrameRate::thirty, RecordingResolution::window, RecordingFormat::h264},
         "pixels"},
        {"a movie that is gone", unmounted, twoSlices, settings,
         "The recording's movie recording/video-0.mov can't be read, so the project is left as it was. "},
    };
    // A stage recorded too large for any encoder.
    ProjectMeta meta = ProjectContent::load(bundle).meta;
    // The table holds the bundle and not its metadata, and an export reads meta.json when it is
    // asked for, so this later rewrite still reaches the cases above.
    meta.placement.stage = {20000, 600};
    ProjectBundle::writeMeta(meta, bundle.metaFile());
    for (const Case& c : cases) {
        // Emptied so that the count below covers this case alone.
        events.clear();
        exporter.exportProject(c.bundle, c.edits, c.settings, frames, backdrop);
        // Checked right after the call with no turn of `main`: these failures come out of
        // exportProject itself.
        ASSERT_EQ(exporter.state().kind, State::Kind::failed) << c.name;
        EXPECT_FALSE(exporter.state().message.empty()) << c.name;
        EXPECT_NE(exporter.state().message.find(c.message), std::string::npos) << exporter.state().message;
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_EQ(events[0].first, "export_failed");
    }
    // Nothing but the folder was written.
    EXPECT_TRUE(!std::filesystem::exists(folder / "exports") || std::filesystem::is_empty(folder / "exports"));

    // An empty stage has nothing to record.
    meta.placement.stage = {0, 0};
    ProjectBundle::writeMeta(meta, bundle.metaFile());
    exporter.exportProject(bundle, std::nullopt, settings, frames, backdrop);
    EXPECT_EQ(exporter.state(), State::failed("There's nothing on the canvas to record yet."));
}

// A phone recording stored landscape with a display matrix that stands it upright (as
// ffmpeg itself shows it: 360 × 640, red in the bottom-left corner) imports as a
// portrait recording and exports upright, the movie itself carrying no turn.
TEST_F(ProjectExporterTest, ARotatedRecordingImportsAndExportsUpright) {
    const auto stored = folder / "stored.mov";
    const auto source = folder / "Turned.mov";
    // Stored as 640 x 360 with a red square of 120 in the top left. A quarter turn anticlockwise
    // brings that corner to the bottom left.
    test::ffmpeg({"-f", "lavfi", "-i", "color=c=blue:size=640x360:rate=30:duration=1", "-vf",
                  "drawbox=x=0:y=0:w=120:h=120:color=red:t=fill", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                  stored.string()});
    // Copies the stream as it is and adds the turn as metadata, so the stored pixels stay
    // landscape and a reader has to apply the turn.
    test::ffmpeg({"-i", stored.string(), "-c", "copy", "-metadata:s:v:0", "rotate=90", source.string()});
    const ImportedVideo video = ImportedVideo::load(source);
    EXPECT_EQ(video.size, (Size{360, 640}));

    // Appearance() rather than Appearance{}: GCC 12 wrongly warns that the aggregate form
    // may destroy an unset member.
    VideoImporter importer{frames, Appearance(), background};
    std::optional<ProjectBundle> bundle;
    // Parameters of a coroutine are copied into its frame, whereas the captures of a lambda
    // coroutine go with the lambda object. `importer` and `bundle` are passed as pointers, so what
    // they point to has to outlive the task.
    struct Run {
        static Task<void> import(VideoImporter* importer, ImportedVideo video, std::filesystem::path folder,
                                 std::optional<ProjectBundle>* bundle) {
            *bundle = co_await importer->importVideo(std::move(video), {std::nullopt, false}, std::move(folder));
        }
    };
    auto handle = spawn(main, Run::import(&importer, video, folder / "projects", &bundle));
    ASSERT_TRUE(main.runUntil([&] { return handle.isDone(); }, std::chrono::seconds(120)));
    ASSERT_TRUE(bundle);
    const ProjectContent content = ProjectContent::load(*bundle);
    EXPECT_EQ(content.meta.videoSize, (Size{360, 640}));

    // Starts from the edits the import stored in project.json, so the export covers those as well;
    // the aspect alone is changed.
    ProjectEdits edits = ProjectBundle::readEdits(bundle->editsFile());
    edits.aspect = CanvasAspect::portrait;
    exporter.exportProject(*bundle, edits, {RecordingFrameRate::thirty, RecordingResolution::p1080, RecordingFormat::h264},
                           frames, backdrop);
    ASSERT_TRUE(waitUntilSettled());
    ASSERT_EQ(exporter.state().kind, State::Kind::finished) << exporter.state().message;
    const auto movie = exporter.state().url;
    const auto info = test::probe(movie);
    const auto& stream = info["streams"][0];
    EXPECT_EQ(stream["width"], 1080);
    EXPECT_EQ(stream["height"], 1920);
    // ffprobe lists a display matrix under side_data_list. Its absence shows that the picture
    // itself is upright and needs no turn from the player.
    EXPECT_FALSE(stream.contains("side_data_list")) << stream.dump();

    // Red low on the video's left, blue at its top left.
    auto renderer = ProjectRenderer::make(content, edits, resolveProjectFrame(content, edits.look, frames), {}, nullptr,
                                          false, {1080, 1920});
    // Built with the frame resolved from the project's own look, so that the layout matches the
    // exported one.
    ASSERT_TRUE(renderer);
    const double scale = 1080 / renderer->scene().stageSize.width;
    const Rect& rect = renderer->videoRect();
    // Takes fractions of the video's rectangle, (0, 0) being its top left and (1, 1) its bottom
    // right.
    const auto at = [&](double x, double y) {
        return pixelOf(movie, int((rect.minX() + x * rect.width()) * scale), int((rect.minY() + y * rect.height()) * scale));
    };
    // Upright, red covers the left third and runs from 520 / 640 = 0.81 down, so (0.16, 0.9) is
    // red and (0.16, 0.12) is blue. Without the turn the second point would be red; turned the
    // other way, red would sit at the top right and the first point would be blue.
    const QColor low = at(0.16, 0.9), high = at(0.16, 0.12);
    EXPECT_GT(low.red(), 180) << low.name().toStdString();
    EXPECT_LT(low.blue(), 80) << low.name().toStdString();
    EXPECT_LT(high.red(), 80) << high.name().toStdString();
    EXPECT_GT(high.blue(), 180) << high.name().toStdString();
}

TEST_F(ProjectExporterTest, AFollowedMaskIsRedactedWhereItsFrameShowsItInEveryExportedFrame) {
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Followed", 1, false);
    // A square 0.1 of the video wide moving from the left to the right in 30 frames, a
    // quarter down the video, clear of the resting pointer.
    auto squareX = [](int frame) { return 0.2 + 0.02 * frame; };
    // One mask picture per recorded frame, 1 / 30 s apart, on a 256 x 256 grid stretched over the
    // video whatever its shape. Values are appended frame by frame and row by row, 255 inside the
    // followed shape and 0 outside.
    SmartMaskFrames followed;
    followed.side = 256;
    for (int k = 0; k < 30; ++k) {
        followed.times.push_back(k / 30.0);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                // Cell centres as fractions of the video, the unit squareX works in: cell 0 lies
                // at about 0.002 and cell 255 at about 0.998.
                double cx = (x + 0.5) / 256, cy = (y + 0.5) / 256;
                followed.pixels.push_back(std::abs(cx - squareX(k)) < 0.05 && std::abs(cy - 0.25) < 0.05 ? 255 : 0);
            }
    }
    std::vector<uint8_t> encoded = followed.encodedData();
    MaskRegion mask;
    mask.end = 1;
    mask.style = MaskStyle::redact;
    mask.strength = 1;
    mask.roundness = 0;
    // The rectangle spans the whole video, so the followed shape alone decides what is hidden.
    mask.rect = {{0, 0}, {1, 1}};
    // The name is chosen when the file is written, so the mask has to be stored before the edits
    // can refer to it.
    mask.shapeFile = bundle.writeSmartMask(std::string(encoded.begin(), encoded.end()));
    ProjectEdits edits = portraitEdits(1);
    edits.masks = {mask};

    exporter.exportProject(bundle, edits, {RecordingFrameRate::thirty, RecordingResolution::p1080, RecordingFormat::h264},
                           frames, backdrop);
    ASSERT_TRUE(waitUntilSettled());
    ASSERT_EQ(exporter.state().kind, State::Kind::finished) << exporter.state().message;
    const auto movie = exporter.state().url;
    auto renderer = ProjectRenderer::make(ProjectContent::load(bundle), edits,
                                          {ResolvedFrame::Generic{GenericFrameStyle{}, {}}}, {}, nullptr, false,
                                          {1080, 1920});
    const double scale = 1080 / renderer->scene().stageSize.width;
    const Rect& video = renderer->videoRect();
    const auto at = [&](int frame, double x) {
        return pixelOfFrame(movie, frame, int((video.minX() + x * video.width()) * scale),
                            int((video.minY() + 0.25 * video.height()) * scale));
    };
    // The square's centre is at 0.2, 0.38, 0.56 and 0.76 of the width in these frames. It moves
    // 0.02 a frame and reaches 0.05 to either side, so a mask three frames late would be 0.06 off
    // and leave the sampled centre bare.
    for (int frame : {0, 9, 18, 28}) {
        SCOPED_TRACE(frame);
        const QColor under = at(frame, squareX(frame));
        // A quarter of the width away, on the side with more room: at 0.45 and 0.63 for the first
        // two frames, 0.31 and 0.51 for the other two. The recording has to show through there.
        const QColor beside = at(frame, squareX(frame) > 0.5 ? squareX(frame) - 0.25 : squareX(frame) + 0.25);
        EXPECT_LT(under.red(), 40) << under.name().toStdString();
        EXPECT_NEAR(beside.red(), test::kRecordedColour.red(), 12) << beside.name().toStdString();
    }
}

// A blur following a white square on red keeps the square white in the movie: without a
// soft edge the blur takes its colours from inside the followed shape only.
TEST_F(ProjectExporterTest, AFollowedBlurKeepsTheObjectsOwnColoursInTheMovie) {
    // The movie made here is replaced below by one with the same name and size, so the project's
    // documents still describe it.
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Blurred", 0.3, false);
    // The square: 50 video pixels wide from (120, 150), on cells of 1.25 x 2.5 pixels.
    test::ffmpeg({"-y", "-f", "lavfi", "-i",
                  "color=c=red:size=320x640:rate=30:duration=0.3,drawbox=x=120:y=150:w=50:h=50:color=white:t=fill",
                  "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "30",
                  (bundle.recordingFolder() / "video-0.mov").string()});
    SmartMaskFrames followed;
    followed.side = 256;
    // Nine pictures cover 0.3 s at 30 fps. The square stands still: columns 96 to 135 times 1.25
    // span 120 to 170, and rows 60 to 79 times 2.5 span 150 to 200.
    for (int k = 0; k < 9; ++k) {
        followed.times.push_back(k / 30.0);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                followed.pixels.push_back(x >= 96 && x < 136 && y >= 60 && y < 80 ? 255 : 0);
    }
    std::vector<uint8_t> encoded = followed.encodedData();
    MaskRegion mask;
    mask.end = 0.3;
    mask.style = MaskStyle::blur;
    mask.strength = 1;
    mask.softEdge = false;
    mask.rect = {{0, 0}, {1, 1}};
    mask.shapeFile = bundle.writeSmartMask(std::string(encoded.begin(), encoded.end()));
    ProjectEdits edits = portraitEdits(0.3);
    edits.masks = {mask};

    exporter.exportProject(bundle, edits,
                           {RecordingFrameRate::thirty, RecordingResolution::p1080, RecordingFormat::h264}, frames,
                           backdrop);
    ASSERT_TRUE(waitUntilSettled());
    ASSERT_EQ(exporter.state().kind, State::Kind::finished) << exporter.state().message;
    auto renderer =
        ProjectRenderer::make(ProjectContent::load(bundle), edits, {ResolvedFrame::Generic{GenericFrameStyle{}, {}}},
                              {}, nullptr, false, {1080, 1920});
    const double scale = 1080 / renderer->scene().stageSize.width;
    const Rect& video = renderer->videoRect();
    // Takes positions in the recording's own 320 x 640 pixels and maps them through the video's
    // rectangle to the movie.
    const auto at = [&](int frame, double x, double y) {
        return pixelOfFrame(exporter.state().url, frame, int((video.minX() + x / 320 * video.width()) * scale),
                            int((video.minY() + y / 640 * video.height()) * scale));
    };
    for (int frame : {0, 6}) {
        SCOPED_TRACE(frame);
        // 145 is the middle of the square. 126 is six pixels inside its left edge, where a blur
        // reaching past the shape would mix in red.
        for (const double x : {145.0, 126.0}) {
            const QColor inside = at(frame, x, 175);
            // White and red are both full in the red channel, so green and blue are what tell them
            // apart.
            EXPECT_GT(inside.green(), 230) << x << " " << inside.name().toStdString();
            EXPECT_GT(inside.blue(), 230) << x << " " << inside.name().toStdString();
        }
        // Twenty pixels left of the square the recording has to stay red; white spread by the blur
        // would raise the green.
        const QColor beside = at(frame, 100, 175);
        EXPECT_LT(beside.green(), 40) << beside.name().toStdString();
    }
}

TEST_F(ProjectExporterTest, CompressesAFinishedMovieBelowItsLimit) {
    // With no finished movie there is nothing to compress, so the request leaves the state idle.
    exporter.compress(CompressionTarget::limit(1));
    EXPECT_EQ(exporter.state(), State::idle());

    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", 2, true, true);
    exporter.exportProject(bundle, portraitEdits(2),
                           {RecordingFrameRate::thirty, RecordingResolution::p1080, RecordingFormat::h264}, frames, backdrop);
    ASSERT_TRUE(waitUntilSettled());
    const auto movie = exporter.state().url;
    // Asserted because a movie already below the limit would make the size check on the copy
    // meaningless.
    ASSERT_GT(std::filesystem::file_size(movie), 1'000'000u);
    exporter.compress(CompressionTarget::limit(1));
    // While compressing, the state carries the source movie; the path of the copy arrives with
    // `finished`.
    EXPECT_EQ(exporter.state(), State::compressing(movie));
    ASSERT_TRUE(waitUntilSettled());
    ASSERT_EQ(exporter.state().kind, State::Kind::finished) << exporter.state().message;
    const auto copy = exporter.state().url;
    EXPECT_NE(copy, movie);
    // limit(1) is held to one million bytes, not to 1024 x 1024.
    EXPECT_LT(std::filesystem::file_size(copy), 1'000'000u);
    const auto info = test::probe(copy);
    // H.264 goes in and HEVC comes out at the same width, so the limit is met without shrinking
    // the picture.
    EXPECT_EQ(info["streams"][0]["codec_name"], "hevc");
    EXPECT_EQ(info["streams"][0]["width"], 1080);
    EXPECT_TRUE(std::filesystem::exists(movie));
}

}  // namespace
}  // namespace mirovan
