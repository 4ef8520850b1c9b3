/*
 * Drives the recorder from start to finished bundle on virtual time, with a fake phone, fake
 * capture devices and a temporary folder. A test starts the fixture, advances the manual clock,
 * sends media by hand, stops, and then reads the bundle back from disk. Time moves only when a
 * test advances it, so stamps and durations can be checked closely, while files are written in
 * real time and some tests have to poll for them. Tests that send whole pictures ask the sink for
 * its segments after each one, so that the encoder keeps up.
 */
#include "media/recording/StageRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "fakes/PictureHashes.h"
#include "media/MediaTestSupport.h"
#include "media/project/ProjectContent.h"
#include "media/recording/RecordingFakes.h"
#include "media/recording/RecordingTestSupport.h"
#include "media/scene/GuiApplication.h"
#include "model/project/edit/ProjectEdits.h"

namespace mirovan {
namespace {

using Kind = StageRecorder::State::Kind;
using test::TemporaryFolder;

// A picture of four bytes a pixel without row padding. Every byte holds the shade, so pictures of
// different shades differ all over.
VideoFrameRef frameOf(int width, int height, uint8_t shade = 80) {
    return std::make_shared<VideoFrame>(width, height, width * 4,
                                        std::vector<uint8_t>(static_cast<size_t>(width * height * 4), shade));
}

// The answer of a fixture without a judge of its own: an empty map, which says nothing about any
// tap.
Task<std::map<double, TapEffect>> noEffects() { co_return std::map<double, TapEffect>{}; }

// The map is keyed by the start time of the gesture, so the caller passes the start it was given,
// unrounded.
Task<std::map<double, TapEffect>> navigationAt(double start) {
    co_return std::map<double, TapEffect>{{start, TapEffect::navigation}};
}

// A recorder on virtual time over a fake phone, with the stage laid out.
struct RecorderFixture {
    // The order of the members matters: the source and the recorder are built from references to
    // the ones above them, so they come last and are destroyed first. The lambdas hold this, so a
    // fixture must not be copied or moved.
    TemporaryFolder home;
    ManualExecutor main;
    test::FakePhoneFeed phone;
    test::FakeCaptureDevices devices;
    std::vector<std::string> events;
    std::vector<std::filesystem::path> trashed;
    std::vector<bool> activity;
    // Stands still while virtual time advances, so two recordings of one test get the same dated
    // name and have to be told apart by a suffix.
    Date wall{800000000};
    Appearance look;
    // Judges the taps of a finished recording; none: every effect is unknown.
    RecordingServices::TapEffectsOf tapEffects;
    ResolvedFrame resolvedFrame{ResolvedFrame::Generic{GenericFrameStyle{0, 0.14, FrameFinish::graphite}, std::nullopt}};
    // The lambdas read the look, the last picture and the frame at each call, so a test can change
    // them after the fixture is built.
    StageRecordingSource source{LiveStage{
        [] { return StageCamera{}; }, [] { return true; }, [] { return true; }, [this] { return look; },
        [this] { return phone.last; }, [] { return Size{300, 600}; }, [this](const Appearance&) { return resolvedFrame; },
        [](const Appearance&) { return BackgroundPictures{}; },
        [](const Appearance&, const RecordingScene&) { return std::vector<AmbientOverlay>{}; }}};
    // The display link and the host clock both run on the manual executor: a refresh comes for
    // every 1/60 s that a test advances, and none in between.
    StageRecorder recorder{StageRecorder::Services{
        RecordingServices{main, phone, devices, TimedDisplayLink::factory(main, [] { return 60.0; }),
                          [this] { return host(); },
                          [this](const std::vector<TouchGesture>& gestures, const ProjectContent& content) {
                              // Looked up when the taps are judged, not when the recorder is
                              // built, so a test may set tapEffects at any time before the stop.
                              return tapEffects ? tapEffects(gestures, content) : noEffects();
                          }},
        [this] { return home / "Videos"; },
        [this] { return home / "Pictures"; },
        [this](std::string_view event, const RecordingEventProperties&) { events.emplace_back(event); },
        [](const std::filesystem::path&) {},
        [this](const std::filesystem::path& path) { trashed.push_back(path); },
        [this] { return wall; },
        [this](bool active) { activity.push_back(active); }}};

    RecorderFixture() {
        // No microphone and no camera unless a test plugs them in.
        devices.hasMicrophone = false;
        devices.hasCamera = false;
        // An 800 by 600 canvas with a 300 by 600 phone. Without a scene a start fails, as a later
        // test shows.
        source.setScene(RecordingScene::layout(look, resolvedFrame, {800, 600}, {300, 600}));
    }

