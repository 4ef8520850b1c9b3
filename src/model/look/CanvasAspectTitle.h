#pragma once

#include <string_view>

#include "model/look/CameraSettings.h"

namespace mirovan {

// The aspect as menus, the inspector, export summaries and the agent name it: "Any Size",
// "16:9", "9:16", "1:1" or "4:3".
constexpr std::string_view canvasAspectTitle(CanvasAspect aspect) {
    switch (aspect) {
    case CanvasAspect::free: return "Any Size";
    case CanvasAspect::widescreen: return "16:9";
    case CanvasAspect::portrait: return "9:16";
    case CanvasAspect::square: return "1:1";
    case CanvasAspect::classic: return "4:3";
    }
    return "Any Size";
}

}  // namespace mirovan
