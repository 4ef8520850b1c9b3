#pragma once

namespace mirovan {

// Whether the desktop session's screen is locked: logind's LockedHint for this session,
// else the freedesktop screensaver's active state, else not locked. Asks the system bus
// and the session bus, each with a short timeout.
bool isDesktopScreenLocked();

}  // namespace mirovan
