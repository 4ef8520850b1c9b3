#pragma once

namespace mirovan {

// Stand-in for the phone frame service until the look model provides it: there are no
// skins yet, so there are no masks to prepare.
class DeviceFrameService {
public:
    void prewarmMasks(double /*videoWidth*/, double /*videoHeight*/) {}
};

}  // namespace mirovan
