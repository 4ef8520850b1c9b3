/*
 * Checks the parser for skin layout text, in which a key is followed by either a value or a block
 * in braces. Parsing gives a tree whose nodes keep values and child blocks apart, and any grammar
 * error gives no tree at all. The other tests read that tree by path, by number and by part name.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/look/SkinLayoutNode.h"

namespace mirovan {
namespace {

TEST(SkinLayoutNode, ParsesNestedBlocksAndKeepsValueAndBlockOfOneKey) {
    const auto root = SkinLayoutNode::parse(
        "parts {\n\tdevice { display { width 1080 height\t2400 } }\n}\nsame 1 same 2\nboth x both { inner 7 }");
    ASSERT_TRUE(root);
    const SkinLayoutNode* display = root->nodeAtPath({"parts", "device", "display"});
    ASSERT_TRUE(display);
    EXPECT_EQ(display->number("width"), 1080);
    EXPECT_EQ(display->number("height"), 2400);
    // When a key is repeated, the later value wins.
    EXPECT_EQ(root->values.at("same"), "2");
    // A value and a block of the same key do not replace each other, since they are kept in
    // separate maps.
    EXPECT_EQ(root->values.at("both"), "x");
    EXPECT_EQ(root->children.at("both").values.at("inner"), "7");
    EXPECT_EQ(root->nodeAtPath({"parts", "missing"}), nullptr);
}

TEST(SkinLayoutNode, BracesNeedNoSpacesAndUnicodeBlanksSeparate) {
    // A brace ends the word before it, and the no-break space and the ideographic space separate
    // words like a plain blank.
    const auto root = SkinLayoutNode::parse("a{b{c 1}}d\u00A0" "2\u3000e 3");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->nodeAtPath({"a", "b"})->values.at("c"), "1");
    EXPECT_EQ(root->values.at("d"), "2");
    EXPECT_EQ(root->values.at("e"), "3");
}

TEST(SkinLayoutNode, GrammarErrorsFailTheWholeText) {
    // In turn: a key with no value before a brace, a block with no key, an unclosed block, a key
    // at the end, a stray closing brace, and a key with no value inside a block.
    for (const char* text : {"key }", "{ a 1 }", "a { b 1", "a 1 b", "a 1 }", "a { b }"})
        EXPECT_FALSE(SkinLayoutNode::parse(text)) << text;
    // C3 starts a two-byte sequence, but 28 cannot continue one.
    EXPECT_FALSE(SkinLayoutNode::parse("a \xC3\x28")) << "invalid UTF-8";
    EXPECT_TRUE(SkinLayoutNode::parse("")) << "an empty file is an empty block";
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "a { ";
        text += "b 1";
        for (int i = 0; i < depth; ++i)
            text += " }";
        return text;
    };
    // The nesting limit lies somewhere from 512 up to below 200000; deeper text has to fail
    // cleanly, as recursion that deep could exhaust the stack.
    EXPECT_TRUE(SkinLayoutNode::parse(nested(512)));
    EXPECT_FALSE(SkinLayoutNode::parse(nested(200000))) << "refused, not a stack overflow";
}

TEST(SkinLayoutNode, NumbersReadTheWholeValueInTheCLocale) {
    const auto root = SkinLayoutNode::parse("a 1080 b 1080.0 c 1.08e3 d 1080px e 0x10 f -2.5 g inf h 1,5");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->number("a"), 1080);
    EXPECT_EQ(root->number("b"), 1080);
    EXPECT_EQ(root->number("c"), 1080);
    // The number must fill the whole value, so a unit after it gives nothing instead of 1080.
    EXPECT_FALSE(root->number("d"));
    EXPECT_EQ(root->number("e"), 16);
    EXPECT_EQ(root->number("f"), -2.5);
    // Infinity counts as a number here, so a caller that needs a finite size must check for it.
    EXPECT_TRUE(root->number("g") && std::isinf(*root->number("g")));
    EXPECT_FALSE(root->number("h"));
    EXPECT_FALSE(root->number("missing"));
}

TEST(SkinLayoutNode, PartNamedSearchesChildrenUnderAnyKey) {
    // The part is found by the value of its "name" entry; its key, part7, plays no role. The
    // comparison is case-sensitive.
    const auto root = SkinLayoutNode::parse("part1 { name frame x 1 } part7 { name device x 40 }");
    ASSERT_TRUE(root);
    const SkinLayoutNode* device = root->partNamed("device");
    ASSERT_TRUE(device);
    EXPECT_EQ(device->number("x"), 40);
    EXPECT_EQ(root->partNamed("Device"), nullptr);
}

}  // namespace
}  // namespace mirovan
