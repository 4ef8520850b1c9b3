#pragma once

#include <array>

#include "platform/core/JsonCoding.h"

namespace mirovan {

// Where the rendered camera comes from: the live camera as recorded, or the zoom blocks.
enum class CameraMode { recorded, zoomBlocks };

inline constexpr std::array<EnumText<CameraMode>, 2> kCameraModeTexts{{
    {CameraMode::recorded, "recorded"},
    {CameraMode::zoomBlocks, "zoomBlocks"},
}};

template <>
struct JsonCoder<CameraMode> {
    static CameraMode decode(const Json& json) { return decodeEnumText(json, kCameraModeTexts, "camera mode"); }
    static Json encode(CameraMode mode) { return std::string(enumText(mode, kCameraModeTexts)); }
};

}  // namespace mirovan
