/*
 * Runs set_masks against projects on disk and checks both its answer and the mask regions it
 * stores, then checks the warning for masks whose tracking data can't be used. Box masks are given
 * in device pixels and stored as fractions of the screen, with a time span taken from actions,
 * from start and end, or from the whole recording. Text masks are found by a scripted reader that
 * looks at frames of a video made for the test, so the times at which the text shows are known in
 * advance. A bad element must refuse the whole call and leave the stored masks as they were.
 */
#include "agent/tools/project/MasksTool.h"

#include <gtest/gtest.h>

#include "agent/tools/project/ProjectToolsTestSupport.h"
#include "agent/tools/project/TextPlaceReader.h"
#include "model/mask/MaskTrack.h"
#include "model/mask/SmartMaskFrames.h"
#include "media/MediaTestSupport.h"
#include "media/project/RecordedProject.h"

namespace mirovan {
namespace {

// Sees "Mail: ME@EXAMPLE.COM" in middling grey pictures: those of 0.25 s and 0.5 s in a
// recording that brightens over time. It decides by the picture, not by the order of
// reading, since pictures are read several at once.
struct ScriptedReader : TextPlaceReader {
    // Atomic because readLines can run on several threads at the same time.
    std::atomic<int> reads = 0;
    std::vector<PictureTextLine> readLines(const QImage& picture) override {
        // The longer side of a picture handed to the reader must not exceed 1280 pixels.
        EXPECT_LE(std::max(picture.width(), picture.height()), 1280);
        ++reads;
        // One pixel is enough, since brightenOverTime fills each frame with a single grey.
        const int grey = qGray(picture.pixel(picture.width() / 2, picture.height() / 2));
        // At 200 levels a second the luma is 50 at 0.25 s and 100 at 0.5 s, which both decode to a
        // grey inside these bounds. At the start it is 0 and at 0.75 s it is 150, both outside.
        if (grey >= 20 && grey <= 125)
            return {{"Mail: ME@EXAMPLE.COM", {{0.1, 0.2}, {0.4, 0.04}}}, {"Other", {{0.1, 0.5}, {0.2, 0.04}}}};
        return {};
    }
};

// Replaces the recording's video with one whose brightness grows by 200 levels a second.
void brightenOverTime(const ProjectBundle& bundle, double seconds) {
    // Both chroma planes stay at the neutral 128, so only the luma moves with T and the frames are
    // plain grey. The -y lets ffmpeg overwrite the video that is already in the bundle.
    test::ffmpeg({"-y", "-f", "lavfi", "-i", "color=c=black:size=320x640:rate=30:duration=" + std::to_string(seconds),
                  "-vf", "geq=lum='200*T':cb=128:cr=128", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "30",
                  (bundle.recordingFolder() / "video-0.mov").string()});
}

// The order of the members matters: tools and bundle are built from folder, and path is built from
// bundle, so each must be declared after what it uses.
struct MasksToolTest : ::testing::Test {
    test::TemporaryFolder folder;
    test::ProjectToolsFixture tools{folder.path()};
    // A 320 x 640 screen; actions 1 at 1.0–1.2 s and 2 at 4.0–4.2 s of 6 s.
    ProjectBundle bundle = test::makeProject(folder.path(), 6, test::touchLog({{1, 1.2}, {4, 4.2}}, 6));
    std::string path = R"("project_path":")" + bundle.url().string() + R"(")";

    // Both arguments are pasted in as raw JSON. A non-empty extra must begin with a comma, and
    // elements may be something other than a list, which the refusal cases rely on.
    MCPToolResult masks(const std::string& elements, const std::string& extra = "") {
        return tools.call("set_masks", "{" + path + extra + R"(,"masks":)" + elements + "}");
    }
    // Reads the edits file again on each call, so a check sees what was stored and not only what
    // the tool answered.
    std::vector<MaskRegion> stored() const { return ProjectBundle::readEdits(bundle.editsFile()).masks; }
};

TEST_F(MasksToolTest, BoxMasksCoverActionsSpansOrTheWholeRecording) {
    // The first box runs past the 320 x 640 screen and is cut to it, and its strength of 3 is
    // lowered to 1. The second starts at 160 / 320 = 0.5 and is 64 / 640 = 0.1 high; its unknown
    // transition and its strength given as text fall back to defaults instead of refusing the
    // call. The third has an empty span, 5 to 5, and so covers the whole recording.
    const MCPToolResult result = masks(
        R"([{"x":0,"y":0,"width":5000,"height":5000,"style":"redact","strength":3},
            {"x":160,"y":320,"width":32,"height":64,"first_action":2,"transition":"spin","strength":"x"},
            {"x":0,"y":0,"width":10,"height":10,"start":5,"end":5}])");
    // Action 2 lasts from 4.0 to 4.2 s, and its mask from 3.7 to 5.2 s: it starts 0.3 s early and
    // stays 1.0 s longer.
    EXPECT_EQ(result.joinedText(),
              "3 masks:\n- redact 0.0-6.0 s of the recording\n- blur 3.7-5.2 s of the recording\n"
              "- blur 0.0-6.0 s of the recording");
    const auto saved = stored();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].rect, (Rect{{0, 0}, {1, 1}}));
    EXPECT_DOUBLE_EQ(saved[0].strength, 1);
    EXPECT_DOUBLE_EQ(saved[1].rect.minX(), 0.5);
    EXPECT_NEAR(saved[1].rect.height(), 0.1, 1e-12);
    EXPECT_EQ(saved[1].transition, MaskTransition::none);
    EXPECT_DOUBLE_EQ(saved[1].strength, 0.6);
    EXPECT_DOUBLE_EQ(saved[1].roundness, 0.25);

    // With replace set to false the new mask joins the three stored ones, and an empty list then
    // changes nothing. Without it the list takes the place of what was stored, so an empty one
    // clears the masks.
    EXPECT_EQ(masks(R"([{"x":1,"y":1,"width":1,"height":1}])", R"(,"replace":false)").joinedText().substr(0, 9),
              "4 masks:\n");
    EXPECT_EQ(masks("[]", R"(,"replace":false)").joinedText().substr(0, 9), "4 masks:\n");
    EXPECT_EQ(masks("[]").joinedText(), "No masks.");
    EXPECT_TRUE(stored().empty());
}

