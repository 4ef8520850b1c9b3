/*
 * Checks what the timeline loads in the background: the order in which thumbnails are requested,
 * the outlines of recorded tracks and songs, and the cancelling of a song that is replaced.
 * Outline tests write small raw files, or let ffmpeg make a song, and compare the peaks with
 * values worked out by hand. The loading test runs a real worker thread and a hand-driven main
 * executor, so results arrive only while the test runs that executor.
 */
#include "editor/timeline/TimelineMedia.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "editor/model/EditorTestSupport.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {
namespace {

using namespace editortest;

TEST(TimelineMediaTest, ThumbnailsAreAskedForCoarseToFineEachOnce) {
    EXPECT_EQ(TimelineMedia::thumbnailOrder(5), (std::vector<int>{0, 4, 2, 1, 3}));
    EXPECT_EQ(TimelineMedia::thumbnailOrder(1), (std::vector<int>{0}));
    // After 0 come the multiples of 128, then the gaps at 64, 32, 16 and so on, so a rough strip
    // covers the whole length early.
    const auto order = TimelineMedia::thumbnailOrder(160);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 10),
              (std::vector<int>{0, 128, 64, 32, 96, 16, 48, 80, 112, 144}));
    // 160 entries, no two equal and the largest 159: no thumbnail is asked for twice.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.size(), 160u);
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(sorted.back(), 159);
}

class TrackWaveformTest : public ::testing::Test {
protected:
    // Writes each sample low byte first, whatever the machine's own byte order: −32768 becomes 00
    // 80. The stream closes when the function returns, so the caller reads a complete file.
    ConfinedPath write(const std::vector<std::int16_t>& samples) {
        std::ofstream out(folder.path() / "track.raw", std::ios::binary);
        for (std::int16_t sample : samples) {
            const unsigned char bytes[2] = {static_cast<unsigned char>(sample & 0xff),
                                            static_cast<unsigned char>((sample >> 8) & 0xff)};
            out.write(reinterpret_cast<const char*>(bytes), 2);
        }
        return ConfinedPath(folder.path(), "track.raw");
    }
    Folder folder;
};

TEST_F(TrackWaveformTest, PeaksAreTakenPerSixtiethOfASecondOverEveryChannel) {
    // 48 kHz stereo: 800 frames a bucket. Three buckets, the last one short; a chunk of
    // the reader ends inside a frame more than once.
    AudioTrackInfo track;
    track.sampleRate = 48000;
    track.channels = 2;
    track.frames = 2000;
    track.start = 1.5;
    std::vector<std::int16_t> samples(2 * 2000, 0);
    // The index is 2 × frame + channel. Frames 10, 900 and 1999 fall into buckets 0, 1 and 2,
    // since 2000 / 800 = 2.5 is rounded up to three.
    samples[2 * 10 + 1] = -32768;  // right channel, first bucket
    samples[2 * 900] = 16384;       // left channel, second bucket
    samples[2 * 1999 + 1] = 8192;   // the last frame
    auto waveform = TimelineMedia::trackWaveform(write(samples), track);
    ASSERT_TRUE(waveform);
    EXPECT_EQ(waveform->start, 1.5);
    EXPECT_EQ(waveform->bucketsPerSecond, 60);
    ASSERT_EQ(waveform->peaks.size(), 3u);
    // −32768 is one step beyond the positive maximum of 32767, yet the peak must not exceed 1.
    EXPECT_FLOAT_EQ(waveform->peaks[0], 1);
    EXPECT_NEAR(waveform->peaks[1], 16384 / 32767.0, 1e-6);
    EXPECT_NEAR(waveform->peaks[2], 8192 / 32767.0, 1e-6);
}

TEST_F(TrackWaveformTest, AFileShorterThanItsDescriptionGivesWhatItHolds) {
    AudioTrackInfo track;
    track.sampleRate = 6000;  // 100 frames a bucket
    track.frames = 100000;
    // 250 samples in one channel fill two buckets of 100 and half of a third; the 100000 frames
    // promised do not add empty ones.
    std::vector<std::int16_t> samples(250, 1000);
    auto waveform = TimelineMedia::trackWaveform(write(samples), track);
    ASSERT_TRUE(waveform);
    EXPECT_EQ(waveform->peaks.size(), 3u);
    // A missing file has no outline.
    EXPECT_FALSE(TimelineMedia::trackWaveform(ConfinedPath(folder.path(), "missing.raw"), track));
}