    // The same clock the recorder reads, in seconds. It gives the same value until the next
    // advance.
    double host() const { return Seconds(main.now().time_since_epoch()).count(); }
    std::filesystem::path recordings() const { return home / "Videos" / "Mirovan"; }
    // The start goes on in tasks, so the executor is run until nothing is due. After that the
    // recorder is recording, or counting down at 3 when a countdown was asked for.
    void start(bool countdown = false, bool voice = false, bool webcam = false) {
        recorder.start(source, countdown, voice, webcam, "", 2);
        main.runUntilIdle();
    }
    // Stopping takes work on other threads, so the executor runs until the recorder is idle. A
    // failed ASSERT here leaves this helper only, and the test goes on with its next line.
    void stopAndWait(bool keep = true) {
        recorder.stop(keep);
        ASSERT_TRUE(main.runUntil([&] { return recorder.state().kind == Kind::idle; }));
    }
    // File names only, sorted because a directory iterator has no fixed order. It throws when the
    // recordings folder does not exist.
    std::vector<std::filesystem::path> bundles() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(recordings()))
            found.push_back(entry.path().filename());
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST(StageRecorderTests, RecordsAPausedRecordingIntoABundleThatLoads) {
    RecorderFixture f;
    f.phone.last = frameOf(64, 128);
    f.start();
    ASSERT_EQ(f.recorder.state().kind, Kind::recording) << (f.recorder.failure.get() ? f.recorder.failure.get()->message : "");
    EXPECT_EQ(f.events, std::vector<std::string>{"recording_started"});
    EXPECT_TRUE(f.phone.isAttached());
    // Lets the encoder take the picture of the start before the first one is played.
    f.recorder.session()->sink().videoSegments();
    // One second recorded, two paused, one more recorded.
    double stamp = 0;
    // Sends 30 pictures for each second. The stamps run on through a pause, because the phone
    // knows nothing of it: after 1 s recorded and 2 s paused the next stamp is past 3, while the
    // recording is still at 1.
    auto play = [&](double seconds) {
        for (int i = 0; i < seconds * 30; ++i) {
            f.main.advance(Seconds(1.0 / 30));
            f.phone.sendFrame(frameOf(64, 128, static_cast<uint8_t>(i)), stamp += 1.0 / 30);
            // Paced like a phone: the encoder takes each picture before the next comes.
            f.recorder.session()->sink().videoSegments();
        }
    };
    play(1);
    f.recorder.togglePause();
    EXPECT_EQ(f.recorder.state().kind, Kind::paused);
    EXPECT_NEAR(f.recorder.state().elapsed, 1, 1e-6);
    play(2);
    f.recorder.session()->addFlag();  // dropped while paused
    f.recorder.togglePause();
    EXPECT_EQ(f.recorder.state().kind, Kind::recording);
    play(1);
    // 1 s before the pause and 1 s after it put this flag at 2 s.
    f.recorder.session()->addFlag();
    f.stopAndWait();

    ASSERT_TRUE(f.recorder.lastClip.get());
    const RecordedClip clip = *f.recorder.lastClip.get();
    EXPECT_NEAR(clip.duration, 2, 1e-6);
    EXPECT_EQ(f.events.back(), "recording_finished");
    EXPECT_EQ(f.activity, (std::vector<bool>{true, false}));
    EXPECT_FALSE(f.phone.isAttached());

    const ProjectContent content = ProjectContent::load(ProjectBundle(clip.url));
    EXPECT_NEAR(content.meta.duration, 2, 1e-6);
    // The pause does not split the video, since the pictures after it have the same size as those
    // before.
    ASSERT_EQ(content.segments.size(), 1u);
    EXPECT_EQ(content.segments[0].start, 0);
    EXPECT_NEAR(content.segments[0].end, 2, 1e-6);
    ASSERT_EQ(content.log.flags.size(), 1u);
    EXPECT_NEAR(content.log.flags[0], 2, 1e-6);
    // A sample per refresh while recording, none while paused.
    EXPECT_NEAR(static_cast<double>(content.log.samples.size()), 120, 3);
    // Sample times leave out the pause too. With it counted, the last ones would lie near 4.
    for (const LiveSample& sample : content.log.samples)
        EXPECT_LE(sample.time, 2 + 1e-6);
    const ProjectEdits edits = ProjectBundle::readEdits(ProjectBundle(clip.url).editsFile());
    // The first edit holds the whole recording as a single slice.
    ASSERT_EQ(edits.slices.size(), 1u);
    EXPECT_NEAR(edits.slices[0].end, 2, 1e-6);
    // The picture of the start, the frames and the re-written picture of the resume.
    EXPECT_EQ(test::decodeErrors(clip.url / "recording" / "video-0.mov"), "");
}

// A tap that opened another screen makes no zoom of its own; one of unknown effect does.
TEST(StageRecorderTests, TheFirstEditSuggestsZoomsByWhatEachTapDidOnTheFinishedVideo) {
    for (const bool judged : {false, true}) {
        SCOPED_TRACE(judged ? "judged a navigation" : "not judged");
        RecorderFixture f;
        std::vector<TouchGesture> asked;
        bool videoWritten = false;
        if (judged)
            f.tapEffects = [&](const std::vector<TouchGesture>& gestures, const ProjectContent& content) {
                // Runs while the recorder stops and writes to locals of this pass, which outlive
                // it because the stop is awaited below.
                asked = gestures;
                // Looks at the disk at the moment of judging: the segment must be listed and its
                // file must already hold data.
                videoWritten = content.segments.size() == 1 &&
                               std::filesystem::file_size(content.bundle.recordingFolder() / content.segments[0].file) > 0;
                // Needs at least one gesture; the size is checked after the stop.
                return navigationAt(gestures.front().start);
            };
        bool pressed = false;
        // The lambda reads pressed at each call, so the loop sets it before it advances the clock.
        f.source.setPointer([&] { return CanvasPointer{Point{400, 300}, {}, false, {}, pressed}; });
        f.phone.last = frameOf(64, 128);
        f.start();
        double stamp = 0;
        for (int i = 0; i < 60; ++i) {
            pressed = i >= 15 && i < 18;  // a tap of a tenth of a second at 0.5 s
            f.main.advance(Seconds(1.0 / 30));
            // The shade jumps from 40 to 200 at picture 20, which is sent at 21/30 = 0.7 s,
            // shortly after the tap has ended at 0.6 s.
            f.phone.sendFrame(frameOf(64, 128, i < 20 ? 40 : 200), stamp += 1.0 / 30);
            f.recorder.session()->sink().videoSegments();
        }
        f.stopAndWait();
        const RecordedClip clip = *f.recorder.lastClip.get();
        const ProjectEdits edits = ProjectBundle::readEdits(ProjectBundle(clip.url).editsFile());
        if (judged) {
            ASSERT_EQ(asked.size(), 1u);
            // The start is only as exact as the samples it is taken from; 0.05 s is three
            // refreshes.
            EXPECT_NEAR(asked[0].start, 0.5, 0.05);
            EXPECT_TRUE(videoWritten) << "judged on the finished video";
            EXPECT_TRUE(edits.zooms.empty());
        } else {
            // The fixture's empty map leaves the effect of the tap unknown.
            EXPECT_EQ(edits.zooms.size(), 1u);
        }
    }
}

// Hashes of the decoded pictures in order. Decode errors are reported as a failure, but the hashes
// are returned all the same, so the caller's comparison still runs. With annexB the file is a raw
// H.264 stream, not a container.
std::vector<std::string> pictureHashes(const std::filesystem::path& file, bool annexB = false) {
    const auto decoded = testing::pictureHashes(file, annexB);
    EXPECT_EQ(decoded.errors, "") << file;
    return decoded.hashes;
}

// 1/60 s of phone sound: 800 stereo frames whose samples all hold `value`.
std::vector<uint8_t> soundChunk(int16_t value) {
    // Two interleaved channels of 16 bits: 800 x 2 x 2 = 3,200 bytes a chunk.
    std::vector<int16_t> samples(800 * 2, value);
    std::vector<uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// Five seconds of a phone that turns once, with one second paused in between: every
// picture the phone sent is in the segments, the sound track holds exactly the sound of
// the recorded stretches, and the pause is gone from the timeline.
TEST(StageRecorderTests, EventsCheckpointsWrittenPieceByPieceHoldTheWholeLogSoFar) {
    // Reads the log back from disk while the recording still runs and compares it with the live
    // one, which must begin with exactly the same entries.
    RecorderFixture f;
    f.phone.last = frameOf(64, 128);
    f.start();
    ProjectSession& session = *f.recorder.session();
    // Two checkpoints of the log (at 6 and 12 s), each with a flag of its own before it.
    for (int i = 1; i <= 13 * 30; ++i) {
        // 390 steps of 1/30 s make 13 s, one second past the second checkpoint. The flags fall at
        // 90/30 = 3 s and 270/30 = 9 s.
        f.main.advance(Seconds(1.0 / 30));
        if (i == 90 || i == 270)
            session.addFlag();
    }
    const ProjectBundle bundle(session.bundle());
    RecordingLog written;
    // The second flag reaches the disk with the second checkpoint, so two flags mean that both are
    // written. Loading may throw until then; 500 tries 10 ms apart wait about 5 s.
    for (int attempt = 0; attempt < 500 && written.flags.size() < 2; ++attempt) {
        try {
            written = ProjectContent::load(bundle).log;
        } catch (const std::exception&) {
            // Not all written yet.
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Refers to the log inside the session, so it is compared before the stop.
    const RecordingLog& live = session.log();
    ASSERT_EQ(written.flags, live.flags);
    // More than 5 s of samples at 60 a second, which rules out a comparison that passes on an
    // almost empty log.
    ASSERT_GT(written.samples.size(), 300u);
    // The live log has gone on from 12 s to 13 s, so the written one must be shorter. The
    // comparison below relies on this as well, because it reads as many live samples as there are
    // written ones.
    ASSERT_LT(written.samples.size(), live.samples.size());
    EXPECT_TRUE(std::equal(written.samples.begin(), written.samples.end(), live.samples.begin()));
    f.stopAndWait();
}

// Sends encoded packets, not pictures. The decoded segments must match the decoded source streams
// picture by picture, and the sound file must match the sent chunks byte by byte.
TEST(StageRecorderTests, FiveSecondsWithAPauseAndATurnKeepEveryPictureAndTheSoundInTime) {
    using testing::H264TestStream;
    test::TemporaryFolder streams;
    // One picture that is current at the start, 120 sent while recording and 60 sent while paused:
    // 181.
    const H264TestStream upright = H264TestStream::make(64, 128, 181);
    const H264TestStream turned = H264TestStream::make(128, 64, 180, 60, 120);
    RecorderFixture f;
    f.phone.packets = true;
    // The phone streamed before: its first picture is the current one at the start.
    f.phone.group = {test::phonePacket(upright.config, upright, true),
                     test::phonePacket(upright.frames[0], upright, false)};
    f.start();
    ASSERT_EQ(f.recorder.state().kind, Kind::recording);

    // Each 1/60 s the phone sends a picture and the sound that ends then.
    int16_t chunk = 0;
    std::vector<uint8_t> recordedSound;
    // The clock moves first, so the picture and the sound chunk carry the same stamp, which for
    // the sound is the end of its 1/60 s.
    const auto step = [&](const H264TestStream& stream, size_t picture) {
        f.main.advance(Seconds(1.0 / 60));
        const double now = f.host();
        f.phone.sendPacket(test::phonePacket(stream.frames[picture], stream, false), now);
        // The value rises with each step, paused ones included, so a chunk that is lost, doubled
        // or out of order changes the bytes of the track.
        const std::vector<uint8_t> sound = soundChunk(++chunk);
        f.phone.sendAudio(sound, now);
        // Gathers what the track should hold. The 60 chunks of the pause are left out, so 120 +
        // 180 = 300 remain.
        if (f.recorder.state().kind == Kind::recording)
            recordedSound.insert(recordedSound.end(), sound.begin(), sound.end());
    };
    for (size_t i = 1; i <= 120; ++i)  // 2 s upright
        step(upright, i);
    f.recorder.togglePause();
    for (size_t i = 121; i <= 180; ++i)  // 1 s paused: the pictures wait for the resume
        step(upright, i);
    f.recorder.togglePause();
    // The turned stream has a configuration of its own, which must come before its first picture.
    f.phone.sendPacket(test::phonePacket(turned.config, turned, true), f.host());
    for (size_t i = 0; i < 180; ++i)  // 3 s turned
        step(turned, i);
    f.stopAndWait();

    ASSERT_TRUE(f.recorder.lastClip.get()) << (f.recorder.failure.get() ? f.recorder.failure.get()->message : "");
    const auto bundle = f.recorder.lastClip.get()->url;
    const ProjectContent content = ProjectContent::load(ProjectBundle(bundle));
    EXPECT_NEAR(content.meta.duration, 5, 1e-6);
    EXPECT_NEAR(f.recorder.lastClip.get()->duration, 5, 1e-6);

    // The change of size makes the second segment, not the pause.
    ASSERT_EQ(content.segments.size(), 2u);
    const VideoSegment& first = content.segments[0];
    const VideoSegment& second = content.segments[1];
    EXPECT_EQ(first.file, "video-0.mov");
    EXPECT_EQ(second.file, "video-1.mov");
    EXPECT_EQ((std::pair{first.width, first.height}), (std::pair{64, 128}));
    EXPECT_EQ((std::pair{second.width, second.height}), (std::pair{128, 64}));
    EXPECT_EQ(first.start, 0);
    // The waiting pictures open the resumed stretch at 2 s; the turned phone's first
    // picture, 1/60 s later, ends the upright segment and starts the turned one.
    EXPECT_NEAR(first.end, 2 + 1.0 / 60, 1e-6);
    EXPECT_NEAR(second.start, 2 + 1.0 / 60, 1e-6);
    EXPECT_NEAR(second.end, 5, 1e-6);
    upright.writeAnnexB(streams / "upright.h264");
    turned.writeAnnexB(streams / "turned.h264");
    const auto uprightHashes = pictureHashes(bundle / "recording" / "video-0.mov");
    EXPECT_EQ(uprightHashes.size(), 181u);
    // Equal lists mean that no picture is missing, doubled or altered, including the 60 sent
    // during the pause.
    EXPECT_EQ(uprightHashes, pictureHashes(streams / "upright.h264", true));
    EXPECT_EQ(pictureHashes(bundle / "recording" / "video-1.mov"), pictureHashes(streams / "turned.h264", true));

    ASSERT_TRUE(content.audio);
    const AudioTrackInfo& sound = *content.audio;
    EXPECT_EQ(sound.file, "audio.pcm");
    // The first chunk is stamped 1/60 s after the start and lasts 1/60 s, so it begins at 0.
    EXPECT_NEAR(sound.start, 0, 1e-9);
    EXPECT_EQ(sound.sampleRate, 48000);
    EXPECT_EQ(sound.channels, 2);
    // 300 chunks of 800 frames are 240,000 frames, which is 5 s at 48,000 a second.
    EXPECT_EQ(sound.frames, 5 * 48000);
    std::ifstream file(bundle / "recording" / "audio.pcm", std::ios::binary);
    const std::vector<uint8_t> written{std::istreambuf_iterator<char>(file), {}};
    // A stereo frame of 16-bit samples takes 4 bytes, so the file has 960,000.
    EXPECT_EQ(written.size(), static_cast<size_t>(sound.frames) * 4);
    EXPECT_TRUE(written == recordedSound) << "the track is not the recorded sound in order";

    EXPECT_NEAR(static_cast<double>(content.log.samples.size()), 300, 3);
    for (const LiveSample& sample : content.log.samples)
        EXPECT_LE(sample.time, 5 + 1e-6);
}

// Stops a countdown and starts the next one without advancing the clock, so the first start is
// still winding up when the second begins.
TEST(StageRecorderTests, ACountdownStoppedAndRestartedAtOnceLeavesOnlyTheNewRecording) {
    RecorderFixture f;
    std::vector<StageRecorder::State> states;
    auto watching = f.recorder.stateChanges().observe([&](const StageRecorder::State& s) { states.push_back(s); });
    f.start(true);
    EXPECT_EQ(f.recorder.state(), (StageRecorder::State{Kind::countingDown, 3}));
    // The bundle is on disk as soon as the countdown runs, before anything is recorded.
    ASSERT_EQ(f.bundles().size(), 1u);
    f.recorder.stop(true);
    EXPECT_EQ(f.recorder.state().kind, Kind::idle);
    // Same second on the wall clock: the new bundle gets its own name, and the first
    // start, superseded, takes away only its own bundle.
    f.start(true);
    // The suffix shows that the first bundle was still there when the second was named. By the
    // time the executor is idle, the first one is gone.
    const std::filesystem::path fresh = StageRecorder::datedName("Recording", f.wall) + " 2.mirovan";
    EXPECT_EQ(f.bundles(), std::vector<std::filesystem::path>{fresh});
    f.main.advance(Seconds(1));
    EXPECT_EQ(f.bundles(), std::vector<std::filesystem::path>{fresh});
    // One second takes the count from 3 to 2. A first countdown that still ran would disturb this.
    EXPECT_EQ(f.recorder.state(), (StageRecorder::State{Kind::countingDown, 2}));
    f.main.advance(Seconds(2));
    EXPECT_EQ(f.recorder.state().kind, Kind::recording);
    f.main.advance(Seconds(1));
    f.stopAndWait();
    EXPECT_EQ(f.bundles(), std::vector<std::filesystem::path>{fresh});
    EXPECT_TRUE(std::filesystem::exists(f.recordings() / fresh / "project.json"));
    ASSERT_TRUE(f.recorder.lastClip.get());
    EXPECT_EQ(f.recorder.lastClip.get()->url.filename(), fresh);
    EXPECT_FALSE(f.recorder.failure.get());
    // Only the kinds are compared below, because the elapsed times in the states do not matter
    // here.
    const std::vector<Kind> kinds = [&] {
        std::vector<Kind> k;
        for (const auto& s : states)
            k.push_back(s.kind);
        return k;
    }();
    // The first run is stopped at 3, so it counts down once; the second passes 3, 2 and 1. The
    // list opens with starting, not idle, because the observer hears changes and not the state it
    // finds.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::starting, Kind::countingDown, Kind::idle, Kind::starting,
                                        Kind::countingDown, Kind::countingDown, Kind::countingDown, Kind::recording,
                                        Kind::stopping, Kind::idle}));
}

TEST(StageRecorderTests, TwoRecordingsInTheSameSecondKeepTheirOwnBundles) {
    RecorderFixture f;
    std::vector<std::filesystem::path> clips;
    for (int i = 0; i < 2; ++i) {
        f.start();
        // Long enough to be kept: a recording under half a second goes to the trash.
        f.main.advance(Seconds(0.6));
        f.stopAndWait();
        ASSERT_TRUE(f.recorder.lastClip.get());
        clips.push_back(f.recorder.lastClip.get()->url);
    }
    EXPECT_EQ(clips[0].filename(), StageRecorder::datedName("Recording", f.wall) + ".mirovan");
    EXPECT_EQ(clips[1].filename(), StageRecorder::datedName("Recording", f.wall) + " 2.mirovan");
    for (const auto& clip : clips)
        EXPECT_NO_THROW(ProjectContent::load(ProjectBundle(clip)));
}

TEST(StageRecorderTests, VoiceAndWebcamWithoutDevicesWarnAndTheRecordingGoesOn) {
    RecorderFixture f;
    f.start(false, true, true);
    EXPECT_EQ(f.recorder.state().kind, Kind::recording);
    ASSERT_TRUE(f.recorder.warning.get());
    // The camera is missing as well, but the warning that stands is the one about the microphone.
    EXPECT_EQ(f.recorder.warning.get()->message, "No microphone was found, so your voice isn't being recorded.");
    f.main.advance(Seconds(1));
    f.stopAndWait();
    ASSERT_TRUE(f.recorder.lastClip.get());
    EXPECT_FALSE(std::filesystem::exists(f.recorder.lastClip.get()->url / "recording" / "voice.json"));
}

// A microphone that opens but gives exact zeros (once seen right after the sound source
// was made) warns after a few seconds; one that gives sound, however quiet, does not.
TEST(StageRecorderTests, AVoiceTrackOfExactZerosForItsFirstSecondsWarns) {
    // 1 is the quietest sample that is not zero, so the two passes lie on either side of the
    // limit.
    for (const int16_t level : {0, 1}) {
        SCOPED_TRACE(level);
        RecorderFixture f;
        f.devices.hasMicrophone = true;
        f.start(false, true, false);
        ASSERT_EQ(f.recorder.state().kind, Kind::recording);
        EXPECT_FALSE(f.recorder.warning.get());
        // Plays pieces of 960 samples, 20 ms each at 48,000 a second. The count is rounded because
        // 2.5 / 0.02 need not come out as exactly 125.
        const auto hearFor = [&](double seconds) {
            for (int i = 0; i < int(std::lround(seconds / 0.02)); ++i) {
                f.main.advance(Seconds(0.02));
                std::vector<uint8_t> bytes(960 * 2);
                for (std::size_t j = 0; j < bytes.size(); j += 2)
                    std::memcpy(&bytes[j], &level, 2);
                // The stamp is that of the first sample: a piece of 20 ms that ended 10 ms ago
                // began 30 ms ago. A false result would mean that the microphone does not run.
                ASSERT_TRUE(f.devices.sendVoice(std::move(bytes), f.host() - 0.03));
            }
        };
        hearFor(2.5);
        EXPECT_FALSE(f.recorder.warning.get()) << "a few seconds go by first";
        // 3.5 s have been heard after this, so the warning has to come between 2.5 s and 3.5 s.
        hearFor(1);
        if (level == 0) {
            ASSERT_TRUE(f.recorder.warning.get());
            EXPECT_EQ(f.recorder.warning.get()->message, ProjectSession::silentVoiceWarning);
        } else {
            EXPECT_FALSE(f.recorder.warning.get());
        }
        EXPECT_EQ(f.recorder.state().kind, Kind::recording) << "the recording goes on";
        f.stopAndWait();
    }
}

// A microphone takes a second or more to give its first sound: it opens with the
// countdown, and its track holds exactly what it heard from the start of the recording.
TEST(StageRecorderTests, TheMicrophoneAndCameraOpenDuringTheCountdownAndTheVoiceStartsWithTheRecording) {
    RecorderFixture f;
    f.devices.hasMicrophone = true;
    f.devices.hasCamera = true;
    f.phone.last = frameOf(64, 128);
    f.start(true, true, true);
    ASSERT_EQ(f.recorder.state(), (StageRecorder::State{Kind::countingDown, 3}));
    EXPECT_TRUE(f.devices.sendFrame(frameOf(32, 32), f.host())) << "the camera is open during the countdown";
    // Taken at the count of 3, before the clock moves, so the recording starts exactly three
    // seconds later.
    const double recordingStart = f.host() + 3;
    // Every 20 ms, the 20 ms heard until 10 ms ago, stamped with its first sample's host
    // time; one piece straddles the start. A sample holds 1 when heard before the start,
    // 2 after.
    auto hear = [&] {
        // 20 ms after the start this lies 10 ms before it, so the first 480 samples of that piece
        // hold 1 and the other 480 hold 2. The 1e-9 below keeps rounding from giving the sample
        // right at the start the wrong value.
        const double first = f.host() - 0.03;
        std::vector<int16_t> samples(960);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = first + double(i) / 48000 < recordingStart - 1e-9 ? 1 : 2;
        std::vector<uint8_t> bytes(samples.size() * 2);
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        return f.devices.sendVoice(std::move(bytes), first);
    };
    // 150 pieces of 20 ms fill the three seconds of the countdown.
    for (int i = 0; i < 150; ++i) {
        f.main.advance(Seconds(0.02));
        ASSERT_TRUE(hear()) << "the microphone is open during the countdown, at " << i;
    }
    ASSERT_EQ(f.recorder.state().kind, Kind::recording);
    // One second of recording. The last piece ends 10 ms before the stop, so the track has 47,520
    // samples, not 48,000.
    for (int i = 0; i < 50; ++i) {
        f.main.advance(Seconds(0.02));
        ASSERT_TRUE(hear());
    }
    f.stopAndWait();
    ASSERT_TRUE(f.recorder.lastClip.get());
    const ProjectContent content = ProjectContent::load(ProjectBundle(f.recorder.lastClip.get()->url));
    ASSERT_TRUE(content.voice);
    EXPECT_EQ(content.voice->start, 0);
    std::ifstream file(f.recorder.lastClip.get()->url / "recording" / "voice.pcm", std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    std::vector<int16_t> heard(bytes.size() / 2);
    std::memcpy(heard.data(), bytes.data(), heard.size() * 2);
    // The second recorded, less the 10 ms not yet heard at the stop.
    EXPECT_NEAR(static_cast<double>(heard.size()), 48000 - 480, 2);
    EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](int16_t sample) { return sample == 2; }))
        << "sound from the countdown is in the track";

