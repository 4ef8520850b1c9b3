/*
 * Ties each of the three origins of a zoom block to a fixed text, so a new origin needs both an
 * enumerator and a row.
 */
#pragma once

#include <array>

#include "platform/core/EnumCoding.h"

namespace mirovan {

// Where a zoom block came from.
enum class ZoomOrigin { edited, recorded, suggested };

template <>
struct EnumTexts<ZoomOrigin> {
    static constexpr std::string_view name = "zoom origin";
    static constexpr std::array<EnumText<ZoomOrigin>, 3> table{{
        {ZoomOrigin::edited, "edited"},
        {ZoomOrigin::recorded, "recorded"},
        {ZoomOrigin::suggested, "suggested"},
    }};
};

}  // namespace mirovan