// A document's sample rate is outside input: at 1 Hz a bucket still holds many frames, and
// at 1e300 Hz the bucket size saturates instead of overflowing.
TEST_F(TrackWaveformTest, ABucketHoldsAHundredFramesWhateverTheRate) {
    // About a million samples, all equally loud, so the number of peaks shows how large the
    // buckets are.
    const std::vector<std::int16_t> samples(1 << 20, 1000);
    const ConfinedPath file = write(samples);
    for (double rate : {1.0, 59.0, 1e300}) {
        AudioTrackInfo track;
        track.sampleRate = rate;
        track.frames = static_cast<std::int64_t>(samples.size());
        const auto waveform = TimelineMedia::trackWaveform(file, track);
        ASSERT_TRUE(waveform) << rate;
        // At 1 Hz a sixtieth of a second is less than one frame; with at least 100 frames a bucket
        // there are no more than 10486 peaks.
        EXPECT_LE(waveform->peaks.size(), samples.size() / 100 + 1) << rate;
        EXPECT_TRUE(std::isfinite(waveform->bucketsPerSecond) && waveform->bucketsPerSecond > 0) << rate;
        // 1000 is only about 0.03 of full scale, so a peak of 1 shows that the outline is scaled
        // to its loudest part.
        EXPECT_FLOAT_EQ(waveform->peak(0, 1e6), 1) << rate;  // normalised
    }
}

TEST_F(TrackWaveformTest, TheSongIsOutlinedAt8000HzAndItsLengthKnown) {
    const auto song = folder.path() / "song.wav";
    // The song is made at 44100 Hz, so decoding has to resample it. The quotes keep a path with
    // spaces in one piece for the shell.
    const std::string command = "ffmpeg -nostdin -v error -f lavfi -i sine=frequency=440:duration=2 -ar 44100 '" +
                                song.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto decoded = TimelineMedia::decodeSong(ConfinedPath(song));
    ASSERT_TRUE(decoded);
    EXPECT_NEAR(decoded->duration, 2, 0.01);
    // A sixtieth of a second at 8000 Hz is 133.3 frames, cut to 133, so the rate is slightly above
    // 60. Two seconds give 16000 / 133 = 120.3, thus 121 peaks.
    EXPECT_NEAR(decoded->waveform.bucketsPerSecond, 8000.0 / 133, 1e-9);
    EXPECT_EQ(decoded->waveform.peaks.size(), std::size_t(std::ceil(decoded->duration * 8000 / 133)));
    EXPECT_FLOAT_EQ(*std::max_element(decoded->waveform.peaks.begin(), decoded->waveform.peaks.end()), 1);
    EXPECT_FALSE(TimelineMedia::decodeSong(ConfinedPath(folder.path() / "none.wav")));
}

TEST(TimelineMediaLoadingTest, ASongReplacedWhileDecodingNeverArrives) {
    Folder folder;
    const auto song = folder.path() / "song.wav";
    const std::string command = "ffmpeg -nostdin -v error -f lavfi -i sine=frequency=440:duration=1 '" +
                                song.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ProjectContent content;
    content.bundle = makeBundle(folder.path(), 0.05);
    content.meta.duration = 0.05;
    ManualExecutor main;
    ThreadPool worker(1, "Timeline.Test");  // one thread: the tasks run in order
    TimelineMedia media(content, worker, main);
    // Even a recording of 0.05 s gets one thumbnail, and the step between thumbnails does not fall
    // below 0.1 s.
    EXPECT_EQ(media.thumbnailCount(), 1);
    EXPECT_DOUBLE_EQ(media.thumbnailStep(), 0.1);
    EXPECT_TRUE(media.sources().empty());

    // The second call removes the song while the first may still be decoding; the late result must
    // then be dropped.
    media.loadMusic(ConfinedPath(song));
    media.loadMusic(std::nullopt);
    std::atomic<bool> drained{false};
    // A marker sent along the same path as the song: with one worker thread it runs after the
    // decoding, and then goes through the main executor. Once it arrives, a result of the first
    // call would have arrived too, so the empty values below are final rather than merely early.
    worker.post([&] { main.post([&] { drained = true; }); });
    ASSERT_TRUE(main.runUntil([&] { return drained.load(); }));
    EXPECT_FALSE(media.musicDuration.get());
    EXPECT_FALSE(media.musicWaveform.get());

    // Loading the same song again must work: the earlier removal cancels one load, not those that
    // follow.
    media.loadMusic(ConfinedPath(song));
    ASSERT_TRUE(main.runUntil([&] { return media.musicDuration.get().has_value(); }));
    EXPECT_NEAR(*media.musicDuration.get(), 1, 0.01);
    EXPECT_TRUE(media.musicWaveform.get());
}

}  // namespace
}  // namespace mirovan
