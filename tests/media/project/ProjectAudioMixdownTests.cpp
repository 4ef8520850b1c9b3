/*
 * Checks that a mixdown read piece by piece gives exactly the samples of the mixer's whole mix,
 * keeps its allocations small, stops on request and leaves out music it can't use. The fixture
 * lays out a project bundle on disk; tests add raw 16-bit tracks or music files to it, set the
 * edits, construct a mixdown and read from it. Construction already does real work: it may measure
 * the sound, it throws when stopped, and afterwards the length and any music problem can be asked
 * for.
 */
#include "media/project/ProjectAudioMixdown.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "media/LargestAllocation.h"
#include "media/MediaTestSupport.h"
#include "media/project/ProjectAudioMixer.h"
#include "platform/core/Task.h"

namespace mirovan {
namespace {

class ProjectAudioMixdownTest : public ::testing::Test {
protected:
    // The content starts with a bundle but no tracks, so a test hears only the lanes it adds. The
    // music folder must exist before ffmpeg or a stream writes into it.
    ProjectAudioMixdownTest() {
        bundle.createRecordingDirectory();
        std::filesystem::create_directories(bundle.musicFolder());
        content.bundle = bundle;
        edits.slices = {slice(0, 1, 1)};
    }

    // Start and end are in recording seconds; the slice lasts (end - start) / speed in the output,
    // so 1.2 to 2 at speed 0.5 takes 1.6 s.
    static ClipSlice slice(double start, double end, double speed) {
        ClipSlice made;
        made.start = start;
        made.end = end;
        made.speed = speed;
        return made;
    }

    // A raw 48 kHz track: a tone in bursts, each channel at its own pitch.
    AudioTrackInfo writeTrack(const std::string& name, int channels, double seconds) {
        const auto frames = static_cast<int64_t>(seconds * 48000);
        std::vector<int16_t> samples;
        for (int64_t f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c) {
                // The level changes every 9000 frames, 0.1875 s, between an amplitude of 12000 and
                // one of 40. The first channel is at 300 Hz and the second at 400 Hz, so swapped
                // channels would show.
                const bool talking = (f / 9000) % 2 == 0;
                samples.push_back(static_cast<int16_t>((talking ? 12000 : 40) *
                                                       std::sin(2 * M_PI * (300 + 100 * c) * f / 48000.0)));
            }
        // The samples are interleaved, two bytes each. The stream is a temporary, so the file is
        // flushed and closed by the end of this statement, before anything reads it.
        std::ofstream(bundle.recordingFile(name).full(), std::ios::binary)
            .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        return AudioTrackInfo{name, 0, 48000, channels, frames};
    }

    // A raw track of `seconds` of silence that takes no disk.
    AudioTrackInfo sparseTrack(const std::string& name, double seconds) {
        const auto frames = static_cast<int64_t>(seconds * 48000);
        const auto file = bundle.recordingFile(name).full();
        // Creates the empty file, as resizing fails on one that doesn't exist.
        std::ofstream{file};
        // The added bytes read as zeros, which are silent samples. Four hours in mono come to
        // 14400 x 48000 x 2 = 1382400000 bytes in name only, where the file system supports holes.
        std::filesystem::resize_file(file, static_cast<uintmax_t>(frames) * 2);
        return AudioTrackInfo{name, 0, 48000, 1, frames};
    }

    MusicTrack music(const std::string& file) {
        MusicTrack track;
        track.file = file;
        track.title = "Song";
        return track;
    }

    // Reads until nothing is left. Each read appends to the vectors, so they end up holding the
    // whole mix; the step must be above zero or the loop could end before the sound does.
    static ProjectAudioMixer::Stereo readAll(ProjectAudioMixdown& mixdown, int64_t step) {
        ProjectAudioMixer::Stereo out;
        while (mixdown.read(step, out.first, out.second) > 0) {
        }
        return out;
    }

