#pragma once

#include <array>
#include <string_view>

#include "platform/core/EnumCoding.h"

namespace mirovan {

// The screen size profile applied to an Android phone: its own layout, or that of a
// larger phone, a foldable or a tablet (through a display size and density override).
enum class ScreenProfile { native, largePhone, foldable, tablet };

template <>
struct EnumTexts<ScreenProfile> {
    static constexpr std::string_view name = "ScreenProfile";
    static constexpr std::array<EnumText<ScreenProfile>, 4> table{{
        {ScreenProfile::native, "native"},
        {ScreenProfile::largePhone, "largePhone"},
        {ScreenProfile::foldable, "foldable"},
        {ScreenProfile::tablet, "tablet"},
    }};
};

}  // namespace mirovan
