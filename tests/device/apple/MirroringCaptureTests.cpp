/*
 * Follows a mirrored phone screen from choosing its window, through finding the opaque picture
 * inside the frame and composing crops, to showing frames and posting input back. The pure
 * geometry, alpha and text-splitting functions are tested alone with small numbers. The fixture
 * then joins a MirroringCapture to the fake platform, feeds it samples with chosen times and reads
 * what was shown, reconfigured or posted. Input needs a started capture, because the process that
 * receives it comes from the chosen window. The last test covers the choice of a cabled phone and
 * its error texts.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "device/apple/AppleTestSupport.h"
#include "device/apple/FakeApplePlatforms.h"
#include "device/apple/IOSScreenCapture.h"
#include "device/apple/MirroringCapture.h"
#include "device/apple/OpaqueContent.h"
#include "device/apple/UTF16Pieces.h"
#include "platform/RectNear.h"

namespace mirovan {
namespace {

using testing::expectRectNear;

// The first window belongs to another bundle and the second, only 100 points wide, is too small,
// so the third is taken although it comes last. A lone window of 300 × 200 is refused too, which
// shows that the height counts as well as the width.
TEST(MirroringGeometry, PicksTheMirroringWindowAndItsScreensScale) {
    const std::vector<ShareableWindow> windows{
        {"com.other", {{0, 0}, {400, 800}}, 5},
        {kMirroringBundleID, {{0, 0}, {100, 600}}, 7},
        {kMirroringBundleID, {{2000, 100}, {300, 600}}, 7},
    };
    const auto chosen = chooseMirroringWindow(windows);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->frame.width(), 300);
    EXPECT_FALSE(chooseMirroringWindow({{kMirroringBundleID, {{0, 0}, {300, 200}}, 7}}));
    const std::vector<DisplayScreen> screens{{{{0, 0}, {1920, 1080}}, 1}, {{{1920, 0}, {2560, 1440}}, 2.5}};
    // The window starts at x = 2000, inside the second screen, which spans 1920 to 4480.
    EXPECT_EQ(backingScaleFor(chosen->frame, screens), 2.5);
    EXPECT_EQ(backingScaleFor({{10, 10}, {300, 600}}, screens), 1);
    // This window spans x from -900 to -600 and touches neither screen, so the fallback scale of 2
    // applies instead of either screen's own.
    EXPECT_EQ(backingScaleFor({{-900, 0}, {300, 600}}, screens), 2.0);
}

TEST(MirroringGeometry, CropsComposeAndPointersFollowThem) {
    // The second crop is a fraction of the first, not of the window: x = 0.1 + 0.25 × 0.8 = 0.3
    // and width = 0.5 × 0.8 = 0.4. The source rectangle is in points, so 0.3 × 400 = 120 and 0.4 ×
    // 400 = 160, while the output size is in pixels, 160 × 2 = 320.
    const MirroringFraming framing = composeCrop({{0.1, 0.1}, {0.8, 0.8}}, {{0.25, 0}, {0.5, 1}}, {{0, 0}, {400, 800}}, 2);
    expectRectNear(framing.crop, {{0.3, 0.1}, {0.4, 0.8}});
    expectRectNear(framing.sourceRect, {{120, 80}, {160, 640}});
    EXPECT_EQ(framing.outputWidth, 320);
    EXPECT_EQ(framing.outputHeight, 1280);
    // A pointer position is a fraction of the cropped picture, so it goes through the crop and
    // then the window's origin: x = 100 + 400 × (0.1 + 0.5 × 0.8) = 300 and y = 50 + 800 × (0.05 +
    // 0.5 × 0.9) = 450.
    const Point at = mirroringPointerLocation({{100, 50}, {400, 800}}, {{0.1, 0.05}, {0.8, 0.9}}, 0.5, 0.5);
    EXPECT_NEAR(at.x, 300, 1e-9);
    EXPECT_NEAR(at.y, 450, 1e-9);
    // Small rounding gaps at the borders still count as the whole frame, which avoids a pointless
    // reframing; a margin of one per cent does not.
    EXPECT_TRUE(isWholeFrame({{0.002, 0.001}, {0.997, 0.998}}));
    EXPECT_FALSE(isWholeFrame({{0.01, 0}, {0.99, 1}}));
}

TEST(OpaqueContent, FindsTheLongestOpaqueBlock) {
    // The result is a half-open range: {1, 3} means the elements 1 and 2. Both runs here have
    // length two, and the earlier one wins.
    EXPECT_EQ(longestTrueRun({false, true, true, false, true, true}), (std::pair<std::size_t, std::size_t>{1, 3}));
    EXPECT_EQ(longestTrueRun({true, false, true, true, true}), (std::pair<std::size_t, std::size_t>{2, 5}));
    EXPECT_EQ(longestTrueRun({false, false}), std::nullopt);
    // 10 × 10: rows 2–7 opaque from column 3 to 9; a stray opaque row 0 is too short a run.
    std::vector<uint8_t> alpha(100, 0);
    for (int column = 0; column < 10; ++column)
        alpha[column] = 255;
    // The value 210 counts as opaque although it is below 255, while the 100 used for the holes
    // does not.
    for (int row = 2; row < 8; ++row)
        for (int column = 3; column < 10; ++column)
            alpha[row * 10 + column] = 210;
    alpha[4 * 10 + 5] = 100;  // one hole stays inside: 60 % of a row is enough
    // The result is in fractions of the picture: columns 3 to 9 of 10 give x = 0.3 and width 0.7,
    // rows 2 to 7 give y = 0.2 and height 0.6.
    const auto rect = opaqueContentRect(alpha.data(), alpha.size(), 10, 10);
    ASSERT_TRUE(rect);
    expectRectNear(*rect, {{0.3, 0.2}, {0.7, 0.6}});
    // With two holes row 4 has 5 of 10 opaque pixels, below the 60 % needed. That leaves rows 2–3
    // against rows 5–7.
    alpha[4 * 10 + 6] = 100;  // now row 4 breaks the run: rows 5–7 are the longest
    expectRectNear(*opaqueContentRect(alpha.data(), alpha.size(), 10, 10), {{0.3, 0.5}, {0.7, 0.3}});
    // One byte fewer than width × height is refused, so the buffer is not read past its end; a
    // zero width is refused as well.
    EXPECT_FALSE(opaqueContentRect(alpha.data(), 99, 10, 10));
    EXPECT_FALSE(opaqueContentRect(alpha.data(), alpha.size(), 0, 10));
    const std::vector<uint8_t> clear(100, 0);
    EXPECT_FALSE(opaqueContentRect(clear.data(), clear.size(), 10, 10));
}

// A BGRA frame whose pixels are opaque inside `content` (fractions) and clear outside.
VideoFrameRef windowFrame(int width, int height, const Rect& content) {
    // The buffer starts as zeros, and only the fourth byte of a pixel, its alpha, is ever set. The
    // colour stays black everywhere, so a detector can succeed by reading alpha alone.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    // The lower bound is included and the upper one excluded: in a frame 100 wide, content from
    // 0.2 with width 0.6 fills the columns 20 to 79.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            if (column >= content.minX() * width && column < content.maxX() * width && row >= content.minY() * height &&
                row < content.maxY() * height)
                pixels[(static_cast<std::size_t>(row) * width + column) * 4 + 3] = 255;
    return std::make_shared<VideoFrame>(width, height, width * 4, std::move(pixels));
}

// Tries a large and a small frame, since the answer is a fraction of the frame and must not depend
// on its size in pixels.
TEST(MirroringGeometry, DetectsTheScreenInTheAlphaOfAFrame) {
    const auto detected = detectContentRect(*windowFrame(600, 1200, {{0.1, 0.05}, {0.8, 0.9}}));
    ASSERT_TRUE(detected);
    expectRectNear(*detected, {{0.1, 0.05}, {0.8, 0.9}});
    const auto small = detectContentRect(*windowFrame(100, 200, {{0.2, 0}, {0.6, 1}}));
    ASSERT_TRUE(small);
    expectRectNear(*small, {{0.2, 0}, {0.6, 1}});
}

TEST(MirroringText, PiecesOfSixteenUnitsNeverSplitACharacter) {
    // Reduces the pieces to their lengths in UTF-16 units, the unit in which the limit of 16 is
    // counted.
    const auto units = [](const std::vector<std::u16string>& pieces) {
        std::vector<std::size_t> sizes;
        for (const auto& piece : pieces)
            sizes.push_back(piece.size());
        return sizes;
    };
    EXPECT_EQ(units(utf16Pieces(std::string(40, 'x'), 16)), (std::vector<std::size_t>{16, 16, 8}));
    EXPECT_TRUE(utf16Pieces("", 16).empty());
    // 15 letters then an emoji (2 units): the emoji moves whole to the next piece.
    const auto emoji = utf16Pieces(std::string(15, 'a') + "\xF0\x9F\x98\x80", 16);
    EXPECT_EQ(units(emoji), (std::vector<std::size_t>{15, 2}));
    // A family joined by zero-width joiners (8 units) and flags (4 units each) stay whole.
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    const std::string flag = "\xF0\x9F\x87\xBA\xF0\x9F\x87\xA6";
    // Ten letters and the family would need 18 units, so the first piece ends at 10. The family
    // and two flags then fill the next piece exactly, 8 + 4 + 4 = 16, and the third flag is left
    // with 4.
    EXPECT_EQ(units(utf16Pieces(std::string(10, 'a') + family + flag + flag + flag, 16)),
              (std::vector<std::size_t>{10, 16, 4}));
    // An accent stays with its letter.
    EXPECT_EQ(units(utf16Pieces(std::string(15, 'a') + "e\xCC\x81", 16)), (std::vector<std::size_t>{15, 2}));
    // Broken UTF-8 yields no pieces at all, not even the valid letters before the bad byte.
    EXPECT_TRUE(utf16Pieces("bad \xC3", 16).empty());
}

// Joins a real MirroringCapture to the fake platform. Members are built in the order they are
// declared, so the platform has to stay above the capture that is constructed with it.
class Mirroring : public ::testing::Test {
protected:
    Mirroring() {
        // Only the time of each shown frame is kept, in seconds, so the list can be compared with
        // the times passed to handleSample.
        m_capture.setOnFrame([this](VideoFrameRef, SteadyTime time) {
            m_shown.push_back(std::chrono::duration<double>(time.time_since_epoch()).count());
        });
    }
    void start() { test::finish(m_main, m_capture.start()); }

    ManualExecutor m_main;
    test::FakeMirroringPlatform m_platform;
    MirroringCapture m_capture{m_platform};
    std::vector<double> m_shown;
};

// The capture looks for margins at most once a second, counted from the last detection. At 10.0 it
// finds them and asks the stream for a new crop; at 11.0 it looks again and finds nothing to trim.
TEST_F(Mirroring, CropsToThePhoneOnceASecondAndDropsTheReframedFrame) {
    start();
    EXPECT_EQ(m_platform.streamSize, (std::pair<int, int>{800, 1600}));  // no screen: scale 2
    const VideoFrameRef margins = windowFrame(200, 400, {{0.1, 0}, {0.8, 1}});
    const VideoFrameRef whole = windowFrame(200, 800, {{0, 0}, {1, 1}});
    m_capture.handleSample({margins, 10.0, true});   // first complete frame: detected, cropped, dropped
    m_capture.handleSample({margins, 10.5, true});   // within the second: shown as it is
    m_capture.handleSample({whole, 11.0, true});     // detected again: already whole, shown
    m_capture.handleSample({whole, 11.2, false});    // incomplete
    m_capture.handleSample({nullptr, 12.5, true});   // no picture
    // The frame of 10.0 is missing because it still has the margins that the new crop removes. The
    // samples at 11.2 and 12.5 are missing because they are incomplete or empty.
    EXPECT_EQ(m_shown, (std::vector<double>{10.5, 11.0}));
    // A single configuration proves that the whole frame at 11.0 did not trigger a second one.
    ASSERT_EQ(m_platform.stream->configurations.size(), 1u);
    const auto& [source, width, height] = m_platform.stream->configurations[0];
    // The crop of 0.1 and 0.8 applied to a window 400 points wide gives x = 40 and width 320,
    // hence 640 pixels at scale 2.
    expectRectNear(source, {{40, 0}, {320, 800}});
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 1600);
    // The crop found at 10.0 stays in force after the later whole frame, since that frame was
    // already cropped by it.
    expectRectNear(m_capture.crop(), {{0.1, 0}, {0.8, 1}});
    m_capture.stop();
    EXPECT_TRUE(m_platform.stream->stopped);
}

// No sample is fed here, so the crop is still the whole window, and the corners of the picture are
// the corners of the window at (100, 50) and (500, 850).
TEST_F(Mirroring, PostsPointerAndKeysOnlyWhenTrusted) {
    m_capture.sendPointer(AndroidTouchAction::down, 0.5, 0.5);  // before start: no process
    start();
    m_capture.sendPointer(AndroidTouchAction::down, 0.5, 0.5);
    m_capture.sendPointer(AndroidTouchAction::move, 0, 1);
    m_capture.sendPointer(AndroidTouchAction::up, 1, 0);
    // Three events and not four: the press sent before start() was dropped, not queued.
    ASSERT_EQ(m_platform.mice.size(), 3u);
    EXPECT_EQ(std::get<1>(m_platform.mice[0]), PostedMouseEvent::leftDown);
    EXPECT_EQ(std::get<2>(m_platform.mice[0]), (Point{300, 450}));
    EXPECT_EQ(std::get<1>(m_platform.mice[1]), PostedMouseEvent::leftDragged);
    EXPECT_EQ(std::get<2>(m_platform.mice[1]), (Point{100, 850}));
    EXPECT_EQ(std::get<1>(m_platform.mice[2]), PostedMouseEvent::leftUp);
    m_capture.typeText(std::string(20, 'k'));
    m_capture.pressKey(18, 0x100000);
    // Twenty letters split into pieces of 16 and 4, each posted as key down and key up, which
    // makes four events; pressKey adds two more.
    ASSERT_EQ(m_platform.keys.size(), 6u);
    using Key = std::tuple<int32_t, uint16_t, bool, uint64_t, std::u16string>;
    const std::u16string firstSixteen(16, u'k');
    // Typed text travels in the string with key code 0 and no flags, and the key-up event repeats
    // the same string. A pressed key does the reverse: a code and flags with empty text.
    EXPECT_EQ(m_platform.keys[0], (Key{42, 0, true, 0, firstSixteen}));
    EXPECT_EQ(m_platform.keys[1], (Key{42, 0, false, 0, firstSixteen}));
    EXPECT_EQ(std::get<4>(m_platform.keys[2]), std::u16string(4, u'k'));
    EXPECT_EQ(m_platform.keys[4], (Key{42, 18, true, 0x100000, {}}));
    // Trust is withdrawn after the start, so the capture has to ask again when input is sent and
    // may not rely on an earlier answer.
    m_platform.trusted = false;
    m_capture.typeText("x");
    m_capture.sendPointer(AndroidTouchAction::down, 0.5, 0.5);
    EXPECT_EQ(m_platform.keys.size(), 6u);
    EXPECT_EQ(m_platform.mice.size(), 3u);
}

TEST_F(Mirroring, NoWindowNoCapture) {
    // The bundle and process match, but 100 × 100 points is too small to be the phone, so start()
    // fails just as it does without a window.
    m_platform.windows = {{kMirroringBundleID, {{0, 0}, {100, 100}}, 42}};
    EXPECT_THROW(test::finish(m_main, m_capture.start()), MirroringCaptureError);
    UnavailableMirroringPlatform none;
    MirroringCapture here(none);
    try {
        test::finish(m_main, here.start());
        // Reached only if start() returns normally; without it a missing exception would let the
        // test pass.
        FAIL();
    } catch (const MirroringCaptureError& error) {
        EXPECT_STREQ(error.what(), "Open iPhone Mirroring and unlock it, then try again. Mirovan also needs Screen "
                                   "Recording access.");
    }
}

// The choice depends on the second field, "iOS Device", and then on list order: the webcam in
// front is skipped and p1 is taken before p2.
TEST(CabledIPhone, TakesTheFirstIOSDeviceOnly) {
    const std::vector<CaptureDeviceInfo> devices{
        {"cam", "UVC Camera VendorID_1452", "FaceTime HD"}, {"p1", "iOS Device", "Ann's iPhone"},
        {"p2", "iOS Device", "Bob's iPhone"}};
    EXPECT_EQ(chooseCabledIPhone(devices)->uniqueID, "p1");
    // With just the webcam connected there is no result, so an ordinary camera is never used as a
    // substitute.
    EXPECT_FALSE(chooseCabledIPhone({devices[0]}));
    EXPECT_STREQ(IOSScreenCaptureError(IOSScreenCaptureError::Kind::notConnected).what(),
                 "Connect an iPhone with a cable, unlock it and tap Trust.");
    EXPECT_STREQ(IOSScreenCaptureError(IOSScreenCaptureError::Kind::unavailable).what(),
                 "The iPhone screen isn't available for capture right now.");
    EXPECT_STREQ(IOSScreenCaptureError(IOSScreenCaptureError::Kind::accessDenied).what(),
                 "Allow Mirovan to use the camera in System Settings \u203A Privacy & Security \u203A Camera. macOS "
                 "treats a connected iPhone's screen as a camera.");
}

}  // namespace
}  // namespace mirovan
