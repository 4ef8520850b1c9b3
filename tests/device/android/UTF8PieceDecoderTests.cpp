/*
 * Feeds UTF-8 text to the decoder in pieces cut inside characters and checks what each piece
 * yields and what finish adds at the end.
 */
#include <gtest/gtest.h>

#include "device/android/UTF8PieceDecoder.h"

using namespace mirovan;

TEST(UTF8PieceDecoder, HoldsBackOnlyACharacterThatMayStillBeCompleted) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        std::vector<std::string> pieces;
        std::vector<std::string> texts;  // one per piece, then what finish() gives
    };
    // E0 80, ED A0 and F4 90 begin like longer characters, but the second byte is outside the
    // range allowed after the first, so each byte is replaced by itself. The cut-off E2 82 was a
    // valid beginning and gives a single replacement.
    const Case cases[] = {
        {{"caf\xC3", "\xA9\n"}, {"caf", "\xC3\xA9\n", ""}},
        {{"\xF0", "\x9F\x98", "\x80!"}, {"", "", "\xF0\x9F\x98\x80!", ""}},
        {{"\xF0\x9F\x98", "\x80"}, {"", "\xF0\x9F\x98\x80", ""}},
        {{"a\xC3", "b"}, {"a", replacement + "b", ""}},
        {{"\xE2\x82"}, {"", replacement}},
        // Never the start of a valid character: replaced at once.
        {{"\xE0\x80"}, {replacement + replacement, ""}},
        {{"\xED\xA0"}, {replacement + replacement, ""}},
        {{"\xF4\x90"}, {replacement + replacement, ""}},
        {{"\xC0"}, {replacement, ""}},
        {{"\xA9"}, {replacement, ""}},
        {{"\xC3\xA9"}, {"\xC3\xA9", ""}},
    };
    for (const Case& c : cases) {
        // The decoder carries held bytes from call to call, so each case needs a new one.
        UTF8PieceDecoder decoder;
        std::vector<std::string> texts;
        for (const auto& piece : c.pieces)
            texts.push_back(decoder.decode(piece));
        texts.push_back(decoder.finish());
        EXPECT_EQ(texts, c.texts) << ::testing::PrintToString(c.pieces);
    }
}
