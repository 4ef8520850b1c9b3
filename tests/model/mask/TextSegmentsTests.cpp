#include "model/mask/TextSegments.h"

#include <functional>

#include <gtest/gtest.h>

namespace mirovan {
namespace {

constexpr double kStep = 1.0 / 16;  // sample times exact in binary

// Sightings every kStep from `from` to `to`, where `at` says where the text is at t.
std::vector<TextSighting> sampled(double from, double to, const std::function<std::optional<Rect>(double)>& at) {
    std::vector<TextSighting> sightings;
    for (double t = from; t <= to + 1e-9; t += kStep)
        sightings.push_back({t, at(t), false});
    return sightings;
}

std::vector<double> keyTimes(const TextSegment& segment) {
    std::vector<double> times;
    for (const MaskKey& key : segment.keys)
        times.push_back(key.time);
    return times;
}

const Rect kText{{0.3, 0.5}, {0.2, 0.05}};

TEST(TextSegmentsTests, MarginsAreMeasuredInTextHeightsAndNeverBelowFiveHundredths) {
    const TextMargins zeroHigh = MaskFollowing::textMarginsBetween({{0, 0}, {1, 1}}, {{0.2, 0.5}, {0.1, 0}});
    EXPECT_NEAR(zeroHigh.left, 0.2 / 0.0001, 1e-6);
    const TextMargins out = MaskFollowing::textMarginsBetween({{0.35, 0.45}, {0.3, 0.2}}, kText);
    EXPECT_EQ(out.left, 0.05);  // the text sticks out on the left
    EXPECT_NEAR(out.top, 1, 1e-12);
    // A mask rectangle from margins is not clamped to the frame.
    const Rect mask = MaskFollowing::textFrame({{0.01, 0.5}, {0.2, 0.05}}, TextMargins{1, 0, 0, 0});
    EXPECT_NEAR(mask.minX(), -0.04, 1e-12);
}

TEST(TextSegmentsTests, NoTextNoSegmentsAndOneSightingLastsToTheRunEnd) {
    EXPECT_TRUE(textSegments({}, 10, 0.5, std::nullopt).empty());
    EXPECT_TRUE(textSegments(sampled(0, 2, [](double) { return std::nullopt; }), 10, 0.5, std::nullopt).empty());
    const auto one = textSegments({{1, kText, false}}, 10, 0.5, std::nullopt);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], (TextSegment{1, 10, {{1, MaskFollowing::textFrame(kText, std::nullopt), false}}}));
}

TEST(TextSegmentsTests, AGapIsBridgedWithinTheLargestGapAndSplitBeyondItOrOnAJump) {
    struct Case {
        const char* name;
        double backAt;
        Rect backWhere;
        std::vector<std::pair<double, double>> spans;
    };
    const Rect far{{0.3, 0.9}, {0.2, 0.05}};
    const Case cases[] = {
        {"back soon in place", 2.3, kText, {{1, 10}}},
        {"back too late", 2.8, kText, {{1, 2}, {2.8, 10}}},
        {"back soon elsewhere", 2.3, far, {{1, 2}, {2.3, 10}}},
    };
    for (const Case& c : cases) {
        std::vector<TextSighting> sightings;
        for (int i = 10; i <= 19; ++i)
            sightings.push_back({i / 10.0, kText, false});
        sightings.push_back({2.0, std::nullopt, false});
        sightings.push_back({c.backAt, c.backWhere, false});
        std::reverse(sightings.begin(), sightings.end());  // any order
        const auto segments = textSegments(sightings, 10, 0.5, std::nullopt);
        ASSERT_EQ(segments.size(), c.spans.size()) << c.name;
        for (size_t i = 0; i < segments.size(); ++i) {
            EXPECT_EQ(segments[i].start, c.spans[i].first) << c.name;
            EXPECT_EQ(segments[i].end, c.spans[i].second) << c.name;
        }
        EXPECT_EQ(segments[0].keys.size(), c.spans.size() == 1 ? 11u : 10u) << c.name;  // 2.0 has no key
    }
}

TEST(TextSegmentsTests, MovingTextGainsGuessesWithinATenthOfASecondAndSlowTextNone) {
    auto moving = [](double speed) {
        return sampled(0.75, 2.5, [speed](double t) -> std::optional<Rect> {
            if (t < 1 || t > 1.5)
                return std::nullopt;
            return Rect{{0.3, 0.3 + speed * (t - 1)}, {0.2, 0.05}};
        });
    };
    const auto fast = textSegments(moving(0.2), 3, 0.5, std::nullopt);
    ASSERT_EQ(fast.size(), 1u);
    EXPECT_EQ(keyTimes(fast[0]).front(), 1 - kStep);
    EXPECT_EQ(keyTimes(fast[0]).back(), 1.5 + kStep);
    EXPECT_EQ(fast[0].keys.size(), 11u);
    EXPECT_TRUE(fast[0].keys.front().isGuess);
    EXPECT_TRUE(fast[0].keys.back().isGuess);
    EXPECT_FALSE(fast[0].keys[1].isGuess);
    EXPECT_EQ(fast[0].start, 1 - kStep);
    EXPECT_EQ(fast[0].end, 1.5 + 2 * kStep);  // the sighting at which the walk stopped
    // The guess covers the key and its moved copy: taller by the motion, never shorter.
    const Rect last = fast[0].keys[fast[0].keys.size() - 2].rect;
    EXPECT_NEAR(fast[0].keys.back().rect.height(), last.height() + 0.2 * kStep, 1e-9);
    EXPECT_NEAR(fast[0].keys.back().rect.minY(), last.minY(), 1e-9);
    const Rect first = fast[0].keys[1].rect;
    EXPECT_NEAR(fast[0].keys.front().rect.minY(), first.minY() - 0.2 * kStep, 1e-9);
    EXPECT_NEAR(fast[0].keys.front().rect.maxY(), first.maxY(), 1e-9);

    const auto slow = textSegments(moving(0.04), 3, 0.5, std::nullopt);
    ASSERT_EQ(slow.size(), 1u);
    EXPECT_EQ(slow[0].keys.size(), 9u);
    EXPECT_EQ(slow[0].start, 1);
    EXPECT_EQ(slow[0].end, 1.5 + kStep);
}

