/*
 * Follows a row of text through recordings of a scrolling list and compares each sighting with
 * where the list must have carried it. trackText gets the text, a place where it was read and the
 * time of that frame, and works from there towards both ends of the recording. Its result must be
 * the same whether it runs alone or is given a pool of helpers. Progress must never go back and
 * must end at 1, and a stop must end the follow with CancelledError.
 */
#include "analysis/text/TextFollowing.h"

#include <gtest/gtest.h>

#include "media/scene/GuiApplication.h"
#include "analysis/text/FrameText.h"
#include "media/project/ScrollingListRecording.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/Task.h"
#include "platform/core/ThreadPool.h"

#include <cmath>
#include <mutex>
#include <set>
#include <thread>

namespace mirovan {
namespace {

using testing::TemporaryFolder;

class TextFollowingTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the tests share one recording and must not change it. The
    // content is loaded from files in the folder, so the folder is made first and deleted last.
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
        // A miss is recorded as a failure but doesn't end the test, which goes on with an empty
        // place.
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
    // Starting at 2 s, the follow must still reach back to the beginning. At 30 frames a second
    // the second frame is at 0.033 s, so one missing first frame is tolerated.
    EXPECT_LT(sightings.front().time, 0.04);
    EXPECT_GT(sightings.back().time, 4.9);
    int guesses = 0;
    for (std::size_t i = 0; i < sightings.size(); ++i) {
        const TextSighting& s = sightings[i];
        if (i > 0) {
            EXPECT_GT(s.time, sightings[i - 1].time);
        }
        ASSERT_TRUE(s.rect) << "not seen at " << s.time;
        // A guess adds one. The limit of 15 below keeps guesses under about a tenth of the
        // sightings.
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

// Spread over helpers, the backward pass reads on another thread with an engine of its
// own, and the follow sees exactly what it sees alone.
TEST_F(TextFollowingTest, AFollowSpreadOverHelpersSeesWhatASerialFollowSees) {
    // The middle of the 5 s recording, which gives the backward and the forward pass about equal
    // work.
    const double start = 2.5;
    const Rect hint = placeAt(start, "Invoice 8");
    const std::vector<TextSighting> serial = trackText("Invoice 8", hint, start, *s_content, {});
    ThreadPool helpers(2);
    std::mutex lock;
    std::set<std::thread::id> reporters;
    std::vector<double> progress;
    // Called from both passes' threads, so the lock guards the set and the list. The order of the
    // list is the order in which the reports got the lock.
    auto report = [&](double p) {
        std::lock_guard held(lock);
        reporters.insert(std::this_thread::get_id());
        progress.push_back(p);
    };
    const std::vector<TextSighting> spread = trackText("Invoice 8", hint, start, *s_content, report, {}, &helpers);
    EXPECT_EQ(spread, serial);
    EXPECT_GE(serial.size(), 148u);
    EXPECT_EQ(reporters.size(), 2u) << "the backward pass ran on a helper";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1);
}

// From the beginning the forward pass is nearly all the work; with a helper it has the
// reads of its coming frames made ahead. Through steady scrolling, a rest, a fling that
// outruns every guess, the text gone and back, it sees what it sees alone.
TEST_F(TextFollowingTest, AFollowFromTheBeginningWithItsReadsMadeAheadSeesWhatASerialFollowSees) {
    TemporaryFolder folder;
    // The list's top goes from 160 to 100 in the first second, rests until 1.5 s, drops at 800 px
    // a second to -700 at 2.5 s, stays there until 3 s and comes back at 600 px a second. That is
    // 2 px a frame at first and nearly 27 in the fling.
    const ProjectContent content = ProjectContent::load(
        test::listRecording(folder.path(), {.rate = 30,
                                            .duration = 4,
                                            .top = "if(lt(t,1),160-60*t,if(lt(t,1.5),100,if(lt(t,2.5),100-800*(t-1.5),"
                                                   "if(lt(t,3),-700,-700+600*(t-3)))))"}));
    const auto first = readFrameNear(content, 0, {.native = true});
    ASSERT_TRUE(first);
    // placeAt reads only the shared recording, so the hint is looked up here. If the row isn't
    // found, the height stays 0 and the assertion below stops the test.
    Rect hint;
    for (const TextLine& line : recognizeTextLines(first->image, std::nullopt, false))
        if (line.text == "Invoice 8")
            hint = line.rect;
    ASSERT_GT(hint.height(), 0);

    const std::vector<TextSighting> serial = trackText("Invoice 8", hint, 0, content, {});
    ThreadPool helpers(1);
    std::vector<double> progress;
    const std::vector<TextSighting> ahead = trackText(
        "Invoice 8", hint, 0, content, [&](double p) { progress.push_back(p); }, {}, &helpers);
    EXPECT_EQ(ahead, serial);
    ASSERT_GE(serial.size(), 118u);
    // Frames are 0.033 s apart, so the nearest one is at most 0.017 s from the time asked for,
    // within the 0.02 allowed.
    auto seenAt = [&](double time) {
        for (const TextSighting& s : serial)
            if (std::abs(s.time - time) < 0.02)
                return s.rect.has_value();
        return false;
    };
    EXPECT_TRUE(seenAt(0.5) && seenAt(1.2) && seenAt(3.9)) << "followed, resting and back";
    EXPECT_FALSE(seenAt(2.8)) << "gone";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1);
}

TEST_F(TextFollowingTest, AStopEndsTheFollowWithCancellation) {
    std::stop_source stop;
    // A plain int is enough, since without helpers the reports come on the calling thread.
    int frames = 0;
    auto progress = [&](double) {
        if (++frames == 3)
            stop.request_stop();
    };
    EXPECT_THROW(trackText("Invoice 8", placeAt(2, "Invoice 8"), 2, *s_content, progress, stop.get_token()),
                 CancelledError);
    // The stop came during the third report, and no further frame was reported after it.
    EXPECT_EQ(frames, 3);
}

}  // namespace
}  // namespace mirovan
