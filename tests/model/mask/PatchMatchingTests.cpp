#include "model/mask/PatchMatching.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

namespace mirovan {
namespace {

// A deterministic texture, smooth as pictures are: noise averaged over 5 × 5 pixels, so
// a window one pixel off still scores well and a coarse search lands near the match.
GrayFrame texture(int width, int height, std::uint32_t seed = 1) {
    std::vector<float> noise(std::size_t(width * height));
    for (float& value : noise) {
        seed = seed * 1664525u + 1013904223u;
        value = float(seed >> 8) / float(1u << 24);
    }
    GrayFrame frame{width, height, std::vector<float>(noise.size())};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int v = -2; v <= 2; ++v)
                for (int u = -2; u <= 2; ++u)
                    sum += noise[std::size_t(std::clamp(y + v, 0, height - 1) * width + std::clamp(x + u, 0, width - 1))];
            frame.pixels[std::size_t(y * width + x)] = sum / 25;
        }
    return frame;
}

GrayFrame flat(int width, int height, float value) {
    return GrayFrame{width, height, std::vector<float>(std::size_t(width * height), value)};
}

// The frame's content moved by (dx, dy) pixels; uncovered pixels from another texture.
GrayFrame shifted(const GrayFrame& frame, int dx, int dy) {
    GrayFrame moved = texture(frame.width, frame.height, 99);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const int sx = x - dx, sy = y - dy;
            if (sx >= 0 && sy >= 0 && sx < frame.width && sy < frame.height)
                moved.pixels[std::size_t(y * frame.width + x)] = frame.pixels[std::size_t(sy * frame.width + sx)];
        }
    return moved;
}

// A rectangle of whole pixels in a frame of the given size.
Rect pixels(const GrayFrame& frame, double x, double y, double w, double h) {
    return Rect{{x / frame.width, y / frame.height}, {w / frame.width, h / frame.height}};
}

// The same score in double precision, one pixel at a time.
double referenceScore(const GrayFrame& a, int ax, int ay, const GrayFrame& b, int bx, int by, int w, int h) {
    double sp = 0, spp = 0, sq = 0, sqq = 0, d = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double p = a.pixels[std::size_t((ay + y) * a.width + ax + x)];
            const double q = b.pixels[std::size_t((by + y) * b.width + bx + x)];
            sp += p, spp += p * p, sq += q, sqq += q * q, d += p * q;
        }
    const double n = double(w) * h;
    return (d - sq * sp / n) / std::sqrt((sqq - sq * sq / n) * (spp - sp * sp / n));
}

TEST(PatchMatching, ScoresAgreeWithAPlainCorrelationAndFindTheMovedContent) {
    const GrayFrame a = texture(180, 390);
    const GrayFrame b = shifted(a, 3, -5);
    const Rect patch = pixels(a, 40, 100, 33, 17);
    const PatchMatch match = findPatchMatch(a, b, patch, 1.5);
    EXPECT_NEAR(match.rect.minX(), patch.minX() + 3.0 / 180, 1e-12);
    EXPECT_NEAR(match.rect.minY(), patch.minY() - 5.0 / 390, 1e-12);
    EXPECT_EQ(match.rect.size, patch.size);
    EXPECT_NEAR(match.score, 1.0, 1e-4);

    // A window beside the match scores as a double-precision correlation does.
    const GrayFrame noisy = texture(180, 390, 7);
    EXPECT_NEAR(patchSimilarity(a, noisy, patch, patch), [&] {
        double best = -1;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                best = std::max(best, referenceScore(a, 40, 100, noisy, 40 + dx, 100 + dy, 33, 17));
        return best;
    }(), 1e-4);
}

TEST(PatchMatching, PatchesOfUnderTwoPixelsOrOutsideTheFrameScoreZero) {
    const GrayFrame a = texture(100, 100);
    struct Case {
        const char* what;
        Rect rect;
        float score;
    };
    const Case cases[] = {
        {"1.4 px wide rounds to 1", pixels(a, 10, 10, 1.4, 10), 0},
        {"starts left of the frame", pixels(a, -1, 10, 10, 10), 0},
        {"reaches past the bottom", pixels(a, 10, 95, 10, 6), 0},
        {"not a number", Rect{{NAN, 0.1}, {0.1, 0.1}}, 0},
        {"touching the right edge is valid", pixels(a, 90, 10, 10, 10), 1},
    };
    for (const Case& c : cases) {
        const float similarity = patchSimilarity(a, a, c.rect, c.rect);
        EXPECT_NEAR(similarity, c.score, 1e-4) << c.what;
        if (c.score == 0) {
            EXPECT_EQ(similarity, 0) << c.what;
        }
        const PatchMatch match = findPatchMatch(a, a, c.rect, 1.5);
        EXPECT_NEAR(match.score, c.score, 1e-4) << c.what;
        if (c.score == 0) {
            EXPECT_EQ(match.score, 0) << c.what;
            EXPECT_TRUE(match.rect.origin.x == c.rect.origin.x || std::isnan(c.rect.origin.x)) << c.what;
        }
    }
    GrayFrame short_ = a;
    short_.pixels.resize(10);  // fewer values than its size says
    EXPECT_EQ(patchSimilarity(short_, a, pixels(a, 10, 10, 10, 10), pixels(a, 10, 10, 10, 10)), 0);
}

TEST(PatchMatching, FlatAreasAgreeWithEachOtherAndWithNothingTextured) {
    const Rect r{{0.2, 0.2}, {0.3, 0.3}};
    EXPECT_EQ(patchSimilarity(flat(50, 50, 0.1f), flat(50, 50, 0.9f), r, r), 1);
    EXPECT_EQ(patchSimilarity(flat(50, 50, 0.5f), texture(50, 50), r, r), 0);
    EXPECT_EQ(patchSimilarity(texture(50, 50), flat(50, 50, 0.5f), r, r), 0);
}