TEST_F(MasksToolTest, RefusesTheFirstBadElementAndStoresNothing) {
    // One mask is stored beforehand, so a refused call that cleared or replaced the list would
    // show in the comparison at the end.
    masks(R"([{"x":1,"y":1,"width":1,"height":1}])");
    const auto before = stored();
    struct Case {
        std::string elements;
        std::string message;
    };
    // Masks are numbered from 1 in the messages. In the third case the first element is valid, and
    // still nothing of that list may be kept. An x of 400 lies beyond the 320 pixel width. The
    // project has two actions, so 3 is out of range, and 1e300 must be refused before it is turned
    // into an integer.
    const Case cases[] = {
        {R"({})", "masks must be a list."},
        {R"([{}])", "Mask 1 needs text, or x, y, width and height in device pixels."},
        {R"([{"x":1,"y":1,"width":1,"height":1},{"x":1,"y":1,"width":0,"height":1}])",
         "Mask 2 needs text, or x, y, width and height in device pixels."},
        {R"([{"x":400,"y":1,"width":10,"height":10}])", "Mask 1 lies outside the screen."},
        {R"([{"x":1,"y":1,"width":1,"height":1,"style":"Blur"}])",
         "Mask 1: style must be blur, pixelate, redact or highlight."},
        {R"([{"x":1,"y":1,"width":1,"height":1,"first_action":3,"last_action":2}])",
         "Mask 1: first_action and last_action must be action numbers from scenes, 1-2."},
        {R"([{"x":1,"y":1,"width":1,"height":1,"first_action":1e300}])",
         "Mask 1: first_action and last_action must be action numbers from scenes, 1-2."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(masks(c.elements).joinedText(), c.message) << c.elements;
    EXPECT_EQ(stored(), before);
}

TEST(MasksTextTool, FollowsATextThroughTheRecordingInAnyCase) {
    test::TemporaryFolder folder;
    test::ProjectToolsFixture tools(folder.path());
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", 1.0, false);
    brightenOverTime(bundle, 1.0);
    ScriptedReader reader;
    // The host gets only a pointer, so the reader has to stay alive while the tool runs.
    tools.host.reader = &reader;
    // The first text differs from the reader's line in case and has white space around it, which
    // the answer quotes trimmed. A text that is not found adds no region, so three elements end up
    // as two masks.
    const MCPToolResult result = tools.call(
        "set_masks", R"({"project_path":")" + bundle.url().string() +
                         R"(","masks":[{"text":"  me@example.com\n"},{"text":"absent"},{"x":1,"y":1,"width":1,"height":1}]})");
    EXPECT_EQ(result.joinedText(),
              "\"me@example.com\" is covered in 1 place.\n\"absent\" was not found on screen.\n2 masks:\n"
              "- blur 0.0-1.0 s of the recording\n- blur 0.0-1.0 s of the recording");
    // Four pictures a second, once per text, and for the text found, the pictures around
    // where it shows and where it goes, halving the spacing down to a frame.
    EXPECT_GT(reader.reads, 8);
    // The first pass reads 4 pictures for each of 2 texts, which makes 8. The rest allows five
    // reads at each of the two edges; halving 0.25 s, about 7.5 frames, reaches a single frame in
    // about three steps.
    EXPECT_LE(reader.reads, 8 + 2 * 5);
    const auto saved = ProjectBundle::readEdits(bundle.editsFile()).masks;
    ASSERT_EQ(saved.size(), 2u);
    const auto& keys = saved[0].track.keys();
    ASSERT_GE(keys.size(), 4u) << "seen at 0.25 s and 0.5 s, and read again where it shows and goes";
    // The decoded screen is grey enough for the reader from 0.2 s to 0.6 s (frames of 1/30 s).
    EXPECT_NEAR(keys.front().time, 0.2, 1.0 / 30);
    EXPECT_NEAR(keys.back().time, 0.6, 1.0 / 30);
    // The reader's line starts at 0.1, so the mask adds 0.01 on the left.
    EXPECT_NEAR(saved[0].rect.minX(), 0.09, 1e-9) << "the whole line, grown";
}

