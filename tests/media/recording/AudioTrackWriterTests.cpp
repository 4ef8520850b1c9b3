/*
 * Checks that the writer places sound in its file by the time of each chunk, at 48,000 frames a
 * second, and how it reports a file it can't write. The placement tests go through writeTrack,
 * which appends the chunks in order, waits for finish and reads the bytes back; chunks hold
 * different values, so the bytes show what ended up where. The failure tests drive the writer
 * directly, because they look at its problem before finishing.
 */
#include "media/recording/AudioTrackWriter.h"

#include <gtest/gtest.h>

#include <fstream>

#include "media/MediaTestSupport.h"
#include "media/recording/RecordingTestSupport.h"

namespace mirovan {
namespace {

using test::TemporaryFolder;

// A chunk whose every sample holds `value`, `frames` frames long.
std::vector<uint8_t> chunk(int frames, int channels, uint8_t value) {
    // A sample takes two bytes and both are set to `value`, so a single byte is enough to tell the
    // chunk.
    return std::vector<uint8_t>(static_cast<size_t>(frames * channels * 2), value);
}

std::vector<uint8_t> readAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Written {
    std::optional<AudioTrackInfo> info;
    std::vector<uint8_t> bytes;
};

// The folder is removed on return, so the bytes are copied out first, once finish has completed.
// If there is no file, `bytes` stays empty.
Written writeTrack(const std::vector<std::pair<std::vector<uint8_t>, double>>& chunks, int channels) {
    TemporaryFolder folder;
    ManualExecutor main;
    AudioTrackWriter writer(ConfinedPath(folder.path(), ""), "audio.pcm", channels);
    for (const auto& [data, time] : chunks)
        writer.append(data, time);
    Written written;
    written.info = test::awaitCompletion(main, writer.finish());
    if (std::filesystem::exists(folder / "audio.pcm"))
        written.bytes = readAll(folder / "audio.pcm");
    return written;
}

TEST(AudioTrackWriterTests, KeepsTheFileOnTheRecordingClock) {
    // The first chunk ends at 1200 / 48,000 = 0.025 s. A gap of 30 ms is closed up, while one of
    // 50 ms is filled with 0.050 × 48,000 = 2400 zero frames. Arriving 60 ms early is an overlap
    // of 2880 frames: a chunk of 1200 lies wholly inside it and is dropped, one of 4800 keeps
    // 1920.
    struct Case {
        const char* name;
        int secondFrames;
        double secondTime;
        int64_t silence;  // zero frames between the chunks
        int64_t kept;     // frames kept of the second chunk
    };
    // The first chunk: 1,200 stereo frames at 0.
    const Case cases[] = {
        {"right after", 1200, 0.025, 0, 1200},
        {"30 ms late: joined, no silence", 1200, 0.025 + 0.030, 0, 1200},
        {"50 ms late: silence first", 1200, 0.025 + 0.050, 2400, 1200},
        {"60 ms early and short: dropped", 1200, 0.025 - 0.060, 0, 0},
        {"60 ms early and long: overlap trimmed", 4800, 0.025 - 0.060, 0, 4800 - 2880},
    };
    for (const Case& c : cases) {
        const Written written = writeTrack({{chunk(1200, 2, 1), 0.0}, {chunk(c.secondFrames, 2, 2), c.secondTime}}, 2);
        ASSERT_TRUE(written.info) << c.name;
        EXPECT_EQ(written.info->frames, 1200 + c.silence + c.kept) << c.name;
        ASSERT_EQ(written.bytes.size(), static_cast<size_t>(written.info->frames * 4)) << c.name;
        // A stereo frame is 4 bytes, so byte 4799 is the last of the first chunk. The last byte of
        // silence is at (1200 + 2400) × 4 − 1 = 14,399.
        EXPECT_EQ(written.bytes[1200 * 4 - 1], 1) << c.name;
        if (c.silence > 0) {
            EXPECT_EQ(written.bytes[(1200 + c.silence) * 4 - 1], 0) << c.name;
        }
        if (c.kept > 0) {
            EXPECT_EQ(written.bytes.back(), 2) << c.name;
        }
    }
}

TEST(AudioTrackWriterTests, StartsAtZeroForAnEarlyFirstChunkAndDropsPartialFrames) {
    // The first chunk is moved to 0, not trimmed: 10 ms are 480 frames, more than the 100 it has,
    // yet all 100 are kept.
    const Written early = writeTrack({{chunk(100, 1, 7), -0.01}}, 1);
    ASSERT_TRUE(early.info);
    EXPECT_EQ(early.info->start, 0);
    EXPECT_EQ(early.info->frames, 100);
    EXPECT_EQ(early.info->channels, 1);
    EXPECT_EQ(early.info->sampleRate, 48000);

    // Three bytes are less than one stereo frame of four, so nothing is kept and there is no track
    // to describe.
    const Written partial = writeTrack({{std::vector<uint8_t>(3, 1), 0.0}}, 2);
    EXPECT_FALSE(partial.info);
    EXPECT_TRUE(partial.bytes.empty());

    const Written nothing = writeTrack({}, 2);
    EXPECT_FALSE(nothing.info);
}

TEST(AudioTrackWriterTests, ATrackThatCannotBeOpenedIsAProblemNotAnEmptyTrack) {
    TemporaryFolder folder;
    ManualExecutor main;
    // A folder in the file's place cannot be opened for writing.
    std::filesystem::create_directory(folder / "voice.pcm");
    AudioTrackWriter writer(ConfinedPath(folder.path(), ""), "voice.pcm", 1);
    writer.append(chunk(480, 1, 1), 0.5);
    // Appending after the failed open is allowed; the problem remains and finish gives no track.
    writer.append(chunk(480, 1, 1), 0.51);
    EXPECT_TRUE(writer.problem());
    EXPECT_FALSE(test::awaitCompletion(main, writer.finish()));
}

TEST(AudioTrackWriterTests, AFailedWriteIsAProblemAndStopsTheTrack) {
    ManualExecutor main;
    // /dev/full refuses every write with ENOSPC, like a full disk.
    AudioTrackWriter writer(ConfinedPath("/dev", ""), "full", 2);
    writer.append(chunk(1200, 2, 1), 0);
    writer.append(chunk(1200, 2, 1), 0.025);
    EXPECT_TRUE(writer.problem());
    // Info exists here, but its frames count what was written, not what was appended.
    EXPECT_EQ(writer.info()->frames, 0);
    EXPECT_FALSE(test::awaitCompletion(main, writer.finish()));
}

}  // namespace
}  // namespace mirovan
