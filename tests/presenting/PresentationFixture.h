#pragma once

#include <gtest/gtest.h>

#include "presenting/PresentationParts.h"

namespace mirovan::presentingtest {

// A presentation controller's parts as a test fixture.
class PresentationFixture : public ::testing::Test, public PresentationParts {};

}  // namespace mirovan::presentingtest