TEST(MaskTrackingWarning, NamesSmartMasksWhoseShapeFileIsGoneOrDoesNotDecode) {
    test::TemporaryFolder folder;
    test::FakeProjectHost host(folder.path());
    ProjectAccess access(host);
    // A recorded movie: frames files are held to the pictures it has.
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", 1.0, false);
    EXPECT_EQ(maskTrackingWarning(access, bundle), std::nullopt);

    ProjectEdits edits = ProjectBundle::readEdits(bundle.editsFile());
    MaskRegion kept, lost, damaged;
    // Two times with pictures of side 2 need 2 x 2 x 2 = 8 bytes, four for each time.
    SmartMaskFrames frames;
    frames.times = {0, 0.5};
    frames.side = 2;
    frames.pixels = {255, 0, 0, 0, 0, 255, 0, 0};
    const std::vector<uint8_t> encoded = frames.encodedData();
    // The three masks differ only in their shape file: one that decodes, a name for which nothing
    // was written, and a file that exists but holds no frames. The last two must appear in the
    // warning, in the order of the masks.
    kept.shapeFile = bundle.writeSmartMask(std::string(encoded.begin(), encoded.end()));
    lost.shapeFile = "gone.smartmask";
    damaged.shapeFile = bundle.writeSmartMask("not frames");
    edits.masks = {kept, lost, damaged};
    ProjectBundle::writeEdits(edits, bundle.editsFile());
    // Labels are looked up by id from the same list, so the test doesn't depend on their wording.
    const auto labels = MaskTrack::uniqueLabels(edits.masks);
    EXPECT_EQ(maskTrackingWarning(access, bundle),
              "Warning: tracking data is missing for \"" + labels.at(lost.id) + "\", \"" + labels.at(damaged.id) +
                  "\". These masks cover the box where the object was picked and don't follow it, so check that "
                  "moving objects stay hidden. Follow the shape again in the editor to fix it.");
}

}  // namespace
}  // namespace mirovan
