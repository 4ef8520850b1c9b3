#pragma once

#include <string>

#include "stage/window/WebcamPreviewView.h"

namespace mirovan {

// What a bubble asks of its live camera picture on each update: the chosen camera (empty:
// the default one) and whether the picture is mirrored. Applying it again with the same
// camera changes nothing but the mirroring.
struct WebcamPreviewLayer {
    std::string deviceID;
    bool mirrors = true;

    void update(WebcamPreviewView& view) const {
        view.setDevice(deviceID);
        view.mirrors = mirrors;
    }
};

}  // namespace mirovan
