/*
 * Checks how a prompt, made of an optional box and a list of clicks, becomes decoder steps,
 * painted grids and JSON. Steps carry coordinates scaled to 1024 and a label for each point, in
 * arrays of fixed size. Boxes and clicks are in fractions of the frame and may reach past it, in
 * which case they are clipped.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/mask/SmartMaskPrompt.h"

namespace mirovan {
namespace {

// Pads the given labels with −2 to the full 16 slots. The head may hold at most 16 values, as the
// copy has no check of its own.
std::array<float, 16> labels(std::initializer_list<float> head) {
    std::array<float, 16> result;
    result.fill(-2);
    std::copy(head.begin(), head.end(), result.begin());
    return result;
}

TEST(SmartMaskPrompt, BoxPromptMakesOneStepThenOneMorePerClick) {
    SmartMaskPrompt prompt{1, Rect{{0.25, 0.5}, {0.5, 0.25}}, {}, 3};
    auto steps = prompt.steps();
    ASSERT_EQ(steps.size(), 1u);
    std::array<float, 32> points{};
    // The box's two opposite corners times 1024: 0.25 and 0.5 give 256 and 512, and the far corner
    // (0.75, 0.75) gives 768 twice. Unused points stay 0.
    points[0] = 256, points[1] = 512, points[2] = 768, points[3] = 768;
    EXPECT_EQ(steps[0].points, points);
    EXPECT_EQ(steps[0].labels, labels({2, 3, -1}));
    EXPECT_FALSE(steps[0].multimask);
    EXPECT_FALSE(steps[0].refines);
    // The prompt's level of 3 is not passed on, since a box already settles what is meant.
    EXPECT_EQ(steps[0].level, -1);

    prompt.clicks = {{{0.5, 0.6}, true}, {{-0.3, 1.7}, false}};
    steps = prompt.steps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[2].labels, labels({2, 3, 1, 0, -1}));
    // The second click is the fourth point, after two box corners and one click, so its x and y
    // sit at 6 and 7. Its −0.3 and 1.7 are clamped to 0 and 1024.
    EXPECT_EQ(steps[2].points[6], 0);
    EXPECT_EQ(steps[2].points[7], 1024);
    EXPECT_TRUE(steps[1].refines && steps[2].refines);
}

TEST(SmartMaskPrompt, ClickPromptsUseTheLevelForOnePointOnly) {
    SmartMaskPrompt prompt{0, std::nullopt, {{{0.5, 0.5}, true}}, 2};
    auto steps = prompt.steps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].labels, labels({1, -1}));
    EXPECT_TRUE(steps[0].multimask);
    EXPECT_EQ(steps[0].level, 2.0f);
    prompt.level.reset();
    EXPECT_EQ(prompt.steps()[0].level, -1.0f);
    prompt.clicks.push_back({{0.1, 0.1}, false});
    EXPECT_FALSE(prompt.steps()[1].multimask);
    EXPECT_TRUE(SmartMaskPrompt{}.steps().empty());
}

TEST(SmartMaskPrompt, PaintsTheBoxIntoGrids) {
    const SmartMaskPrompt prompt{0, Rect{{0.1, 0.1}, {0.4, 0.4}}, {}, std::nullopt};
    const auto mask = prompt.boxMask(256, 255, 0);
    ASSERT_EQ(mask.size(), 256u * 256u);
    EXPECT_EQ(mask[26 * 256 + 26], 255);
    EXPECT_EQ(mask[127 * 256 + 127], 255);
    EXPECT_EQ(mask[25 * 256 + 26], 0);
    EXPECT_EQ(mask[26 * 256 + 128], 0);
    // The box runs from 25.6 to 128 in cells. Cell 25 has its centre at 25.5, just outside, so
    // cells 26 to 127 are on: 102 each way.
    EXPECT_EQ(std::count(mask.begin(), mask.end(), 255), 102 * 102);

    const SmartMaskPrompt clipped{0, Rect{{0.75, -0.5}, {1, 0.75}}, {}, std::nullopt};
    const auto logits = clipped.boxLogits(4, 10, -10);
    EXPECT_EQ(logits, (std::vector<float>{-10, -10, -10, 10, -10, -10, -10, -10, -10, -10, -10, -10, -10, -10, -10, -10}));
    const SmartMaskPrompt outside{0, Rect{{1.5, 0.2}, {0.3, 0.3}}, {}, std::nullopt};
    const auto none = outside.boxMask(8, 1, 0);
    EXPECT_EQ(std::count(none.begin(), none.end(), 1), 0);
}

TEST(SmartMaskPrompt, OversizeAndSingleClickTests) {
    SmartMaskPrompt prompt{0, Rect{{0, 0}, {0.25, 0.4}}, {}, std::nullopt};
    EXPECT_TRUE(prompt.isOversized(Rect{{0, 0}, {0.9, 0.9}}));
    // The prompt's box covers 0.1 of the frame. A rectangle of 0.81 is oversized, one of 0.8 is
    // not yet.
    EXPECT_FALSE(prompt.isOversized(Rect{{0, 0}, {0.8, 1}}));
    prompt.clicks.push_back({{0.1, 0.1}, true});
    EXPECT_FALSE(prompt.isOversized(Rect{{0, 0}, {1, 1}}));
    EXPECT_FALSE(prompt.isSingleClick({0.1, 0.1}, 0.02));

    const SmartMaskPrompt click{0, std::nullopt, {{{0.5, 0.5}, true}}, std::nullopt};
    // The distances are about 0.014 and 0.028, either side of the 0.02 allowed.
    EXPECT_TRUE(click.isSingleClick({0.51, 0.51}, 0.02));
    EXPECT_FALSE(click.isSingleClick({0.52, 0.52}, 0.02));
}

TEST(SmartMaskPrompt, ClickEditsStopAtFifteenPoints) {
    SmartMaskPrompt prompt{0, Rect{{0, 0}, {1, 1}}, std::vector<SmartMaskClick>(13), std::nullopt};
    // Two box corners and 13 clicks make 15 points, so the prompt comes back unchanged.
    EXPECT_EQ(prompt.addingClick({0.5, 0.5}, true), prompt);
    prompt.clicks.resize(12);
    // Room is left for one point, and the rectangle's centre is the first offered. With enough
    // room, as below, five are added.
    const auto added = prompt.addingClicks(Rect{{0, 0}, {0.5, 0.5}}, false);
    ASSERT_EQ(added.clicks.size(), 13u);
    EXPECT_EQ(added.clicks.back(), (SmartMaskClick{{0.25, 0.25}, false}));
    EXPECT_EQ(SmartMaskPrompt{}.addingClicks(Rect{{0, 0}, {1, 1}}, true).clicks.size(), 5u);
}

TEST(SmartMaskPrompt, Json) {
    const auto prompt = decodeJson<SmartMaskPrompt>(parseJson(R"({"time":1.5,"box":null,"clicks":[]})"));
    EXPECT_EQ(prompt, (SmartMaskPrompt{1.5, std::nullopt, {}, std::nullopt}));
    // Absent values are left out when writing, and a null box reads the same as a missing one.
    EXPECT_EQ(writeJson(encodeJson(prompt)), R"({"clicks":[],"time":1.5})");
    EXPECT_THROW(decodeJson<SmartMaskPrompt>(parseJson(R"({"time":1})")), JsonDecodeError);
    EXPECT_THROW(decodeJson<SmartMaskPrompt>(parseJson(R"({"time":1,"clicks":[{"point":[0,0]}]})")), JsonDecodeError);
    const SmartMaskPrompt full{3, Rect{{0.1, 0.2}, {0.3, 0.4}}, {{{0.5, 0.5}, false}}, 4};
    EXPECT_EQ(decodeJson<SmartMaskPrompt>(encodeJson(full)), full);
}

}  // namespace
}  // namespace mirovan
