#include "model/mask/MaskTrack.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

Rect square(double x) { return {{x, x}, {0.1, 0.1}}; }

MaskRegion maskWith(std::vector<MaskKey> keys, double start = 0, double end = 10) {
    MaskRegion mask;
    mask.start = start;
    mask.end = end;
    mask.rect = square(0.5);
    mask.track = std::move(keys);
    return mask;
}

TEST(MaskTrackTest, ActiveMasksAndRectanglesOverTime) {
    const MaskRegion mask = maskWith({{1, square(0.2), false}, {2, square(0.4), false}}, 1, 3);
    EXPECT_EQ(MaskTrack::activeAt({mask}, 1).size(), 1u);
    EXPECT_TRUE(MaskTrack::activeAt({mask}, 3).empty());
    EXPECT_TRUE(MaskTrack::activeAt({mask}, std::nan("")).empty());
    const std::vector<std::pair<double, double>> cases{{0.5, 0.2}, {1.5, 0.3}, {2, 0.4}, {3, 0.4}};
    for (const auto& [t, x] : cases)
        EXPECT_NEAR(MaskTrack::rectAt(mask, t).origin.x, x, 1e-12) << t;
    // Two keys at one time: A up to it, B after it.
    const MaskRegion twice = maskWith({{1, square(0.2), false}, {1, square(0.6), false}, {2, square(0.6), false}});
    EXPECT_EQ(MaskTrack::rectAt(twice, 1).origin.x, 0.2);
    EXPECT_EQ(MaskTrack::rectAt(twice, 1.5).origin.x, 0.6);
    EXPECT_EQ(MaskTrack::rectAt(maskWith({}), 4), square(0.5));
}

TEST(MaskTrackTest, GuessedRuns) {
    std::vector<MaskKey> keys;
    const bool guesses[] = {false, true, true, false, true};
    for (int i = 0; i < 5; ++i)
        keys.push_back({static_cast<double>(i), square(0.1), guesses[i]});
    const MaskRegion mask = maskWith(keys);
    EXPECT_EQ(MaskTrack::guessStarts(mask), (std::vector<double>{1, 4}));
    const MaskRegion accepted = MaskTrack::acceptingGuesses(mask, 1.5);
    EXPECT_TRUE(accepted.track[1].isGuess);
    EXPECT_FALSE(accepted.track[2].isGuess);
    EXPECT_TRUE(accepted.track[4].isGuess);
    EXPECT_FALSE(MaskTrack::outgrowsTrack(maskWith({{0.2, square(0.1), false}, {9.8, square(0.1), false}})));
    EXPECT_TRUE(MaskTrack::outgrowsTrack(maskWith({{0.3, square(0.1), false}, {9.8, square(0.1), false}})));
}

TEST(MaskTrackTest, Labels) {
    MaskRegion text = maskWith({});
    text.textTarget = "  ...Hello, world!\n";
    MaskRegion punctuation = maskWith({});
    punctuation.textTarget = " ?! ";
    MaskRegion object = maskWith({});
    object.shapePrompt = SmartMaskPrompt{};
    const std::vector<MaskRegion> masks{maskWith({}), maskWith({}), text, punctuation, object, maskWith({})};
    const auto labels = MaskTrack::uniqueLabels(masks);
    const std::vector<std::string> expected{"Area", "Area 2", "Hello, world!", "?!", "Object", "Area 3"};
    for (std::size_t i = 0; i < masks.size(); ++i)
        EXPECT_EQ(labels.at(masks[i].id), expected[i]);
}

TEST(RulerTest, TickStepsAndLabels) {
    const std::vector<std::tuple<double, double, double>> steps{
        {100, 1, 0.2}, {2, 60, 12}, {0.1, 300, 150}, {0.05, 300, 300}};
    for (const auto& [pointsPerSecond, major, tick] : steps) {
        EXPECT_EQ(rulerMajorStep(pointsPerSecond), major) << pointsPerSecond;
        EXPECT_DOUBLE_EQ(rulerTickStep(pointsPerSecond), tick) << pointsPerSecond;
    }
    const std::vector<std::tuple<double, double, std::string>> labels{
        {65, 5, "1:05"},        {59.99995, 1, "1:00"}, {0.25, 0.05, "0:00.25"},
        {61.5, 0.5, "1:01.5"},  {125, 0.1, "2:05.0"},  {2.5, 1, "0:03"},
    };
    for (const auto& [t, major, text] : labels)
        EXPECT_EQ(formatTimeLabel(t, major), text) << t;
}

}  // namespace
}  // namespace mirovan