    // A cancelled countdown closes them again, with its bundle at the end of its second.
    f.start(true, true, true);
    EXPECT_TRUE(hear());
    f.recorder.stop(true);
    f.main.advance(Seconds(1));
    // Sending returns false once no handler is set, which is how the test sees that the devices
    // were stopped.
    EXPECT_FALSE(hear());
    EXPECT_FALSE(f.devices.sendFrame(frameOf(32, 32), f.host()));
}

// Ends only when the test settles the completion, which lets it hold the recorder in the middle of
// a stop and look at the disk meanwhile. An exception set there comes out of this task.
Task<std::map<double, TapEffect>> effectsWhen(Completion<std::map<double, TapEffect>> judged) {
    co_return co_await judged.wait();
}

// The taps are judged on the finished recording, which can take long or fail: the
// indexes are on disk before, and the recording is kept either way. What is added while
// it stops is past its end and refused.
TEST(StageRecorderTests, TheIndexesAreWrittenBeforeTheTapsAreJudgedAndNothingIsAddedWhileStopping) {
    RecorderFixture f;
    Completion<std::map<double, TapEffect>> judged;
    f.tapEffects = [&](const std::vector<TouchGesture>&, const ProjectContent&) { return effectsWhen(judged); };
    bool pressed = false;
    f.source.setPointer([&] { return CanvasPointer{Point{400, 300}, {}, false, {}, pressed}; });
    f.phone.last = frameOf(64, 128);
    f.start();
    double stamp = 0;
    for (int i = 0; i < 60; ++i) {
        // Pressed from 15/30 = 0.5 s to 18/30 = 0.6 s, which makes one tap.
        pressed = i >= 15 && i < 18;
        f.main.advance(Seconds(1.0 / 30));
        f.phone.sendFrame(frameOf(64, 128, static_cast<uint8_t>(i)), stamp += 1.0 / 30);
        f.recorder.session()->sink().videoSegments();
        if (i == 20)
            f.recorder.session()->addFlag();
    }
    ProjectSession& session = *f.recorder.session();
    // A copy, because the bundle is still read after the recorder has become idle.
    const ProjectBundle bundle = session.bundle();
    f.recorder.stop(true);
    // Half a second passes after the stop. The duration below must still be 2 s, and the flag and
    // keystroke added next must not show up in the log.
    f.main.advance(Seconds(0.5));
    session.addFlag();
    session.addKeystroke();

    const auto events = bundle.url() / "recording" / "events.json";
    ASSERT_TRUE(f.main.runUntil([&] { return std::filesystem::exists(events); }, std::chrono::seconds(10)))
        << "no events.json while the taps are judged";
    // The condition never holds, so the executor simply works for 200 ms. A stop that did not wait
    // for the judging would be idle afterwards.
    f.main.runUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(f.recorder.state().kind, Kind::stopping);
    const ProjectContent indexed = ProjectContent::load(bundle);
    EXPECT_NEAR(indexed.meta.duration, 2, 1e-6);
    ASSERT_EQ(indexed.segments.size(), 1u);
    EXPECT_NEAR(indexed.segments[0].end, 2, 1e-6);
    EXPECT_EQ(indexed.log.flags.size(), 1u);
    EXPECT_TRUE(indexed.log.keystrokes.empty());
    // The edits depend on what the taps did, so they are not written before the judging ends.
    EXPECT_FALSE(std::filesystem::exists(bundle.editsFile().full()));

    // The judging fails instead of giving an answer. The stop must still come to its end, with a
    // clip and no failure.
    judged.setException(std::make_exception_ptr(std::runtime_error("the analysis failed")));
    ASSERT_TRUE(f.main.runUntil([&] { return f.recorder.state().kind == Kind::idle; }));
    EXPECT_FALSE(f.recorder.failure.get());
    ASSERT_TRUE(f.recorder.lastClip.get());
    // Taps of unknown effect each suggest a zoom.
    EXPECT_EQ(ProjectBundle::readEdits(bundle.editsFile()).zooms.size(), 1u);
    // The flag refused during the stop has not slipped in with the last writing either.
    EXPECT_EQ(ProjectContent::load(bundle).log.flags.size(), 1u);
}

