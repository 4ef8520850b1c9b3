#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/phone/PixelSize.h"
#include "model/phone/ScreenProfile.h"
#include "model/phone/ShellCommand.h"

namespace mirovan {

struct DisplayReading;

// A display size and density override of Android's window manager; a missing member is
// not overridden ("reset").
struct DisplayOverride {
    std::optional<PixelSize> size;
    std::optional<int64_t> density;

    // From the output of "wm size" and "wm density"; nothing without the physical values.
    static std::optional<DisplayReading> parse(std::string_view sizeOutput, std::string_view densityOutput);
    // The value of the first line "<key>: value", trimmed; nothing when there is none.
    static std::optional<std::string> lineValue(std::string_view key, std::string_view text);
    // "wm size …" then "wm density …".
    static ShellCommandList commands(const DisplayOverride& override);

    friend bool operator==(const DisplayOverride&, const DisplayOverride&) = default;
};

// The phone's own display and the override in force.
struct DisplayReading {
    PixelSize physicalSize;
    int64_t physicalDensity = 0;
    DisplayOverride current;
    friend bool operator==(const DisplayReading&, const DisplayReading&) = default;
};

// The override that makes the phone lay out like the profile; nothing for `native`.
std::optional<DisplayOverride> displayOverride(ScreenProfile profile, const DisplayReading& reading);
// The longer side kept as the height, the width widened to `fraction` of it (even), and a
// density that makes that width span `targetDp` density-independent pixels.
DisplayOverride widenedOverride(const PixelSize& physical, double fraction, double targetDp);

template <>
struct JsonCoder<DisplayOverride> {
    static DisplayOverride decode(JsonNode json);
    static Json encode(const DisplayOverride& override);
};

}  // namespace mirovan
