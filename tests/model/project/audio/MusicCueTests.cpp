/*
 * Checks the list of key moments drawn from an edited recording, and the text prompt built around
 * that list. Taps, swipes, flags, zooms and cuts are given in recording time and come out in the
 * time of the finished video, so what was cut away disappears and what was sped up moves closer
 * together. The fixture is small enough to work out each expected time by hand.
 */
#include <gtest/gtest.h>

#include "model/project/audio/MusicCue.h"
#include "model/project/edit/SliceFixture.h"

namespace mirovan {
namespace {

using testing::slice;

// Gestures are spelled out as pointer samples: a run of pressed ones ended by a released one. How
// far the pointer moves in between decides between tap and swipe.
LiveSample pressed(double time, Point pointer) {
    LiveSample sample;
    sample.time = time;
    sample.pointer = pointer;
    sample.isPressed = true;
    return sample;
}

LiveSample released(double time) {
    LiveSample sample;
    sample.time = time;
    sample.pointer = Point{0.5, 0.5};
    return sample;
}

// Ten seconds kept, two cut, eight played at double speed; a tap, a swipe, a zoom and
// two flags.
struct Fixture {
    ProjectEdits edits;
    std::vector<LiveSample> samples;
    RecordingLog log;

    Fixture() {
        // The second slice begins at 10 s in the video and lasts 8 / 2 = 4 s, which makes 14 s in
        // all. Recording time t inside it lands at 10 + (t − 12) / 2.
        edits.slices = {slice(0, 10), slice(12, 20, 2)};
        edits.zooms = {ZoomBlock{.start = 3, .end = 5, .zoom = 2}};
        // The first press moves by 0.01 and counts as a tap, the second by 0.2 and counts as a
        // swipe.
        samples = {released(1.9),          pressed(2, {0.4, 0.4}),  pressed(2.1, {0.41, 0.4}), released(2.2),
                   pressed(13, {0.5, 0.8}), pressed(13.1, {0.5, 0.6}), released(13.2)};
        log.samples = samples;
        log.flags = {4, 15};
    }
};

TEST(SoundtrackBriefTest, MomentsOfASmallProject) {
    Fixture f;
    // The swipe at 13 s lands at 10 + 1 / 2 = 10.5, and the flag at 15 s at 10 + 3 / 2 = 11.5.
    // Cues are sorted by time; at 10 s the cut comes before the speed change it leads into.
    EXPECT_EQ(soundtrackBrief(f.edits, f.samples, f.log), (std::vector<MusicCue>{
                                                              {2, "tap"},
                                                              {3, "zoom in 2.0x"},
                                                              {4, "highlight moment"},
                                                              {5, "zoom out"},
                                                              {10, "hard cut"},
                                                              {10, "2x fast-forward for 4.0 s"},
                                                              {10.5, "swipe"},
                                                              {11.5, "highlight moment"},
                                                          }));
    // Flags are removed by their recording time, 15, not by the 11.5 shown in the brief.
    f.edits.removedFlags = {15};
    EXPECT_EQ(soundtrackBrief(f.edits, f.samples, f.log).size(), 7u);
}

TEST(SoundtrackBriefTest, PromptOfASmallProject) {
    Fixture f;
    // The start and end lines belong to the prompt, not to the brief. Cue times have two decimals,
    // while the total length has one wherever it appears.
    const std::string expected =
        "Compose an instrumental background track for a 14.0-second screen recording of a mobile app demo.\n"
        "\n"
        "Length: exactly 14.0 seconds, starting at 0.0 s.\n"
        "Style: modern, clean and confident, like a product launch video. No vocals.\n"
        "There is a voiceover on top, so keep the mix light and leave room in the mid range.\n"
        "Pick a tempo whose beats land close to the key moments below.\n"
        "\n"
        "Key moments (seconds from the start):\n"
        "- 0.00 s - start\n"
        "- 2.00 s - tap\n"
        "- 3.00 s - zoom in 2.0x\n"
        "- 4.00 s - highlight moment\n"
        "- 5.00 s - zoom out\n"
        "- 10.00 s - hard cut\n"
        "- 10.00 s - 2x fast-forward for 4.0 s\n"
        "- 10.50 s - swipe\n"
        "- 11.50 s - highlight moment\n"
        "- 14.0 s - end, resolve softly\n"
        "\n"
        "Put soft percussive accents on taps and swipes, a short riser before each zoom in, a gentle release on "
        "zoom out, a quick transition on hard cuts, and a busier groove during fast-forward parts. Keep calm "
        "stretches sparse.\n"
        "\n"
        "If you can run code, synthesize the track yourself instead of describing it. On a Mac, use Swift with "
        "AVFoundation and no external dependencies: build the samples in a Float array in one pass, place every "
        "accent at the exact times above, and write a 48 kHz stereo .m4a of exactly 14.0 seconds with "
        "AVAudioFile. Without macOS, use Python with numpy, vectorized operations only (no per-sample loops), and "
        "write a WAV with scipy.io.wavfile. Check the accent times once by reading the file back, then give me the "
        "file to drop into my video editor.";
    // The last argument says whether there is a voiceover and selects the sentence about it.
    EXPECT_EQ(MusicCue::soundtrackPrompt(f.edits, f.samples, f.log, true), expected);
}

TEST(SoundtrackBriefTest, EmptyBriefLeavesAnEmptyLineBetweenStartAndEnd) {
    ProjectEdits edits;
    edits.slices = {slice(0, 8)};
    std::string prompt = MusicCue::soundtrackPrompt(edits, {}, {}, false);
    EXPECT_NE(prompt.find("There is no voiceover, so the music carries the energy.\n"), std::string::npos);
    EXPECT_NE(prompt.find("- 0.00 s - start\n\n- 8.0 s - end, resolve softly\n"), std::string::npos);
    EXPECT_NE(prompt.back(), '\n');
}

TEST(SoundtrackBriefTest, ZoomsJoinedOrCutAway) {
    ProjectEdits edits;
    edits.slices = {slice(0, 10), slice(12, 20)};
    // The blocks are deliberately out of order. The gap from 5 to 5.02 s is too short for a zoom
    // out, so the second block reads as a move. The third lies wholly in the part cut from 10 to
    // 12 s and leaves no cue.
    edits.zooms = {ZoomBlock{.start = 5.02, .end = 7, .zoom = 1.5}, ZoomBlock{.start = 3, .end = 5, .zoom = 2},
                   ZoomBlock{.start = 10.5, .end = 11.5, .zoom = 2}};
    EXPECT_EQ(soundtrackBrief(edits, {}, {}), (std::vector<MusicCue>{{3, "zoom in 2.0x"},
                                                                     {5.02, "zoom moves to 1.5x"},
                                                                     {7, "zoom out"},
                                                                     {10, "hard cut"}}));
}

TEST(SoundtrackBriefTest, SpeedTextsAndTheSixtyCueLimit) {
    ProjectEdits edits;
    // The slices meet at 10 s of the recording, so nothing is cut and no hard cut is listed. The
    // second starts at 10 / 2 = 5 s and lasts 3 / 1.5 = 2 s.
    edits.slices = {slice(0, 10, 2), slice(10, 13, 1.5)};
    auto brief = soundtrackBrief(edits, {}, {});
    EXPECT_EQ(brief, (std::vector<MusicCue>{{0, "2x fast-forward for 5.0 s"}, {5, "1.5x fast-forward for 2.0 s"}}));

    ProjectEdits many;
    many.slices = {slice(0, 100)};
    std::vector<LiveSample> taps;
    // Counts down from 69 and inserts at the front, so the samples end up in rising time order.
    for (int i = 70; i-- > 0;) {
        taps.insert(taps.begin(), {pressed(i, {0.5, 0.5}), released(i + 0.5)});
    }
    auto limited = soundtrackBrief(many, taps, {});
    ASSERT_EQ(limited.size(), 60u);
    // The limit keeps the earliest cues: taps at 0 to 59 s stay and the last ten are dropped.
    EXPECT_EQ(limited.back().time, 59);
}

}  // namespace
}  // namespace mirovan
