#include "analysis/text/TextFollowRun.h"

#include <QPainter>
#include <gtest/gtest.h>

#include "media/scene/GuiApplication.h"

namespace mirovan {
namespace {

constexpr int kWidth = 576;
constexpr int kHeight = 1280;
constexpr double kStep = 1.0 / 16;  // exact in binary, so intervals compare exactly

// A phone screen with lines of text (36 pixels, or a bold title of 72) whose tops are at
// the given rows.
QImage screen(const std::vector<std::pair<QString, int>>& lines, QColor background = Qt::white,
              bool title = false) {
    test::ensureGuiApplication();
    QImage frame(kWidth, kHeight, QImage::Format_RGB32);
    frame.fill(background);
    QPainter painter(&frame);
    QFont font("DejaVu Sans");
    font.setPixelSize(title ? 72 : 36);
    font.setBold(title);
    painter.setFont(font);
    for (const auto& [text, top] : lines)
        painter.drawText(QRect(40, top, 520, title ? 96 : 48), Qt::AlignLeft | Qt::AlignVCenter, text);
    return frame;
}

// Where the frame's reader sees `text`: the hint a pick would give.
Rect placeOf(const QImage& frame, const std::string& text) {
    for (const TextLine& line : recognizeTextLines(frame, std::nullopt, false))
        if (line.text == text)
            return line.rect;
    ADD_FAILURE() << text << " is not read on the frame";
    return {};
}

double midYInPixels(const TextSighting& s) { return s.rect ? s.rect->midY() * kHeight : -1; }

TEST(TextFollowRunTests, FollowsMovingTextWithoutTakingALookAlikeAndIgnoresFramesCloserThanFiveMs) {
    const QImage first = screen({{"Invoice 8", 600}, {"Invoice 4", 240}});
    TextFollowRun run("Invoice 8", placeOf(first, "Invoice 8"), 0);
    for (int i = 0; i < 8; ++i) {
        const QImage frame = screen({{"Invoice 8", 600 - 6 * i}, {"Invoice 4", 240 - 6 * i}});
        run.observe(frame, i * kStep);
        run.observe(frame, i * kStep + 0.003);
    }
    ASSERT_EQ(run.sightings().size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const TextSighting& s = run.sightings()[std::size_t(i)];
        EXPECT_EQ(s.time, i * kStep);
        EXPECT_FALSE(s.isGuess);
        EXPECT_NEAR(midYInPixels(s), 624 - 6 * i, 6) << "frame " << i;
    }
}

// An address sliding right two pixels a frame on a narrow screen, where its zone spans the
// whole width and so stays put, and two pixels are less than one of the zone's look: every
// frame is read where the address is then, not where an earlier read left it.
TEST(TextFollowRunTests, TextSlidingSidewaysAPixelOrTwoAFrameIsReadWhereItIsInEveryFrame) {
    test::ensureGuiApplication();
    constexpr int width = 480;
    auto frameAt = [](int left) {
        QImage frame(width, kHeight, QImage::Format_RGB32);
        frame.fill(Qt::white);
        QPainter painter(&frame);
        QFont font("DejaVu Sans");
        font.setPixelSize(36);
        painter.setFont(font);
        painter.drawText(QRect(left, 600, 400, 48), Qt::AlignLeft | Qt::AlignVCenter, "ana.ruiz@mail.org");
        return frame;
    };
    const Rect hint = placeOf(frameAt(20), "ana.ruiz@mail.org");
    TextFollowRun run("ana.ruiz@mail.org", hint, 0);
    for (int i = 0; i < 16; ++i)
        run.observe(frameAt(20 + 2 * i), i * kStep);
    ASSERT_EQ(run.sightings().size(), 16u);
    for (int i = 0; i < 16; ++i) {
        const TextSighting& s = run.sightings()[std::size_t(i)];
        ASSERT_TRUE(s.rect) << "frame " << i;
        EXPECT_FALSE(s.isGuess) << "frame " << i;
        EXPECT_NEAR(s.rect->minX() * width, hint.minX() * width + 2 * i, 1.5) << "frame " << i;
    }
}

TEST(TextFollowRunTests, TextThatNeverAppearsGivesOnlyMisses) {
    TextFollowRun run("Invoice 8", {{0.07, 0.47}, {0.25, 0.03}}, 0);
    for (int i = 0; i < 6; ++i)
        run.observe(screen({{"Row item 5", 300 + 10 * i}}), i * kStep);
    ASSERT_EQ(run.sightings().size(), 6u);
    for (const TextSighting& s : run.sightings()) {
        EXPECT_FALSE(s.rect);
        EXPECT_FALSE(s.isGuess);
    }
}

TEST(TextFollowRunTests, ALineThatJumpsOutOfItsZoneIsCoastedToByItsPixels) {
    const QImage first = screen({{"Invoice 8", 500}}, Qt::white, true);
    const Rect hint = placeOf(first, "Invoice 8");
    TextFollowRun run("Invoice 8", hint, 0);
    run.observe(first, 0);
    // 420 px: beyond the zone read around it, and too far for a whole-frame read to take
    // it right after the last sighting.
    run.observe(screen({{"Invoice 8", 920}}, Qt::white, true), kStep);
    ASSERT_EQ(run.sightings().size(), 2u);
    const TextSighting& coasted = run.sightings()[1];
    EXPECT_TRUE(coasted.isGuess);
    EXPECT_NEAR(midYInPixels(coasted), hint.midY() * kHeight + 420, 6);
}

TEST(TextFollowRunTests, FramesMissedWhileTheTextWasElsewhereAreFilledBackOnceItIsConfirmedTwice) {
    const QImage first = screen({{"Invoice 8", 600}});
    TextFollowRun run("Invoice 8", placeOf(first, "Invoice 8"), 0);
    run.observe(first, 0);
    std::vector<std::pair<double, QImage>> frames;
    // Hidden for a second: coasting gives up and whole-frame reads become rare.
    for (int i = 1; i <= 16; ++i)
        frames.emplace_back(i * kStep, screen({}));
    const QColor grey(200, 200, 200);
    frames.emplace_back(17 * kStep, screen({}, grey));  // a changed frame is read whole, in vain
    // Back 200 px lower: too far to be read in its old zone, and the next whole read is
    // not due until a quarter second after the last.
    for (int i = 18; i <= 23; ++i)
        frames.emplace_back(i * kStep, screen({{"Invoice 8", 800}}, grey));
    for (const auto& [time, frame] : frames)
        run.observe(frame, time);

    const auto& s = run.sightings();
    ASSERT_EQ(s.size(), 24u);
    for (int i = 1; i <= 17; ++i)
        EXPECT_FALSE(s[std::size_t(i)].rect) << "frame " << i << " showed no text";
    // Read whole at 21 and confirmed at 22 and, a tenth after 21, at 23: 18 to 20, unread,
    // are now guesses where it stood.
    for (int i = 18; i <= 23; ++i) {
        EXPECT_EQ(s[std::size_t(i)].isGuess, i <= 20) << "frame " << i;
        EXPECT_NEAR(midYInPixels(s[std::size_t(i)]), 824, 8) << "frame " << i;
    }
}

// What makes reading ahead pay: while the text moves steadily, or stays lost, the reads
// the run lists for its next frames are, pixel for pixel, the ones it then makes.
TEST(TextFollowRunTests, TheReadsItListsForTheNextFramesAreTheOnesItMakesWhileTheTextMovesSteadilyOrStaysLost) {
    struct Case {
        const char* name;
        std::vector<std::pair<QString, int>> (*lines)(int frame);
    };
    const Case cases[] = {
        {"moving",
         [](int i) {
             return std::vector<std::pair<QString, int>>{{"Invoice 8", 600 - 6 * i}};
         }},
        {"lost",
         [](int i) {
             return std::vector<std::pair<QString, int>>{{"Row item 5", 560 + 10 * i}};
         }},
    };
    for (const Case& c : cases) {
        TextFollowRun run("Invoice 8", placeOf(screen({{"Invoice 8", 600}}), "Invoice 8"), 0);
        for (int i = 0; i < 4; ++i)
            run.observe(screen(c.lines(i)), i * kStep);
        const std::vector<std::vector<TextRead>> likely =
            run.likelyReads({4 * kStep, 5 * kStep, 6 * kStep}, {kWidth, kHeight});
        ASSERT_EQ(likely.size(), 3u);
        for (int i = 4; i < 7; ++i) {
            const QImage frame = screen(c.lines(i));
            std::vector<TextRead> made;
            run.observe(frame, i * kStep, [&](const TextRead& read) {
                made.push_back(read);
                return recognizeTextLines(frame, read.region, read.fast);
            });
            const std::vector<TextRead>& listed = likely[std::size_t(i - 4)];
            ASSERT_EQ(made.size(), listed.size()) << c.name << " frame " << i;
            for (std::size_t r = 0; r < made.size(); ++r) {
                EXPECT_EQ(made[r].fast, listed[r].fast) << c.name << " frame " << i;
                ASSERT_EQ(made[r].region.has_value(), listed[r].region.has_value()) << c.name << " frame " << i;
                if (made[r].region) {
                    EXPECT_EQ(regionPixels(*made[r].region, frame.size()),
                              regionPixels(*listed[r].region, frame.size()))
                        << c.name << " frame " << i;
                }
            }
        }
        EXPECT_EQ(run.sightings().size(), 7u);
    }
}

}  // namespace
}  // namespace mirovan
