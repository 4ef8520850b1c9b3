#include "media/import/AudioExtraction.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "media/MediaTestSupport.h"

namespace mirovan {
namespace {

// The extracted track's frames: interleaved 16-bit stereo.
std::vector<int16_t> readPcm(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The loudest sample of one channel over a tenth of a second from `second`.
double peak(const std::vector<int16_t>& samples, int channel, double second) {
    const auto first = static_cast<size_t>(second * 48000);
    int peak = 0;
    for (size_t frame = first; frame < first + 4800 && 2 * frame + 1 < samples.size(); ++frame)
        peak = std::max(peak, std::abs(int(samples[2 * frame + static_cast<size_t>(channel)])));
    return peak / 32767.0;
}

// Two encoded streams joined, the second with other channels: `mono` a tone on its one
// channel, `rightOnly` a stereo tone on the right channel only, `both` on both.
std::filesystem::path joined(const test::TemporaryFolder& folder, const std::string& name, const std::string& codec,
                             const std::string& extension, const std::vector<std::string>& parts) {
    std::string bytes;
    int index = 0;
    for (const std::string& part : parts) {
        const std::string pan = part == "mono" ? "pan=mono|c0=c0" : part == "rightOnly" ? "pan=stereo|c0=0*c0|c1=c0"
                                                                                         : "pan=stereo|c0=c0|c1=c0";
        const auto file = folder / (name + "-part" + std::to_string(index++) + "." + extension);
        // No tags: the second part's header would be a damaged frame in the middle.
        std::vector<std::string> arguments{"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=1",
                                           "-af", pan, "-c:a", codec};
        if (extension == "mp3")
            arguments.insert(arguments.end(), {"-write_xing", "0", "-id3v2_version", "0"});
        arguments.push_back(file.string());
        test::ffmpeg(arguments);
        std::ifstream in(file, std::ios::binary);
        bytes.append(std::istreambuf_iterator<char>(in), {});
    }
    const auto file = folder / (name + "." + extension);
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

// Sound whose channels change partway used to crash the import in the resampler (set up
// from the first frame only), or keep one channel of the stereo part.
TEST(AudioExtractionTest, SoundThatChangesItsChannelsMidwayKeepsEveryChannel) {
    test::TemporaryFolder folder;
    // A valid MP4 whose AAC changes from mono to stereo, as the ADTS frames are copied in.
    const auto adts = joined(folder, "mono-stereo", "aac", "aac", {"mono", "rightOnly"});
    const auto mp4 = folder / "changing.mp4";
    test::ffmpeg({"-i", adts.string(), "-c", "copy", mp4.string()});
    const std::vector<std::filesystem::path> sources{mp4, joined(folder, "stereo-mono", "libmp3lame", "mp3", {"both", "mono"}),
                                                     joined(folder, "mono-stereo", "libmp3lame", "mp3", {"mono", "rightOnly"})};
    int index = 0;
    for (const auto& source : sources) {
        const ConfinedPath destination(folder.path(), "audio-" + std::to_string(index++) + ".pcm");
        std::optional<AudioTrackInfo> info;
        ASSERT_NO_THROW(info = extractAudio(source, destination, "audio.pcm")) << source;
        ASSERT_TRUE(info) << source;
        EXPECT_NEAR(static_cast<double>(info->frames), 2 * 48000, 0.05 * 2 * 48000) << source;
        const auto samples = readPcm(destination.full());
        // The first second on both sides, and the second one where it was recorded.
        EXPECT_GT(peak(samples, 0, 0.4), 0.05) << source;
        EXPECT_GT(peak(samples, 1, 0.4), 0.05) << source;
        EXPECT_GT(peak(samples, 1, 1.5), 0.05) << source;
        const bool rightOnly = source != sources[1];
        if (rightOnly)
            EXPECT_LT(peak(samples, 0, 1.5), 0.01) << source;
        else
            EXPECT_GT(peak(samples, 0, 1.5), 0.05) << source;
    }
}

}  // namespace
}  // namespace mirovan
