#include "model/look/PhoneSpring.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

TEST(PhoneSpringTest, OvershootsSlightlyAndSettlesExactlyOnTheTarget) {
    PhoneSpring spring{{0, 0, 1.0}, {}};
    const PhoneSpring::Vector target{0, 0, 1.2};
    double highest = 0;
    int steps = 0;
    while (!(spring.position == target) && steps < 1000) {
        spring.step(target, 0.016);
        highest = std::max(highest, spring.position[2]);
        ++steps;
    }
    EXPECT_EQ(spring.position, target);
    EXPECT_EQ(spring.velocity, (PhoneSpring::Vector{}));
    EXPECT_GT(highest, 1.2);
    EXPECT_LT(highest, 1.21);
    // A step no longer than 0.1 s is taken, however long the pause was.
    PhoneSpring late{{0, 0, 1.0}, {}};
    PhoneSpring capped = late;
    late.step(target, 5);
    capped.step(target, 0.1);
    EXPECT_EQ(late, capped);
}

}  // namespace
}  // namespace mirovan
