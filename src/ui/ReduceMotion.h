#pragma once

namespace mirovan {

// Whether the desktop asks for less motion (GNOME's "enable-animations" switched off):
// animated effects then stand still or change in steps.
bool desktopReducesMotion();

}  // namespace mirovan
