#pragma once

#include <gtest/gtest.h>

#include "presenting/PresentationParts.h"

namespace mirovan::presentingtest {

// The stage model's parts as a test fixture for the windows that show it.
class PresentationFixture : public ::testing::Test, public PresentationParts {};

}  // namespace mirovan::presentingtest
