/*
 * Checks how skin ids become display names, series and lookup keys, and how a skin is chosen for a
 * video. A device's model name is turned into a key in the style of the skin ids, and the
 * candidates must then also fit the video's aspect ratio. A skin picked by hand skips the model
 * but not the aspect check.
 */
#include <gtest/gtest.h>

#include "model/look/DeviceSkin.h"
#include "model/look/SkinSeries.h"

namespace mirovan {
namespace {

TEST(SkinNaming, DisplayNames) {
    // Words are capitalised, but xl, 6a and 5x become fully upper case. Each "closed" gets its own
    // parentheses, and a doubled underscore leaves no double space.
    const std::pair<const char*, const char*> cases[] = {
        {"pixel_9_pro_xl", "Pixel 9 Pro XL"}, {"pixel_6a", "Pixel 6A"},
        {"nexus_5x", "Nexus 5X"},             {"pixel_fold_closed", "Pixel Fold (Closed)"},
        {"a_closed_closed", "A (Closed) (Closed)"}, {"pixel__9", "Pixel 9"},
        {"XL_tablet", "XL Tablet"},
    };
    for (const auto& [id, name] : cases)
        EXPECT_EQ(DeviceSkin::displayName(id), name) << id;
}

TEST(SkinNaming, SeriesAndTheirPickerOrder) {
    // The fold is recognised before the number, otherwise this would land in the Pixel 9 series.
    EXPECT_EQ(SkinSeries::fromName("pixel_9_pro_fold"), SkinSeries::foldables());
    EXPECT_EQ(SkinSeries::fromName("pixel_8a"), SkinSeries::pixel(8));
    EXPECT_EQ(SkinSeries::fromName("pixel_10_pro"), SkinSeries::pixel(10));
    // "pixel" needs a number after it to form a series, and the match is case-sensitive.
    EXPECT_EQ(SkinSeries::fromName("pixel_c"), SkinSeries::other());
    EXPECT_EQ(SkinSeries::fromName("pixel"), SkinSeries::other());
    EXPECT_EQ(SkinSeries::fromName("Pixel_9"), SkinSeries::other());
    EXPECT_EQ(SkinSeries::fromName("nexus_5x"), SkinSeries::other());

    // Newer Pixels come first, then foldables, then the rest.
    EXPECT_LT(SkinSeries::pixel(9), SkinSeries::pixel(8));
    EXPECT_LT(SkinSeries::pixel(1), SkinSeries::foldables());
    EXPECT_LT(SkinSeries::foldables(), SkinSeries::other());
    // An element must not be less than itself, or sorting with this operator would be undefined.
    EXPECT_FALSE(SkinSeries::other() < SkinSeries::other());
}

TEST(SkinNaming, ModelKeys) {
    EXPECT_EQ(DeviceSkin::modelKey("Pixel 8 Pro"), "pixel_8_pro");
    // A run of other characters becomes one underscore, with none at the ends.
    EXPECT_EQ(DeviceSkin::modelKey("  Pixel--9 (Pro) "), "pixel_9_pro");
    EXPECT_EQ(DeviceSkin::modelKey(""), "");
}

// Builds a skin with margins of 50 at the sides and 100 above and below, so that only the screen's
// size matters to the tests.
DeviceSkin skin(std::string id, double width, double height) {
    return {std::move(id), "/b.png", std::nullopt, {width + 100, height + 200}, {{50, 100}, {width, height}},
            std::nullopt, ScreenRotation::natural};
}

TEST(SkinMatching, AspectWithinTwoPercent) {
    const DeviceSkin s = skin("s", 1080, 2400);  // 0.45
    // 0.459 is 0.009 off, which is within 2 %, while 0.44 is 0.01 off, more than 2.2 %.
    EXPECT_TRUE(s.fitsAspect(0.459));
    EXPECT_FALSE(s.fitsAspect(0.44));
    EXPECT_FALSE(s.fitsAspect(0));
    EXPECT_FALSE(s.fitsAspect(-0.45));
    // The turned screen is 2400 × 1080, yet it still fits 0.45 and not its inverse, so turning a
    // skin does not change which videos it suits.
    const DeviceSkin turned = skin("t", 1080, 2400).rotated(ScreenRotation::quarter);
    EXPECT_EQ(turned.screenRect.size, (Size{2400, 1080}));
    EXPECT_TRUE(turned.fitsAspect(0.45)) << "a turned skin is measured in its natural form";
}

TEST(SkinMatching, ChoosesBySelectionModelAndAspect) {
    // The aspects are 0.45, 0.5 and 1, and the third skin repeats the id of the first.
    const std::vector<DeviceSkin> skins{skin("pixel_9_pro", 1080, 2400), skin("pixel_9_pro_closed", 1080, 2160),
                                        skin("pixel_9_pro", 1000, 1000)};
    const auto idOf = [](const std::optional<DeviceSkin>& found) { return found ? found->id : "none"; };
    const auto automatic = FrameSelection::automatic();

    EXPECT_EQ(idOf(DeviceSkin::matching(automatic, "Pixel 9 Pro", skins, 0.45)), "pixel_9_pro");
    // The open skin does not fit 0.5, so the closed one of the same model, 1080 / 2160, is taken.
    EXPECT_EQ(idOf(DeviceSkin::matching(automatic, "Pixel 9 Pro", skins, 0.5)), "pixel_9_pro_closed");
    EXPECT_EQ(idOf(DeviceSkin::matching(automatic, "Pixel 9 Pro", skins, 1.0)), "none")
        << "only the first skin of an id is considered";
    // Without a model name or a usable aspect, automatic selection finds nothing.
    EXPECT_EQ(idOf(DeviceSkin::matching(automatic, std::nullopt, skins, 0.45)), "none");
    EXPECT_EQ(idOf(DeviceSkin::matching(automatic, "Pixel 9 Pro", skins, 0)), "none");
    EXPECT_EQ(idOf(DeviceSkin::matching(FrameSelection::generic(), "Pixel 9 Pro", skins, 0.45)), "none");
    // The model name "Other" does not matter once a skin is named.
    EXPECT_EQ(idOf(DeviceSkin::matching(FrameSelection::skin("pixel_9_pro_closed"), "Other", skins, 0.5)),
              "pixel_9_pro_closed");
    EXPECT_EQ(idOf(DeviceSkin::matching(FrameSelection::skin("pixel_9_pro_closed"), "Other", skins, 0.45)), "none")
        << "a chosen skin that does not fit the video is not used";
}

TEST(SkinMatching, FilterByAspectKeepsOrder) {
    // The first and last skin are both exactly 6 / 13, so they stay, in their original order.
    const std::vector<DeviceSkin> skins{skin("a", 600, 1300), skin("b", 1080, 2400), skin("c", 1200, 2600)};
    std::vector<std::string> ids;
    for (const auto& s : DeviceSkin::filterByAspect(skins, 6.0 / 13.0))
        ids.push_back(s.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "c"})) << "0.45 is 2.5 % away from 6/13";
    EXPECT_TRUE(DeviceSkin::filterByAspect(skins, 0).empty());
    EXPECT_EQ(DeviceSkin::filterByAspect(skins, 1).size(), 0u);
}

}  // namespace
}  // namespace mirovan
