/*
 * Checks that a frame selection is read from and written to a single JSON string, and that reading
 * is forgiving about the text but not about the JSON type.
 */
#include <gtest/gtest.h>

#include "model/look/FrameSelection.h"

namespace mirovan {
namespace {

TEST(FrameSelection, ReadsItsOneString) {
    struct Case {
        const char* text;
        FrameSelection selection;
        const char* written;
    };
    // Names are case-sensitive, and unknown text falls back to automatic, so "Generic" is written
    // back as "auto". The bare prefix "skin:" stays a skin selection.
    const Case cases[] = {
        {"auto", FrameSelection::automatic(), "auto"},
        {"generic", FrameSelection::generic(), "generic"},
        {"Generic", FrameSelection::automatic(), "auto"},
        {"", FrameSelection::automatic(), "auto"},
        {"skin:", FrameSelection::skin(""), "skin:"},
        {"skin:pixel_9", FrameSelection::skin("pixel_9"), "skin:pixel_9"},
    };
    for (const auto& c : cases) {
        const auto decoded = decodeJson<FrameSelection>(Json(c.text));
        EXPECT_EQ(decoded, c.selection) << c.text;
        EXPECT_EQ(encodeJson(decoded), Json(c.written));
    }
    EXPECT_NE(FrameSelection::skin("a"), FrameSelection::skin("b"));
    EXPECT_THROW(decodeJson<FrameSelection>(Json(3)), JsonDecodeError);
}

}  // namespace
}  // namespace mirovan
