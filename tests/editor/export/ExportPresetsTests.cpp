/*
 * Checks the plain functions behind the export sheet: matching settings to a preset, applying a
 * preset, and writing titles, size estimates and the warning about masks. Matching and applying
 * are tied together, since settings a preset was applied to must match that preset again. The
 * estimate feeds the info line, and without picture dimensions both are empty.
 */
#include "editor/model/ExportPresets.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

using Rate = RecordingFrameRate;
using Res = RecordingResolution;
using Format = RecordingFormat;

TEST(ExportPresetsTests, SettingsMatchTheirPreset) {
    struct Case {
        ExportSettings settings;
        ExportPreset preset;
    };
    // Standard accepts either format, but Master needs HEVC: 4K at 60 fps in H.264 is Custom. One
    // differing frame rate or resolution is enough to make the settings Custom.
    const Case cases[] = {
        {{Rate::sixty, Res::p1080, Format::hevc}, ExportPreset::standard},  // any format at 1080p
        {{Rate::sixty, Res::p1080, Format::h264}, ExportPreset::standard},
        {{Rate::sixty, Res::p2160, Format::hevc}, ExportPreset::master},
        {{Rate::sixty, Res::p2160, Format::h264}, ExportPreset::custom},
        {{Rate::thirty, Res::p1080, Format::h264}, ExportPreset::custom},
        {{Rate::oneTwenty, Res::p2160, Format::hevc}, ExportPreset::custom},
        {{Rate::sixty, Res::p1440, Format::hevc}, ExportPreset::custom},
        {{Rate::sixty, Res::window, Format::h264}, ExportPreset::custom},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchingPreset(c.settings), c.preset) << summary(c.settings);
}

TEST(ExportPresetsTests, ApplyingAPresetGivesItBackAndCustomChangesNothing) {
    for (Rate rate : kRecordingFrameRates)
        for (Res resolution : kRecordingResolutions)
            for (Format format : kRecordingFormats) {
                const ExportSettings settings{rate, resolution, format};
                EXPECT_EQ(applied(ExportPreset::custom, settings), settings);
                // The start settings must not matter: a preset has to overwrite each field it is
                // matched by, or some combination in these loops would come back as Custom.
                for (ExportPreset preset : {ExportPreset::standard, ExportPreset::master})
                    EXPECT_EQ(matchingPreset(applied(preset, settings)), preset);
            }
    // Applying is stricter than matching: HEVC at 1080p counts as Standard, yet choosing Standard
    // sets H.264.
    EXPECT_EQ(applied(ExportPreset::standard, {Rate::thirty, Res::p2160, Format::hevc}).format, Format::h264);
}

TEST(ExportPresetsTests, TitlesAndSummaries) {
    EXPECT_EQ(summary({Rate::sixty, Res::window, Format::h264}), "As Recorded \u00b7 60 fps \u00b7 H.264 (.mp4)");
    EXPECT_EQ(summary({Rate::sixty, Res::p2160, Format::hevc}), "4K \u00b7 60 fps \u00b7 HEVC 10-bit (.mov)");
    EXPECT_EQ(summary({Rate::oneTwenty, Res::p1440, Format::hevc}), "1440p \u00b7 120 fps \u00b7 HEVC 10-bit (.mov)");
    EXPECT_EQ(title(ExportPreset::standard), "1080p \u00b7 60 fps");
    EXPECT_EQ(title(CompressionTarget::limit(25)), "Fit Under 25 MB");
    EXPECT_EQ(title(CompressionTarget::sharing()), "For Sharing \u00b7 Up to 1080p");
    EXPECT_EQ(exportPresetNamed("master"), ExportPreset::master);
    // Names are compared exactly, so a capital letter or a trailing space gives no preset.
    for (const char* raw : {"Master", "", "standard "})
        EXPECT_EQ(exportPresetNamed(raw), std::nullopt) << raw;
}

TEST(ExportPresetsTests, TheEstimateFollowsTheFormula) {
    const auto h264 = exportEstimate(PixelDimensions{1920, 1080}, {Rate::sixty, Res::p1080, Format::h264}, 10);
    ASSERT_TRUE(h264);
    // 1920 × 1080 × 60 fps × 10 s is 1,244,160,000 pixels; at 0.12 bits each that is 149,299,200
    // bits, or 18,662,400 bytes. The info line counts a megabyte as a million bytes, hence 18.7.
    EXPECT_EQ(h264->bytes, 18'662'400);
    EXPECT_EQ(exportInfoLine(h264, 10), "1920 \u00d7 1080 \u00b7 0:10.0 \u00b7 about 18.7 MB");
    const auto hevc = exportEstimate(PixelDimensions{1920, 1080}, {Rate::sixty, Res::p1080, Format::hevc}, 10);
    // The same pixels at 0.07 bits each, the rate for HEVC.
    EXPECT_EQ(hevc->bytes, 10'886'400);
    // 8K at 120 fps for a day: the product needs 64 bits.
    const auto large = exportEstimate(PixelDimensions{7680, 4320}, {Rate::oneTwenty, Res::p2160, Format::h264}, 86400);
    // The result is about 5.16 million million bytes, above 2 to the power of 40 and far beyond 32
    // bits.
    EXPECT_GT(large->bytes, int64_t(1) << 40);
    EXPECT_EQ(exportEstimate(std::nullopt, {}, 10), std::nullopt);
    EXPECT_EQ(exportInfoLine(std::nullopt, 10), "");
}

TEST(ExportPresetsTests, TheMaskWarningNamesTheMasks) {
    const std::string ending =
        ", so check that moving objects stay hidden. To get the shape back, select the mask and Follow Again.";
    // The second argument is the number of masks affected, and it decides between singular and
    // plural; the list holds only the labels that can be named.
    EXPECT_EQ(maskWarning({"Logo"}, 1),
              "The mask \u201cLogo\u201d lost its tracking data. It covers the box where the object was picked and "
              "doesn't follow it" + ending);
    EXPECT_EQ(maskWarning({"Logo", "Area"}, 2),
              "The masks \u201cLogo\u201d and \u201c" "Area\u201d lost their tracking data. They cover the boxes where "
              "the objects were picked and don't follow them" + ending);
    // A mask without a label is not named but still counts.
    EXPECT_EQ(maskWarning({"Logo"}, 2).rfind("The masks \u201cLogo\u201d lost their", 0), 0u);
    // The names are listed as the user's language writes a list.
    EXPECT_NE(maskWarning({"Logo", "Area", "Face"}, 3, QLocale(QLocale::German, QLocale::Germany))
                  .find("\u201cLogo\u201d, \u201c"
                        "Area\u201d und \u201c"
                        "Face\u201d"),
              std::string::npos);
}

}  // namespace
}  // namespace mirovan
