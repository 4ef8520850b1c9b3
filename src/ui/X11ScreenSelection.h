#pragma once

#include <string>

namespace mirovan {

// Whether some X client owns the selection `prefix` followed by the number of the screen
// this program shows on ("_NET_WM_CM_S0", "_NET_SYSTEM_TRAY_S0"): how a compositing
// manager or a tray announces itself. False off X11.
bool isX11ScreenSelectionOwned(const std::string& prefix);

}  // namespace mirovan
