/*
 * Checks that the writer turns a phone's H.264 packets into movie files, one for each picture size
 * in the first test, without losing or altering a picture. H264TestStream encodes streams,
 * packetOf wraps their parts as packets, and the tests append them in order with a time and
 * whether they are recorded. Once finish has completed, the segments are compared with the
 * expected times, and the hashes of the decoded files show which pictures they hold.
 */
#include "media/recording/PacketSegmentWriter.h"

#include <gtest/gtest.h>

#include "fakes/H264TestStream.h"
#include "fakes/PictureHashes.h"
#include "media/MediaTestSupport.h"
#include "media/recording/RecordingTestSupport.h"

namespace mirovan {
namespace {

using test::TemporaryFolder;
using testing::H264TestStream;

// A configuration is never marked as a key frame; for a picture the flag is worked out from its
// bytes.
PhonePacket packetOf(const std::vector<uint8_t>& bytes, const H264TestStream& stream, bool isConfig) {
    return PhonePacket{SharedBytes::of(bytes), isConfig, !isConfig && isH264KeyFrame(bytes),
                       stream.width, stream.height};
}

// What is passed on is whether `format` was given, not its text. Decoding errors fail the test
// even if the hashes would match.
std::vector<std::string> pictureHashes(const std::filesystem::path& file, const char* format = nullptr) {
    const auto decoded = testing::pictureHashes(file, format != nullptr);
    EXPECT_EQ(decoded.errors, "") << file;
    return decoded.hashes;
}

TEST(PacketSegmentWriterTests, StoresEveryPacketOfTheStreamAcrossAPauseAndATurn) {
    TemporaryFolder folder;
    ManualExecutor main;
    H264TestStream::Encoding encoding;
    encoding.fps = 30;
    const auto paint = [](int index, const H264TestStream::Picture& picture) {
        // Each picture of a stream gets its own brightness (0, 9, 18 and so on, wrapping at 256),
        // so a lost or swapped picture can show up in the hashes.
        for (int plane = 0; plane < 3; ++plane)
            std::memset(picture.planes[plane], (index * 9 + plane * 40) % 256, picture.strides[plane] * 16);
    };
    const auto portrait = H264TestStream::encode(64, 128, 30, encoding, paint);
    const auto landscape = H264TestStream::encode(128, 64, 10, encoding, paint);

    PacketSegmentWriter writer(ConfinedPath(folder.path(), ""), "video");
    // The configuration comes before recording starts and isn't sent again at the resume, so the
    // writer has to keep it.
    writer.append(packetOf(portrait.config, portrait, true), -1, false);
    // Five pictures before the start, ten recorded, five while paused, ten after the resume.
    for (int i = 0; i < 30; ++i) {
        // Pictures 0 to 14 are stamped 0 to 0.467 s, the paused 15 to 19 run from 0.833 to 0.967
        // s, and 20 is at 1.0 s. The unrecorded ones are still appended, because later pictures
        // may need them for decoding.
        const bool recorded = (i >= 5 && i < 15) || i >= 20;
        const double time = i < 15 ? i / 30.0 : 1.0 + (i - 20) / 30.0;
        // Resume has to come before the first picture it applies to. The first file then starts at
        // 0, although picture 5 is stamped 0.167 s.
        if (i == 5)
            writer.resume(0);
        if (i == 20)
            writer.resume(1.0 - 1 / 30.0);
        writer.append(packetOf(portrait.frames[i], portrait, false), time, recorded);
    }
    // The phone turns: a new configuration and key frame of the other size.
    writer.append(packetOf(landscape.config, landscape, true), 1.4, true);
    for (int i = 0; i < 10; ++i)
        writer.append(packetOf(landscape.frames[i], landscape, false), 1.4 + i / 30.0, true);
    // The last picture is at 1.4 + 9 / 30 = 1.7 s, so the end of 2.0 s checked below comes from
    // this call.
    const auto segments = test::awaitCompletion(main, writer.finish(2.0));

    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].file, "video-0.mov");
    EXPECT_EQ(segments[0].start, 0);
    EXPECT_EQ(segments[0].width, 64);
    EXPECT_EQ(segments[0].height, 128);
    EXPECT_EQ(segments[1].file, "video-1.mov");
    EXPECT_NEAR(segments[1].start, 1.4, 1e-9);
    EXPECT_EQ(segments[1].width, 128);
    EXPECT_EQ(segments[1].end, 2.0);
    EXPECT_FALSE(writer.problem());

    // Every picture the phone sent is in the files, decoded exactly as from the stream.
    portrait.writeAnnexB(folder / "portrait.h264");
    landscape.writeAnnexB(folder / "landscape.h264");
    for (const auto& [segment, source] : {std::pair{0, "portrait.h264"}, std::pair{1, "landscape.h264"}}) {
        const auto file = folder / segments[segment].file;
        const auto expected = pictureHashes(folder / source, "h264");
        // Without the count, two empty lists would compare as equal.
        ASSERT_EQ(expected.size(), segment == 0 ? 30u : 10u);
        EXPECT_EQ(pictureHashes(file), expected) << segments[segment].file;
    }
    // The first file lasts until the turn.
    EXPECT_NEAR(segments[0].end, 1.4, 1e-9);
}

TEST(PacketSegmentWriterTests, PicturesThatCannotBeDecodedWaitForTheNextKeyFrame) {
    TemporaryFolder folder;
    ManualExecutor main;
    const auto first = H264TestStream::make(64, 64, 4, 30);
    const auto second = H264TestStream::make(64, 64, 3, 30, 120);
    PacketSegmentWriter writer(ConfinedPath(folder.path(), ""), "video");
    // Pictures before any configuration, and a group seen only from its middle.
    writer.append(packetOf(first.frames[0], first, false), 0.0, true);
    writer.append(packetOf(first.config, first, true), 0.05, true);
    writer.append(packetOf(first.frames[2], first, false), 0.1, true);
    writer.append(packetOf(first.frames[3], first, false), 0.2, true);
    // The key frame came before its configuration and can't be used, so pictures 2 and 3 have
    // nothing to be decoded from. They must not open a file.
    EXPECT_TRUE(writer.segments().empty());
    writer.append(packetOf(second.config, second, true), 0.25, true);
    for (int i = 0; i < 3; ++i)
        writer.append(packetOf(second.frames[i], second, false), 0.3 + i * 0.1, true);
    const auto segments = test::awaitCompletion(main, writer.finish(0));
    // The file opens with the key frame at 0.3 s, not with the configuration at 0.25 s, and still
    // gets number 0, as the dropped pictures used none up.
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_NEAR(segments[0].start, 0.3, 1e-9);
    EXPECT_EQ(pictureHashes(folder / "video-0.mov").size(), 3u);
}

}  // namespace
}  // namespace mirovan
