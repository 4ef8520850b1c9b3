/*
 * Checks which compression targets are offered for a movie's size in bytes and its short side, and
 * that targets compare and hash by value.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "model/project/edit/CompressionTarget.h"

namespace mirovan {
namespace {

TEST(CompressionTargetTest, ChoicesForAMovie) {
    using T = CompressionTarget;
    struct Case {
        int64_t bytes;
        int shortSide;
        std::vector<T> expected;
    };
    // A limit is offered only when the movie is larger than it: exactly 10'000'000 bytes gets no
    // 10 MB limit. The sharing target depends on the short side: 2160 gets it, while 1080 and 0 do
    // not.
    const std::vector<Case> cases{
        {9'000'000, 720, {T::half()}},
        {30'000'000, 1080, {T::half(), T::limit(10), T::limit(25)}},
        {100'000'000, 2160, {T::half(), T::sharing(), T::limit(10), T::limit(25), T::limit(50)}},
        {10'000'000, 720, {T::half()}},
        {100'000'000, 0, {T::half(), T::limit(10), T::limit(25), T::limit(50)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(T::choices(c.bytes, c.shortSide), c.expected) << c.bytes << " bytes, short side " << c.shortSide;
}

TEST(CompressionTargetTest, LimitsAreEqualByTheirMegabytes) {
    // The two limits of 10 count as one, so four insertions leave three targets.
    std::unordered_set<CompressionTarget> targets{CompressionTarget::limit(10), CompressionTarget::limit(10),
                                                  CompressionTarget::limit(25), CompressionTarget::half()};
    EXPECT_EQ(targets.size(), 3u);
    EXPECT_NE(CompressionTarget::half(), CompressionTarget::sharing());
}

}  // namespace
}  // namespace mirovan
