/*
 * Checks that text reads prepared by a helper thread give the same lines as reading the frame
 * directly. Reads are planned by frame number, a helper makes them, and lines returns a prepared
 * one when the pixels and the level match, or else reads on the spot. The counts of reads made and
 * used tell the two ways apart, since the lines themselves are equal.
 */
#include "analysis/text/TextReadAhead.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "analysis/text/FrameText.h"
#include "media/scene/GuiApplication.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {
namespace {

QImage listFrame() {
    test::ensureGuiApplication();
    QImage frame(576, 1280, QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    QFont font("DejaVu Sans");
    font.setPixelSize(36);
    painter.setFont(font);
    painter.drawText(QRect(40, 400, 520, 48), Qt::AlignLeft | Qt::AlignVCenter, "Invoice 8");
    painter.drawText(QRect(40, 800, 520, 48), Qt::AlignLeft | Qt::AlignVCenter, "Row item 9");
    return frame;
}

// Polls every 5 ms and gives up after 20 s, so a helper that never delivers fails the test instead
// of hanging it.
bool waitFor(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(TextReadAheadTests, AReadMadeAheadAnswersAnyReadOfTheSamePixelsAsTheFrameItselfWould) {
    const QImage frame = listFrame();
    const Rect top{{0, 0.2501}, {1, 0.2}};  // rows 320 to 577
    const Rect bottom{{0, 0.55}, {1, 0.2}};
    const auto shared = std::make_shared<TextReadAhead>();
    TextReadAhead& ahead = *shared;
    ahead.plan(0, frame, {{top, true}});  // the observed frame's reads are its own
    ahead.plan(1, frame, {{top, true}, {std::nullopt, false}});
    ahead.plan(2, frame, {{bottom, true}});
    ahead.plan(2, frame, {{bottom, false}});  // replaces the fast read nobody started
    std::stop_source stop;
    {
        // The pool starts only after all the plans are in place. Were it running earlier, it could
        // have begun the fast read of frame 2 before its replacement came.
        ThreadPool helper(1);
        helper.post([&] { TextReadAhead::help(shared, helper, stop.get_token()); });
        // Three reads: two for frame 1 and one for frame 2. Waiting for them all keeps the used
        // counts below independent of timing.
        ASSERT_TRUE(waitFor([&] { return ahead.counts().made == 3; })) << ahead.counts().made;
        EXPECT_EQ(ahead.lines(0, frame, {top, true}), recognizeTextLines(frame, top, true));
        EXPECT_EQ(ahead.counts().used, 0u);

        // A tenth of a pixel off, but the same pixels: the read made ahead.
        ahead.observing(1);
        // 0.2501 and 0.2502 of 1280 rows are 320.13 and 320.26, which both start in row 320 and
        // end in row 576.
        const Rect nudged{{0, 0.2502}, {1, 0.2}};
        EXPECT_EQ(ahead.lines(1, frame, {nudged, true}), recognizeTextLines(frame, top, true));
        EXPECT_EQ(ahead.lines(1, frame, {std::nullopt, false}), recognizeTextLines(frame, std::nullopt, false));
        // Frame 2 is still ahead of the observed one, and its prepared read can be used already.
        EXPECT_EQ(ahead.lines(2, frame, {bottom, false}), recognizeTextLines(frame, bottom, false));
        EXPECT_EQ(ahead.counts().used, 3u);

        // Another level, other pixels or a frame already passed are read on the spot.
        EXPECT_EQ(ahead.lines(1, frame, {top, false}), recognizeTextLines(frame, top, false));
        EXPECT_EQ(ahead.lines(1, frame, {bottom, true}), recognizeTextLines(frame, bottom, true));
        ahead.observing(2);
        // The same read was answered from the prepared ones before. Now that observing has moved
        // on to frame 2 it is made anew, and used stays at 3.
        EXPECT_EQ(ahead.lines(1, frame, {top, true}), recognizeTextLines(frame, top, true));
        EXPECT_EQ(ahead.counts().used, 3u);
        EXPECT_EQ(ahead.counts().made, 3u);
        ahead.finish();  // the helper goes home, so the pool can end
    }
    // The comparisons above would also hold between empty results, so this shows that the zone
    // really contains a line.
    ASSERT_EQ(recognizeTextLines(frame, top, true).size(), 1u);
    EXPECT_EQ(recognizeTextLines(frame, top, true)[0].text, "Invoice 8");
}

TEST(TextReadAheadTests, AReadNoHelperStartedIsMadeByItsAsker) {
    const QImage frame = listFrame();
    const Rect top{{0, 0.25}, {1, 0.2}};
    const auto shared = std::make_shared<TextReadAhead>();
    TextReadAhead& ahead = *shared;
    ahead.plan(0, frame, {{top, true}});
    EXPECT_EQ(ahead.lines(0, frame, {top, true}), recognizeTextLines(frame, top, true));
    // Planned so that the helper has a read it could make; otherwise a count of 0 would prove
    // nothing about the stop.
    ahead.plan(1, frame, {{top, false}});
    std::stop_source stop;
    stop.request_stop();
    ThreadPool helper(1);
    TextReadAhead::help(shared, helper, stop.get_token());  // stopped: returns at once, whatever is planned
    EXPECT_EQ(ahead.counts().made, 0u);
    EXPECT_EQ(ahead.counts().used, 0u);
}

}  // namespace
}  // namespace mirovan
