#pragma once

#include <array>

#include "platform/core/JsonCoding.h"

namespace mirovan {

// Where a zoom block came from.
enum class ZoomOrigin { edited, recorded, suggested };

inline constexpr std::array<EnumText<ZoomOrigin>, 3> kZoomOriginTexts{{
    {ZoomOrigin::edited, "edited"},
    {ZoomOrigin::recorded, "recorded"},
    {ZoomOrigin::suggested, "suggested"},
}};

template <>
struct JsonCoder<ZoomOrigin> {
    static ZoomOrigin decode(const Json& json) { return decodeEnumText(json, kZoomOriginTexts, "zoom origin"); }
    static Json encode(ZoomOrigin origin) { return std::string(enumText(origin, kZoomOriginTexts)); }
};

}  // namespace mirovan