    test::TemporaryFolder folder;
    // Built from the folder, so it must stay declared after it.
    ProjectBundle bundle{folder / "Mix.mirovan"};
    ProjectContent content;
    ProjectEdits edits;
};

// Every lane at once, enhanced, through a cut at three speeds, with looping ducked music:
// pieces of any size give the samples of one whole mix.
TEST_F(ProjectAudioMixdownTest, PiecesOfAnySizeGiveTheWholeMix) {
    content.audio = writeTrack("audio.pcm", 2, 4);
    content.voice = writeTrack("voice.pcm", 1, 4);
    const AudioTrackInfo takeVoice = writeTrack("take-voice.pcm", 1, 2);
    CameraTake take;
    take.start = 0.5;
    take.length = 1.5;
    take.offset = 0.2;
    take.voice = takeVoice;
    edits.cameraTakes = {take};
    // The recording between 1 and 1.2 s is cut out. The rest lasts 1 + 1.6 + 0.9 = 3.5 s, or
    // 168000 samples.
    edits.slices = {slice(0, 1, 1), slice(1.2, 2, 0.5), slice(2, 3.8, 2)};
    edits.audio.phone = AudioLane{1.5, false, true};
    edits.audio.voice = AudioLane{0.8, false, true};
    edits.audio.clicks.isMuted = false;
    for (double t : {0.1, 0.2, 0.3, 1.3, 1.4, 1.5}) {
        LiveSample sample;
        sample.time = t;
        sample.pointer = Point{0.5, 0.5};
        // Comparing doubles with == is fine here, as the times come from the very same literals.
        sample.isPressed = t == 0.2 || t == 1.4;
        content.log.samples.push_back(sample);
    }
    // At 44.1 kHz the song has to be resampled, and at 0.7 s it must repeat to fill the 3.5 s
    // edit.
    test::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=700:sample_rate=44100:duration=0.7", "-ac", "2",
                  (bundle.musicFolder() / "ABCDEF12-song.flac").string()});
    MusicTrack song = music("ABCDEF12-song.flac");
    song.loops = true;
    song.offset = 0.3;
    song.skip = 0.1;
    edits.audio.music = song;

    const auto whole = ProjectAudioMixer::mix(content, edits, 48000);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->first.size(), 168000u);  // 1 s, 0.8 s at half speed, 1.8 s at double
    for (auto [piece, step] : {std::pair<int64_t, int64_t>{777, 1000}, {97, 4801}, {48000, 4800}, {1 << 22, 1 << 22}}) {
        // The sizes cover reads that straddle pieces (777 by 1000), reads of many pieces at once
        // (97 by 4801), pieces larger than a read, and a single piece larger than the whole mix.
        ProjectAudioMixdown mixdown(content, edits, 48000, {}, piece);
        ASSERT_TRUE(mixdown.hasSound());
        EXPECT_EQ(mixdown.length(), static_cast<int64_t>(whole->first.size()));
        const auto pieces = readAll(mixdown, step);
        // Compared exactly, without a tolerance, so whatever a lane carries from sample to sample
        // must pass unchanged over the border between pieces.
        EXPECT_TRUE(pieces == *whole) << "pieces of " << piece << ", read " << step << " at a time";
    }
    // The lanes do sound: none of them is silently left out.
    ProjectEdits noMusic = edits;
    noMusic.audio.music.reset();
    // Had both ways of mixing dropped the music, the comparisons above would still have held.
    EXPECT_NE(ProjectAudioMixer::mix(content, noMusic, 48000), whole);
}

// A 160-byte document can ask for a day: the mix is made a second at a time, never whole.
TEST_F(ProjectAudioMixdownTest, ADayLongEditIsMixedInPiecesOfBoundedSize) {
    content.audio = writeTrack("audio.pcm", 2, 2);
    content.voice = writeTrack("voice.pcm", 1, 2);
    edits.slices = {slice(0, 86400, 1)};
    edits.audio.clicks.isMuted = false;
    // Made before the mixdown, so that what its constructor allocates counts too.
    test::LargestAllocation largest;
    ProjectAudioMixdown mixdown(content, edits, 48000);
    // The product is 4147200000, too large for a 32-bit int, hence the cast before multiplying.
    EXPECT_EQ(mixdown.length(), int64_t(86400) * 48000);
    std::vector<float> left, right;
    for (int i = 0; i < 30; ++i)
        mixdown.read(4800, left, right);
    EXPECT_EQ(left.size(), 144000u);
    // As floats the whole day would need about 16.6 GB for each channel. The 30 reads gather only
    // 576000 bytes a side, well below the limit.
    EXPECT_LT(largest.bytes(), 4u << 20);
}

