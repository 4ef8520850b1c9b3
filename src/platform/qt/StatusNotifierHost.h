#pragma once

namespace mirovan {

// Whether a desktop panel on the session bus takes tray items (StatusNotifierItem): its
// item watcher is there and says a host shows them. False without a session bus.
bool isStatusNotifierHostRegistered();

}  // namespace mirovan
