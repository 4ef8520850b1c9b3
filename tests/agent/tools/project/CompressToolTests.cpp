/*
 * Checks the compress tool from its target text to the finished file. The first tests cover the
 * two text helpers alone, reading a target and writing a file size; the last encodes a real movie
 * and probes the copy. A target comes back as either a CompressionTarget or a refusal message, so
 * both outcomes are compared as one variant.
 */
#include "agent/tools/project/CompressTool.h"

#include <gtest/gtest.h>

#include "agent/tools/project/ProjectToolsTestSupport.h"

namespace mirovan {
namespace {

std::variant<CompressionTarget, std::string> target(const char* text) { return compressionTarget(std::string(text)); }

TEST(CompressionTargetText, ReadsHalfSharingAndWholeMegabytesAndRefusesTheRest) {
    // The letters "mb" are dropped wherever they stand, so "2mb5" reads as 25. Spaces, tabs and
    // one leading plus are accepted around a number.
    for (const char* text : {"25mb", "25 MB", "25", "+25", " 25mb\t", "2mb5"})
        EXPECT_EQ(target(text), (std::variant<CompressionTarget, std::string>(CompressionTarget::limit(25)))) << text;
    EXPECT_EQ(target("HALF"), (std::variant<CompressionTarget, std::string>(CompressionTarget::half())));
    EXPECT_EQ(target("Sharing"), (std::variant<CompressionTarget, std::string>(CompressionTarget::sharing())));
    const std::string refusal = "target must be half, sharing or a limit like 25mb.";
    // The words half and sharing must match without surrounding spaces, unlike numbers, and a line
    // break is not trimmed. The long run of digits gets this general refusal, not the one that
    // names the maximum.
    for (const char* text : {"0mb", "-5", "1.5mb", "25 megabytes", " half", "half ", "", "++5", "+-5", "25\n",
                             "99999999999999999999mb"})
        EXPECT_EQ(target(text), (std::variant<CompressionTarget, std::string>(refusal))) << text;
    EXPECT_EQ(compressionTarget(std::nullopt), (std::variant<CompressionTarget, std::string>(refusal)));
    // Beyond the compressor's whole-number range: refused, never wrapped around.
    EXPECT_EQ(target("2147483648mb"),
              (std::variant<CompressionTarget, std::string>("target must be a limit of at most 2147483647mb.")));
    EXPECT_EQ(target("2147483647"), (std::variant<CompressionTarget, std::string>(CompressionTarget::limit(2147483647))));
}

// Kilobytes print whole and megabytes with one decimal, where a zero is dropped. 999,999 bytes
// round up to the next unit instead of printing 1000 KB.
TEST(FileSizeText, WritesDecimalUnits) {
    EXPECT_EQ(fileSizeText(0), "Zero KB");
    EXPECT_EQ(fileSizeText(999), "999 bytes");
    EXPECT_EQ(fileSizeText(12'345), "12 KB");
    EXPECT_EQ(fileSizeText(12'300'000), "12.3 MB");
    EXPECT_EQ(fileSizeText(999'999), "1 MB");
    EXPECT_EQ(fileSizeText(2'000'000'000), "2 GB");
}

TEST(CompressTool, WritesASmallerHevcMain10CopyBesideTheMovie) {
    test::TemporaryFolder folder;
    test::ProjectToolsFixture tools(folder.path());
    const auto movie = folder / "Demo.mp4";
    test::makeMovie(movie, 1.0, 30, "libx264", true);
    const std::string video = R"("video_path":")" + movie.string() + R"(")";

    // The target is invalid too, so this answer shows that the file is checked first.
    EXPECT_EQ(tools.call("compress", R"({"video_path":")" + (folder / "none.mp4").string() + R"(","target":"x"})")
                  .joinedText(),
              "No video at video_path.");
    // The target must be a JSON string: the number 25 is refused although the text "25" is a valid
    // limit.
    EXPECT_EQ(tools.call("compress", "{" + video + R"(,"target":25})").joinedText(),
              "target must be half, sharing or a limit like 25mb.");
    const MCPToolResult folderResult =
        tools.call("compress", R"({"video_path":")" + folder.path().string() + R"(","target":"half"})");
    EXPECT_TRUE(folderResult.joinedText().starts_with("Compression failed: ")) << folderResult.joinedText();

    const MCPToolResult result = tools.call("compress", "{" + video + R"(,"target":"25mb"})");
    ASSERT_FALSE(result.isError) << result.joinedText();
    const auto copy = folder / "Demo compressed.mp4";
    EXPECT_TRUE(result.joinedText().starts_with("Compressed: " + copy.string() + "\nSize: ")) << result.joinedText();
    const auto info = test::probe(copy);
    EXPECT_EQ(info["streams"][0]["codec_name"], "hevc");
    EXPECT_EQ(info["streams"][0]["profile"], "Main 10");
    // The limit counts decimal megabytes, 25 × 1,000,000 bytes.
    EXPECT_LE(std::filesystem::file_size(copy), 25'000'000u);
}

}  // namespace
}  // namespace mirovan