TEST(PatchMatching, EqualScoresGoToTheOffsetNearestThePatchThenToTheFirstVisited) {
    GrayFrame a = flat(21, 12, 0.5f);
    for (int y = 0; y < 12; ++y)
        a.pixels[std::size_t(y * 21 + 10)] = 1;  // one bright column
    const Rect stripe = pixels(a, 9, 3, 3, 4);    // the column in the middle of the patch
    // B holds the column at 9 and at 11: offsets (-1, 0) and (1, 0) match alike, and every
    // row is alike, so only the tie rules choose.
    GrayFrame b = flat(21, 12, 0.5f);
    for (int y = 0; y < 12; ++y)
        b.pixels[std::size_t(y * 21 + 9)] = b.pixels[std::size_t(y * 21 + 11)] = 1;
    EXPECT_NEAR(findPatchMatch(a, b, stripe, 1.5).rect.minX(), 8.0 / 21, 1e-12);
    EXPECT_NEAR(findPatchMatch(a, b, stripe, 1.5).rect.minY(), 3.0 / 12, 1e-12);
    // Against itself every vertical offset matches too, and (0, 0) wins.
    EXPECT_EQ(findPatchMatch(a, a, stripe, 1.5).rect, stripe);
}

TEST(PatchMatching, SearchReachesAtLeastSixRowsAndFourColumnsAndTheWholeHeightWhenAsked) {
    const GrayFrame a = texture(180, 390);
    const Rect small = pixels(a, 80, 200, 20, 3);  // 1.5 × 3 px tall is under 6 rows
    const Rect card = pixels(a, 80, 200, 30, 20);
    struct Case {
        Rect patch;
        int dx, dy;
        double reach;
        bool found;
    };
    const Case cases[] = {
        {small, 0, 6, 1.5, true},   {small, 0, -6, 1.5, true}, {small, 0, 7, 1.5, false},
        {small, 4, 0, 1.5, true},   {small, -4, 0, 1.5, true}, {small, 5, 0, 1.5, false},
        {card, 0, 151, 390.0 / 20, true},  // an odd shift, found by the refinement
        {card, -2, -187, 390.0 / 20, true},
    };
    for (const Case& c : cases) {
        const PatchMatch match = findPatchMatch(a, shifted(a, c.dx, c.dy), c.patch, c.reach);
        const bool found = match.score > 0.999f && std::abs(match.rect.minX() - c.patch.minX() - c.dx / 180.0) < 1e-9 &&
                           std::abs(match.rect.minY() - c.patch.minY() - c.dy / 390.0) < 1e-9;
        EXPECT_EQ(found, c.found) << c.dx << ", " << c.dy << " reach " << c.reach;
    }
}

TEST(PatchMatching, WithNoWindowFittingTheScoreIsMinusOneAndTheRectStays) {
    const GrayFrame a = texture(100, 100);
    const Rect r = pixels(a, 10, 10, 40, 40);
    const PatchMatch match = findPatchMatch(a, texture(30, 30), r, 1.5);
    EXPECT_EQ(match, (PatchMatch{r, -1}));
    EXPECT_EQ(patchSimilarity(a, texture(30, 30), r, r), -1);
}

// The levels of a frame whose values are all whole levels, and that frame.
GrayLevels levelsOf(const GrayFrame& frame) {
    GrayLevels gray{frame.width, frame.height, std::vector<uint8_t>(frame.pixels.size())};
    for (std::size_t i = 0; i < frame.pixels.size(); ++i)
        gray.levels[i] = uint8_t(std::lround(frame.pixels[i] * 255));
    return gray;
}
GrayFrame frameOf(const GrayLevels& gray) {
    GrayFrame frame{gray.width, gray.height, std::vector<float>(gray.levels.size())};
    for (std::size_t i = 0; i < gray.levels.size(); ++i)
        frame.pixels[i] = float(gray.levels[i]) / 255.0f;
    return frame;
}

TEST(PatchMatching, GrayLevelsGiveTheAnswersOfTheirGrayFrames) {
    const GrayLevels a = levelsOf(texture(180, 390));
    const GrayLevels b = levelsOf(shifted(frameOf(a), 5, -70));
    const GrayLevels smaller = levelsOf(texture(30, 30));
    const GrayFrame fa = frameOf(a), fb = frameOf(b);
    struct Case {
        Rect patch;
        double reach;
    };
    const Case cases[] = {
        {pixels(fa, 40, 100, 33, 17), 1.5},         // a narrow search
        {pixels(fa, 80, 200, 30, 20), 390.0 / 20},  // the whole height, refined
        {pixels(fa, 0, 0, 36, 36), 1.5},            // at the frame's corner
        {pixels(fa, 170, 380, 10, 10), 1.5},        // at the opposite corner
        {pixels(fa, 175, 100, 10, 10), 1.5},        // leaving the frame
        {pixels(fa, 40, 100, 1, 17), 1.5},          // under two pixels wide
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findPatchMatch(a, b, c.patch, c.reach), findPatchMatch(fa, fb, c.patch, c.reach));
        EXPECT_EQ(patchSimilarity(a, b, c.patch, c.patch), patchSimilarity(fa, fb, c.patch, c.patch));
        EXPECT_EQ(findPatchMatch(a, smaller, c.patch, c.reach), findPatchMatch(fa, frameOf(smaller), c.patch, c.reach));
    }
}

}  // namespace
}  // namespace mirovan
