#pragma once

#include <filesystem>

namespace mirovan {

// Whether this account may use a camera. Linux asks no per-program permission outside a
// sandbox: a camera is a video device node ("video0", …), and the account may use it when
// the node's owner, group or access list lets it read and write.
enum class CameraAccess {
    granted,  // some video device may be opened
    denied,   // video devices exist, none may be opened
    absent,   // no video device at all: nothing to ask for
};

// Looks at the device nodes in `devices`; unreadable folders count as no camera.
CameraAccess cameraAccess(const std::filesystem::path& devices = "/dev");

}  // namespace mirovan
