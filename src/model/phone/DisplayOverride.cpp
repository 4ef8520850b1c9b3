/*
 * Reads the phone's display size and density from command output, works out the override for a
 * screen profile, and writes an override as shell commands or JSON. A reading needs both physical
 * values, while the overrides in force may be absent. The profile calculations start from the
 * physical values, so an override already in force does not add to the next one.
 */
#include "model/phone/DisplayOverride.h"

#include <algorithm>
#include <cmath>

#include "model/phone/SplitLines.h"
#include "platform/core/Numeric.h"
#include "platform/core/TextScanning.h"

namespace mirovan {

namespace {

// Halves go away from zero: 2.5 becomes 3.
int64_t roundedHalfAway(double value) { return saturatingCast<int64_t>(std::round(value)); }

}  // namespace

std::optional<std::string> DisplayOverride::lineValue(std::string_view key, std::string_view text) {
    for (const auto& line : splitLines(text)) {
        std::string_view view(line);
        // The length test comes first so that the character after the key exists. The colon must
        // follow the key directly, so a longer label that merely starts with the key does not
        // match.
        if (view.size() > key.size() && view.starts_with(key) && view[key.size()] == ':')
            return std::string(trimmedBlanks(view.substr(key.size() + 1)));
    }
    return std::nullopt;
}

std::optional<DisplayReading> DisplayOverride::parse(std::string_view sizeOutput, std::string_view densityOutput) {
    const auto physicalSizeText = lineValue("Physical size", sizeOutput);
    const auto physicalSize = physicalSizeText ? PixelSize::parse(*physicalSizeText) : std::nullopt;
    if (!physicalSize)
        return std::nullopt;
    const auto densityText = lineValue("Physical density", densityOutput);
    const auto density = densityText ? parseWholeInteger(*densityText, 10) : std::nullopt;
    if (!density)
        return std::nullopt;
    DisplayReading reading{*physicalSize, *density, {}};
    // An override line that cannot be read leaves its member empty; the reading still succeeds.
    if (auto text = lineValue("Override size", sizeOutput))
        reading.current.size = PixelSize::parse(*text);
    if (auto text = lineValue("Override density", densityOutput))
        reading.current.density = parseWholeInteger(*text, 10);
    return reading;
}

ShellCommandList DisplayOverride::commands(const DisplayOverride& override) {
    return {
        {"wm", "size",
         override.size ? std::to_string(override.size->width) + "x" + std::to_string(override.size->height)
                       : std::string("reset")},
        {"wm", "density", override.density ? std::to_string(*override.density) : std::string("reset")},
    };
}

DisplayOverride widenedOverride(const PixelSize& physical, double fraction, double targetDp) {
    const int64_t longer = std::max(physical.width, physical.height);
    // Rounding half the width and then doubling it makes the result even. For a longer side of
    // 2400 and a fraction of 0.965, half is 1158 and the width 2316.
    const int64_t width = 2 * roundedHalfAway(static_cast<double>(longer) * fraction * 0.5);
    // One density-independent pixel is one pixel at density 160. A width of 2316 that should span
    // 852 of them needs 434.9, rounded to 435.
    return {PixelSize{width, longer}, roundedHalfAway(static_cast<double>(width) * 160 / targetDp)};
}

std::optional<DisplayOverride> displayOverride(ScreenProfile profile, const DisplayReading& reading) {
    switch (profile) {
    case ScreenProfile::native:
        return std::nullopt;
    case ScreenProfile::largePhone:
        // Only the density changes, for example from 420 to 357. The empty size makes the commands
        // reset any size override.
        return DisplayOverride{std::nullopt, roundedHalfAway(0.85 * static_cast<double>(reading.physicalDensity))};
    case ScreenProfile::foldable:
        return widenedOverride(reading.physicalSize, 0.965, 852);
    case ScreenProfile::tablet:
        // Leaves the switch for the return below, which gives 1500 × 2400 at density 300 for a
        // longer side of 2400.
        break;
    }
    return widenedOverride(reading.physicalSize, 0.625, 800);
}

DisplayOverride JsonCoder<DisplayOverride>::decode(JsonNode json) {
    JsonObjectReader reader(json, "DisplayOverride");
    return {reader.optional<PixelSize>("size"), reader.optional<int64_t>("density")};
}

Json JsonCoder<DisplayOverride>::encode(const DisplayOverride& override) {
    return JsonObjectWriter().setOptional("size", override.size).setOptional("density", override.density).take();
}

}  // namespace mirovan