TEST(StageRecorderTests, NothingOnTheStageFailsTheStartAndLeavesNoBundle) {
    RecorderFixture f;
    f.source.setScene(std::nullopt);
    f.start();
    EXPECT_EQ(f.recorder.state().kind, Kind::idle);
    ASSERT_TRUE(f.recorder.failure.get());
    EXPECT_EQ(f.recorder.failure.get()->message, "There's nothing on the canvas to record yet.");
    EXPECT_EQ(f.events, std::vector<std::string>{"recording_failed"});
    // Listing the folder does not throw, so the recordings folder itself is there even after a
    // failed start.
    EXPECT_TRUE(f.bundles().empty());
    // Activity is switched off again on the failing path too.
    EXPECT_EQ(f.activity, (std::vector<bool>{true, false}));
}

TEST(StageRecorderTests, ShortAndDiscardedRecordingsGoToTheTrash) {
    // Seconds recorded, whether the stop asks to keep it, and whether it is kept. 0.4 s is too
    // short, 0.5 s is just long enough, and 2 s is dropped because the stop says so.
    for (const auto& [seconds, keep, kept] : {std::tuple{0.4, true, false}, std::tuple{0.5, true, true},
                                              std::tuple{2.0, false, false}}) {
        RecorderFixture f;
        f.start();
        f.main.advance(Seconds(seconds));
        f.stopAndWait(keep);
        EXPECT_EQ(f.recorder.lastClip.get().has_value(), kept) << seconds;
        EXPECT_EQ(f.trashed.size(), kept ? 0u : 1u) << seconds;
        // A trashed recording sends no event of its own, so the one of its start stays the last.
        EXPECT_EQ(f.events.back(), kept ? "recording_finished" : "recording_started") << seconds;
    }
}

