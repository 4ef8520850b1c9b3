#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Geometry.h"

namespace mirovan {

class SettingsStore;

// Where a floating panel the user can move was last left, kept in the settings under the
// panel's name ("FloatingControls", "FloatingCamera") as "x y width height".
namespace floating {

std::string panelFrameText(const Rect& frame);
std::optional<Rect> parsePanelFrame(const std::string& text);

// The frame kept under `key`, when its middle still lies on a screen; none without a
// settings store.
std::optional<Rect> restoredPanelFrame(const SettingsStore* settings, std::string_view key);
void savePanelFrame(SettingsStore* settings, std::string_view key, const Rect& frame);

}  // namespace floating
}  // namespace mirovan
