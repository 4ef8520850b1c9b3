/*
 * Checks the property list reader on escapes and on input it must refuse.
 */
#include <gtest/gtest.h>

#include "device/apple/PropertyList.h"

namespace mirovan {
namespace {

TEST(PropertyList, ReadsEscapesAndRefusesDeepNesting) {
    const auto value = readPropertyList(R"({ k = "tab\there \U00e9 \101"; list = (a, b,); })");
    ASSERT_TRUE(value);
    // \U takes hexadecimal digits (00e9 is é) and a bare backslash takes octal ones (101 is 65,
    // 'A').
    EXPECT_EQ(*(*value)["k"]->asString(), "tab\there \xC3\xA9 A");
    EXPECT_EQ((*value)["list"]->asArray()->size(), 2u);
    EXPECT_FALSE(readPropertyList(std::string(100, '(') + std::string(100, ')')));
    // D800 is half of a surrogate pair and no character by itself.
    EXPECT_FALSE(readPropertyList(R"({ k = "\UD800"; })"));
}

}  // namespace
}  // namespace mirovan