// Closing an editor or quitting while an export starts: its mix stops within a piece.
TEST_F(ProjectAudioMixdownTest, AStopEndsTheMixWithinAPiece) {
    content.voice = sparseTrack("voice.pcm", 4 * 3600);
    edits.slices = {slice(0, 4 * 3600, 1)};
    edits.audio.voice.enhances = true;  // measured over the whole edit before the first piece
    std::stop_source stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop.request_stop();
    });
    const auto begun = std::chrono::steady_clock::now();
    // An EXPECT, not an ASSERT: returning early would destroy a thread that has not been joined,
    // which ends the process.
    EXPECT_THROW(ProjectAudioMixdown(content, edits, 48000, stop.get_token()), CancelledError);
    const auto took = std::chrono::steady_clock::now() - begun;
    stopper.join();
    // Includes the 200 ms before the stop is requested.
    EXPECT_LT(took, std::chrono::milliseconds(1500));

    // Stopped between pieces of the reading too.
    edits.audio.voice.enhances = false;
    // A stop source can't be taken back once it has been stopped, so this half needs a new one.
    std::stop_source later;
    ProjectAudioMixdown mixdown(content, edits, 48000, later.get_token());
    std::vector<float> left, right;
    EXPECT_EQ(mixdown.read(96000, left, right), 96000);
    later.request_stop();
    EXPECT_THROW(mixdown.read(96000, left, right), CancelledError);
}

// A small file of a long silence used to become 691 MB of samples for two seconds of edit.
TEST_F(ProjectAudioMixdownTest, ALongSongIsDecodedOnlyAsFarAsTheEditPlaysIt) {
    // Decoded whole at 48 kHz, this would be 1800 x 48000 x 2 channels x 4 bytes = 691200000
    // bytes.
    test::ffmpeg({"-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo", "-t", "1800", "-c:a", "flac",
                  (bundle.musicFolder() / "ABCDEF12-long.flac").string()});
    edits.slices = {slice(0, 2, 1)};
    edits.audio.music = music("ABCDEF12-long.flac");
    test::LargestAllocation largest;
    const auto begun = std::chrono::steady_clock::now();
    ProjectAudioMixdown mixdown(content, edits, 48000);
    ASSERT_TRUE(mixdown.hasSound());
    EXPECT_FALSE(mixdown.musicProblem());
    const auto mixed = readAll(mixdown, 4800);
    EXPECT_EQ(mixed.first.size(), 96000u);
    EXPECT_LT(largest.bytes(), 4u << 20);
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(5));
}

// Unusable music doesn't throw. It was the only lane here, so no sound remains, and the problem
// names the track by its title rather than its file. The second case's file is never created.
TEST_F(ProjectAudioMixdownTest, ASongThatCannotBeUsedIsLeftOutAndSaysWhy) {
    std::ofstream(bundle.musicFolder() / "ABCDEF12-notes.m4a") << "these are notes, not music";
    struct Case {
        std::string file;
        std::string problem;
    };
    for (const Case& c : {Case{"ABCDEF12-notes.m4a", "The music \"Song\" couldn't be used: it isn't a sound file Mirovan can read."},
                          Case{"ABCDEF12-gone.mp3", "The music \"Song\" couldn't be used: its file is missing from the project."}}) {
        edits.audio.music = music(c.file);
        ProjectAudioMixdown mixdown(content, edits, 48000);
        EXPECT_FALSE(mixdown.hasSound()) << c.file;
        EXPECT_EQ(mixdown.musicProblem(), c.problem);
    }
}

}  // namespace
}  // namespace mirovan
