/*
 * Checks the colour picker's logic without any widget: first the conversion between RGB and hue,
 * saturation and brightness, then the state that edits a colour owned by its caller. The fixture
 * plays that caller and counts the writes, which lets a test tell showing a colour from changing
 * it.
 */
#include <gtest/gtest.h>

#include "ui/ColorPickerState.h"

namespace mirovan {
namespace {

struct ColorPickerStateTest : ::testing::Test {
    explicit ColorPickerStateTest(RGBAColor start = {1, 0, 0, 1}) : selection(start) {}
    RGBAColor selection;
    int writes = 0;
    // Members are built in the order they are declared, so selection and writes must stay above
    // state, whose callbacks use them.
    ColorPickerState state{[this] { return selection; }, [this](const RGBAColor& c) {
                               selection = c;
                               ++writes;
                           }};
};

TEST(HSBColor, RoundTripsThroughRGBAndHex) {
    // Black, white and the near grey are the hard cases, as little or no hue can be read from
    // them.
    for (const char* hex : {"FF8000", "34C759", "5856D6", "A2845E", "000000", "FFFFFF", "8E8E93"}) {
        const RGBAColor color = *RGBAColor::fromHex(hex);
        EXPECT_EQ(HSBColor::of(color).rgba().hex(), hex);
    }
    const HSBColor orange = HSBColor::of({1, 0.5, 0, 1});
    // Green at half of red lies 30 degrees round the circle, and hue is kept as a fraction of it.
    EXPECT_NEAR(orange.hue, 30.0 / 360, 1e-9);
    EXPECT_EQ(orange.saturation, 1);
    EXPECT_EQ(orange.brightness, 1);
    EXPECT_EQ(HSBColor::of({2, -1, 0.5, 1}), HSBColor::of({1, 0, 0.5, 1}));  // out of range clamps
}

TEST_F(ColorPickerStateTest, OpeningWritesNothingAndShowsTheSixDigits) {
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(state.hexText(), "FF0000");
}

TEST_F(ColorPickerStateTest, HexFieldTakesSixDigitsAndPutsBackAnythingElse) {
    for (const char* typed : {"FF80", "GG8000", ""}) {
        state.setHexText(typed);
        state.applyHexText();
        EXPECT_EQ(state.hexText(), "FF0000") << typed;
        EXPECT_EQ(writes, 0);
    }
    // Blanks, the # and lower case are accepted, and the field then shows the plain form.
    state.setHexText("  #ff8000 ");
    state.applyHexText();
    EXPECT_EQ(state.hexText(), "FF8000");
    // Hex 80 is 128 of 255, slightly more than a half.
    EXPECT_NEAR(selection.green, 128.0 / 255, 1e-9);
    EXPECT_EQ(selection.alpha, 1);
}

TEST_F(ColorPickerStateTest, BrightnessToBlackKeepsTheHue) {
    state.setHue(0.6);
    const double hue = state.color().hue;
    // Black carries no hue in RGB, so the state has to remember it; reading it back from selection
    // would lose it.
    state.setBrightness(0);
    EXPECT_EQ(selection.hex(), "000000");
    state.setBrightness(1);
    EXPECT_EQ(state.color().hue, hue);
    EXPECT_EQ(selection.hex(), (HSBColor{hue, 1, 1}.rgba().hex()));
    state.setHue(2);  // past the end of the track
    EXPECT_EQ(state.color().hue, 1);
}

TEST_F(ColorPickerStateTest, SwatchesSelectWithinRoundingAndAlphaResetsOnlyOnAChange) {
    const auto& palette = ColorPickerState::swatchPalette();
    ASSERT_EQ(palette.size(), 24u);
    EXPECT_EQ(palette[6].hex(), "FF3B30");
    state.selectSwatch(palette[12]);
    EXPECT_EQ(state.hexText(), "007AFF");
    EXPECT_TRUE(state.isSelected(palette[12]));
    EXPECT_FALSE(state.isSelected(palette[13]));

    // A translucent selection keeps its alpha while only shown, and loses it on a change.
    selection = {1, 0, 0, 0.5};
    ColorPickerState translucent([this] { return selection; }, [this](const RGBAColor& c) { selection = c; });
    EXPECT_EQ(selection.alpha, 0.5);
    translucent.setSaturation(0.5);
    EXPECT_EQ(selection.alpha, 1);
}

}  // namespace
}  // namespace mirovan