// Sliding right at half a frame a second, read whole at 1.0 and 1.25 s; between them a
// guess that lags and a read of the address's end only. Neither may leave the text bare.
TEST(TextSegmentsTests, GuessesAndPartReadsAlsoCoverTheSureKeysAroundThem) {
    auto at = [](double t, double width = 0.4) { return Rect{{0.1 + 0.5 * (t - 1), 0.5}, {width, 0.03}}; };
    const std::vector<TextSighting> sightings{{1, at(1), false},
                                              {1.0625, at(1), true},  // still where it was read last
                                              {1.125, Rect{{at(1.125).midX(), 0.5}, {0.2, 0.03}}, false},
                                              {1.25, at(1.25), false}};
    const auto segments = textSegments(sightings, 2, 0.5, TextMargins{0, 0, 0, 0});
    ASSERT_EQ(segments.size(), 1u);
    const std::vector<MaskKey>& keys = segments[0].keys;
    ASSERT_EQ(keys.size(), 4u);
    const Rect whole{{at(1).minX(), 0.5}, {at(1.25).maxX() - at(1).minX(), 0.03}};
    for (std::size_t i : {1, 2}) {
        EXPECT_NEAR(keys[i].rect.minX(), whole.minX(), 1e-12) << i;
        EXPECT_NEAR(keys[i].rect.maxX(), whole.maxX(), 1e-12) << i;
    }
    EXPECT_TRUE(keys[1].isGuess);
    EXPECT_FALSE(keys[2].isGuess);
    // Whole reads stand as they were read.
    EXPECT_EQ(keys[0].rect, at(1));
    EXPECT_EQ(keys[3].rect, at(1.25));
}

TEST(TextSegmentsTests, TextComingIntoViewIsGuessedBackWhileItsBoxStillTouchesTheFrame) {
    // Scrolling up into view from below at half a frame a second.
    const auto entering = sampled(1.5, 2.5, [](double t) -> std::optional<Rect> {
        if (t < 2)
            return std::nullopt;
        return Rect{{0.3, 0.96 - 0.5 * (t - 2)}, {0.2, 0.03}};
    });
    const auto filled = backfillEnteringText(entering);
    const auto at = [&](double t) {
        return *std::find_if(filled.begin(), filled.end(), [t](const TextSighting& s) { return s.time == t; });
    };
    ASSERT_TRUE(at(2 - kStep).rect);
    EXPECT_TRUE(at(2 - kStep).isGuess);
    EXPECT_NEAR(at(2 - kStep).rect->minY(), 0.96 + 0.5 * kStep, 1e-12);
    EXPECT_FALSE(at(2 - 2 * kStep).rect);  // its box would lie below the frame

    // Text already in view that merely reappears is not guessed back.
    const auto reappearing = sampled(1.5, 2.5, [](double t) -> std::optional<Rect> {
        if (t < 2)
            return std::nullopt;
        return Rect{{0.3, 0.5 - 0.5 * (t - 2)}, {0.2, 0.03}};
    });
    EXPECT_EQ(backfillEnteringText(reappearing), reappearing);

    const auto segments = textSegments(entering, 3, 0.5, std::nullopt);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].start, 2 - 2 * kStep);  // the backfilled key extended once more
    EXPECT_TRUE(segments[0].keys[1].isGuess);
    EXPECT_FALSE(segments[0].keys[2].isGuess);
}

TEST(TextSegmentsTests, AJumpIsJudgedAgainstTheMotionOfTheLastTenthOfASecond) {
    std::vector<MaskKey> keys;
    for (int i = 0; i <= 4; ++i)
        keys.push_back({i * 0.05, {{0.3, 0.3 + 0.05 * i}, {0.2, 0.05}}, false});  // 1 frame per second down
    // At 0.4 s the text is expected at y 0.7: there it is no jump, where it stood it is.
    EXPECT_FALSE(isTextJump(keys, {{0.3, 0.7}, {0.2, 0.05}}, 0.4));
    EXPECT_FALSE(isTextJump(keys, {{0.3, 0.61}, {0.2, 0.05}}, 0.4));  // within two heights
    EXPECT_TRUE(isTextJump(keys, {{0.3, 0.5}, {0.2, 0.05}}, 0.4));
    EXPECT_FALSE(isTextJump({}, {{0.3, 0.5}, {0.2, 0.05}}, 0.4));
    EXPECT_NEAR(textVelocity(keys).y, 1, 1e-9);
    EXPECT_EQ(textVelocity({keys[0]}).y, 0);
}

}  // namespace
}  // namespace mirovan
