#include "model/mask/SmartMaskMemory.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

// A step whose every memory value is `mark`, positions 0 and pointer values `mark`.
SmartMaskStep stepMarked(float mark) {
    return {std::vector<float>(512 * 64, mark), std::vector<float>(512 * 64, 0.0f), std::vector<float>(256, mark)};
}

std::vector<std::vector<float>> encodingRows() {
    std::vector<std::vector<float>> rows;
    for (int r = 0; r < 7; ++r)
        rows.emplace_back(64, 0.5f + r);
    return rows;
}

float slotMark(const SmartMaskMemoryInputs& in, int slot) { return in.memory[size_t(slot) * 512 * 64]; }
float slotRow(const SmartMaskMemoryInputs& in, int slot) { return in.positions[size_t(slot) * 512 * 64 + 63] - 0.5f; }
bool slotUsed(const SmartMaskMemoryInputs& in, int slot) { return in.bias[size_t(slot) * 512 + 511] == 0.0f; }
float pointerMark(const SmartMaskMemoryInputs& in, int p) { return in.memory[(3584 + 4 * size_t(p)) * 64 + 255]; }
bool pointerUsed(const SmartMaskMemoryInputs& in, int p) { return in.bias[3584 + 4 * size_t(p) + 3] == 0.0f; }

TEST(SmartMaskMemory, OnlyThePromptFillsAnEmptyBank) {
    auto in = assembleMemory(0, false, stepMarked(-1), {}, 100, encodingRows());
    ASSERT_EQ(in.memory.size(), 3648u * 64);
    EXPECT_TRUE(slotUsed(in, 0));
    EXPECT_EQ(slotRow(in, 0), 6);
    for (int s = 1; s < 7; ++s)
        EXPECT_FALSE(slotUsed(in, s));
    EXPECT_TRUE(pointerUsed(in, 0));
    EXPECT_FALSE(pointerUsed(in, 1));
    EXPECT_EQ(in.positions[(3584 + 2) * 64], 0.0f) << "pointer tokens have no position code";
}

TEST(SmartMaskMemory, RecentFramesFillSlotsOldestFirstWithTheirDistanceRows) {
    std::map<int64_t, SmartMaskStep> bank;
    for (int i = 4; i <= 9; ++i)
        bank[i] = stepMarked(float(i));
    auto in = assembleMemory(10, false, stepMarked(-1), bank, 100, encodingRows());
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(slotMark(in, s), float(3 + s));
        EXPECT_EQ(slotRow(in, s), float(6 - s));
    }

    std::map<int64_t, SmartMaskStep> sparse{{9, stepMarked(9)}, {5, stepMarked(5)}};
    in = assembleMemory(10, false, stepMarked(-1), sparse, 100, encodingRows());
    EXPECT_EQ(slotMark(in, 1), 5);
    EXPECT_EQ(slotRow(in, 1), 4);
    EXPECT_EQ(slotMark(in, 2), 9);
    EXPECT_EQ(slotRow(in, 2), 0);
    EXPECT_FALSE(slotUsed(in, 3));
}

TEST(SmartMaskMemory, BackwardFollowingLooksAheadAndPointersStopAtTheEdge) {
    std::map<int64_t, SmartMaskStep> bank;
    for (int i = 0; i <= 30; ++i)
        bank[i] = stepMarked(float(i));
    auto in = assembleMemory(10, true, stepMarked(-1), bank, 100, encodingRows());
    EXPECT_EQ(slotMark(in, 1), 16);
    EXPECT_EQ(slotMark(in, 6), 11);
    EXPECT_EQ(pointerMark(in, 1), 11);
    EXPECT_EQ(pointerMark(in, 15), 25);

    in = assembleMemory(3, false, stepMarked(-1), bank, 100, encodingRows());
    EXPECT_EQ(pointerMark(in, 3), 0);
    EXPECT_FALSE(pointerUsed(in, 4));

    bank[2].memory.resize(10);
    in = assembleMemory(3, false, stepMarked(-1), bank, 100, encodingRows());
    EXPECT_EQ(pointerMark(in, 1), 1) << "a step too short to read is left out";

    EXPECT_THROW(assembleMemory(3, false, SmartMaskStep{}, bank, 100, encodingRows()), std::invalid_argument);
    EXPECT_THROW(assembleMemory(3, false, stepMarked(0), bank, 100, {{1.0f}}), std::invalid_argument);
}

TEST(SmartMaskMemoryBank, ALongFollowKeepsAFewStepsYetEveryFrameSeesTheSameMemory) {
    const int64_t conditioning = 1'000'000;
    SmartMaskStep prompt = stepMarked(-1);
    SmartMaskMemoryBank bank(conditioning);
    std::map<int64_t, SmartMaskStep> everything;
    auto follow = [&](int64_t index, bool reversed) {
        auto kept = assembleMemory(index, reversed, prompt, bank.steps(), 2'000'000, encodingRows());
        auto full = assembleMemory(index, reversed, prompt, everything, 2'000'000, encodingRows());
        EXPECT_EQ(kept.memory, full.memory) << index;
        EXPECT_EQ(kept.bias, full.bias) << index;
        bank.store(index, reversed, stepMarked(float(index - conditioning)));
        everything[index] = stepMarked(float(index - conditioning));
    };
    for (int64_t i = 1; i <= 60; ++i)
        follow(conditioning + i, false);
    for (int64_t i = 1; i <= 60; ++i)
        follow(conditioning - i, true);
    EXPECT_EQ(everything.size(), 120u);
    EXPECT_LE(bank.steps().size(), 45u) << "steps out of reach are let go";
}

}  // namespace
}  // namespace mirovan
