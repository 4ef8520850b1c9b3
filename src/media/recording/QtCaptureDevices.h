#pragma once

#include "media/recording/CaptureDevices.h"

namespace mirovan {

// The desktop's microphones and cameras through Qt Multimedia (PulseAudio or PipeWire for
// sound, GStreamer for cameras). Made and started on the main thread.
class QtCaptureDevices final : public CaptureDevices {
public:
    std::vector<CameraDevice> cameras() override;
    std::unique_ptr<MicrophoneCapture> makeMicrophone() override;
    std::unique_ptr<CameraCapture> makeCamera(const std::string& uniqueID) override;
};

}  // namespace mirovan
