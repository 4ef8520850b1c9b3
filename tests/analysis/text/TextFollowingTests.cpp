#include "analysis/text/TextFollowing.h"

#include <gtest/gtest.h>

#include "media/scene/GuiApplication.h"
#include "analysis/text/FrameText.h"
#include "media/project/ScrollingListRecording.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/Task.h"

namespace mirovan {
namespace {

using testing::TemporaryFolder;

class TextFollowingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::ensureGuiApplication();
        s_folder = new TemporaryFolder;
        s_content = new ProjectContent(ProjectContent::load(test::scrollingListRecording(s_folder->path())));
    }
    static void TearDownTestSuite() {
        delete s_content;
        delete s_folder;
    }
    // Where the list's reader sees `text` on the frame at `time`.
    static Rect placeAt(double time, const std::string& text) {
        const auto frame = readFrameNear(*s_content, time, {.native = true});
        if (frame)
            for (const TextLine& line : recognizeTextLines(frame->image, std::nullopt, false))
                if (line.text == text)
                    return line.rect;
        ADD_FAILURE() << text << " is not read at " << time;
        return {};
    }
    static TemporaryFolder* s_folder;
    static ProjectContent* s_content;
};
TemporaryFolder* TextFollowingTest::s_folder = nullptr;
ProjectContent* TextFollowingTest::s_content = nullptr;

TEST_F(TextFollowingTest, ARowOfAScrollingListIsSeenInEveryFrameWhereItHasScrolledTo) {
    const double start = 2;
    const Rect hint = placeAt(start, "Invoice 8");
    std::vector<double> progress;
    const std::vector<TextSighting> sightings =
        trackText("Invoice 8", hint, start, *s_content, [&](double p) { progress.push_back(p); });

    ASSERT_GE(sightings.size(), 148u);  // 30 frames a second over 5 s
    EXPECT_LT(sightings.front().time, 0.04);
    EXPECT_GT(sightings.back().time, 4.9);
    int guesses = 0;
    for (std::size_t i = 0; i < sightings.size(); ++i) {
        const TextSighting& s = sightings[i];
        if (i > 0) {
            EXPECT_GT(s.time, sightings[i - 1].time);
        }
        ASSERT_TRUE(s.rect) << "not seen at " << s.time;
        guesses += s.isGuess;
        // The list moves 120 px a second; the look-alike rows are 4 rows (about 350 px) away.
        const double expected = hint.midY() - test::kScrollingListSpeed * (s.time - start) / test::kScrollingListHeight;
        EXPECT_NEAR(s.rect->midY(), expected, 8.0 / test::kScrollingListHeight) << "at " << s.time;
        EXPECT_NEAR(s.rect->minX(), hint.minX(), 0.01) << "at " << s.time;
    }
    EXPECT_LT(guesses, 15);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(TextFollowingTest, AStopEndsTheFollowWithCancellation) {
    std::stop_source stop;
    int frames = 0;
    auto progress = [&](double) {
        if (++frames == 3)
            stop.request_stop();
    };
    EXPECT_THROW(trackText("Invoice 8", placeAt(2, "Invoice 8"), 2, *s_content, progress, stop.get_token()),
                 CancelledError);
    EXPECT_EQ(frames, 3);
}

}  // namespace
}  // namespace mirovan
