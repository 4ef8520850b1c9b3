#pragma once

#include <array>

#include "platform/core/EnumCoding.h"

namespace mirovan {

// Where the rendered camera comes from: the live camera as recorded, or the zoom blocks.
enum class CameraMode { recorded, zoomBlocks };

template <>
struct EnumTexts<CameraMode> {
    static constexpr std::string_view name = "camera mode";
    static constexpr std::array<EnumText<CameraMode>, 2> table{{
        {CameraMode::recorded, "recorded"},
        {CameraMode::zoomBlocks, "zoomBlocks"},
    }};
};

}  // namespace mirovan