TEST(StageRecorderTests, PauseAndStopOutsideARecordingDoNothing) {
    RecorderFixture f;
    f.recorder.togglePause();
    f.recorder.stop(true);
    EXPECT_EQ(f.recorder.state().kind, Kind::idle);
    f.start(true);
    // A pause during the countdown is ignored: the state still shows 3.
    f.recorder.togglePause();
    EXPECT_EQ(f.recorder.state(), (StageRecorder::State{Kind::countingDown, 3}));
    // There is no last clip yet, so neither call has anything to act on.
    f.recorder.revealLastClip();
    f.recorder.trashLastClip();
    EXPECT_TRUE(f.trashed.empty());
}

TEST(StageRecorderTests, AScreenshotIsAPictureAtTheExportSizeUnderItsOwnName) {
    test::ensureGuiApplication();
    RecorderFixture f;
    f.phone.last = frameOf(300, 600, 200);
    // The clock does not move between the two calls, so both pictures ask for the same name.
    f.recorder.saveScreenshot(f.source, RecordingResolution::p1080, 2);
    f.recorder.saveScreenshot(f.source, RecordingResolution::window, 2);
    EXPECT_FALSE(f.recorder.failure.get());
    const auto folder = f.home / "Pictures" / "Mirovan";
    const std::string name = StageRecorder::datedName("Mirovan", f.wall);
    // The same second: the second picture gets its own name.
    const QImage first(QString::fromStdString((folder / (name + ".png")).string()));
    const QImage second(QString::fromStdString((folder / (name + " 2.png")).string()));
    // The 800 by 600 canvas is 4:3, so a height of 1080 gives a width of 1440. At window size the
    // scale of 2 gives 1600 by 1200.
    EXPECT_EQ(first.size(), QSize(1440, 1080));
    EXPECT_EQ(second.size(), QSize(1600, 1200));
    EXPECT_EQ(f.events, (std::vector<std::string>{"screenshot_taken", "screenshot_taken"}));

    f.source.setScene(std::nullopt);
    f.recorder.saveScreenshot(f.source, RecordingResolution::p1080, 2);
    ASSERT_TRUE(f.recorder.failure.get());
    EXPECT_EQ(f.recorder.failure.get()->message, "There's nothing on the canvas to record yet.");
    // Still the two pictures from before: the failed screenshot leaves no file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
}

}  // namespace
}  // namespace mirovan
