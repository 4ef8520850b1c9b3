#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/ErrorSentence.h"

namespace mirovan {
namespace {

TEST(ErrorSentence, TellsTheErrorsOwnSentenceAndTheFallbackOtherwise) {
    EXPECT_EQ(errorSentence(std::make_exception_ptr(std::runtime_error("The disk is full.")), "x"),
              "The disk is full.");
    EXPECT_EQ(errorSentence(std::make_exception_ptr(42), "Unknown error"), "Unknown error");
    // No error at all is not undefined behaviour but the fallback.
    EXPECT_EQ(errorSentence(nullptr, "Disconnected"), "Disconnected");
    EXPECT_EQ(errorSentence(nullptr), "");
}

}  // namespace
}  // namespace mirovan
