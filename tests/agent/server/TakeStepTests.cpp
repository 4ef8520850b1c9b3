/*
 * Checks that recorded steps are equal just when both their kind and their values match.
 */
#include <gtest/gtest.h>

#include "agent/server/TakeStep.h"

namespace mirovan {
namespace {

TEST(TakeStep, EqualityComparesCaseAndValues) {
    const TakeStep a{TakeStep::TapText{"Save", 1, {10, 20}}};
    EXPECT_EQ(a, (TakeStep{TakeStep::TapText{"Save", 1, {10, 20}}}));
    EXPECT_NE(a, (TakeStep{TakeStep::TapText{"Save", 1, {10, 21}}}));
    EXPECT_NE(a, (TakeStep{TakeStep::Type{"Save"}}));
    EXPECT_EQ(TakeStep{TakeStep::Mark{}}, TakeStep{TakeStep::Mark{}});
    // Both hold the same text, so the kind of step alone makes them differ.
    EXPECT_NE((TakeStep{TakeStep::WaitFor{"Save"}}), (TakeStep{TakeStep::Type{"Save"}}));
}

}  // namespace
}  // namespace mirovan
