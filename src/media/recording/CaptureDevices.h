#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "video/VideoFrame.h"

namespace mirovan {

// A camera as the pickers list it.
struct CameraDevice {
    std::string uniqueID;
    std::string name;
    friend bool operator==(const CameraDevice&, const CameraDevice&) = default;
};

// A running microphone: 16-bit mono PCM at 48 kHz, each piece stamped with the host time
// (seconds of the steady clock) of its first sample.
class MicrophoneCapture {
public:
    using OnData = std::function<void(std::vector<uint8_t> pcm, double hostTime)>;
    virtual ~MicrophoneCapture() = default;
    // Throws CaptureError(noMicrophone) when no usable microphone answers, or the
    // system's error.
    virtual void start(OnData onData) = 0;
    // No data arrives after this returns.
    virtual void stop() = 0;
};

// A running camera at 1280 × 720, each picture stamped with its host time.
class CameraCapture {
public:
    using OnFrame = std::function<void(VideoFrameRef frame, double hostTime)>;
    virtual ~CameraCapture() = default;
    // Throws CaptureError(cameraUnavailable) when the camera cannot be set up.
    virtual void start(OnFrame onFrame) = 0;
    // No picture arrives after this returns.
    virtual void stop() = 0;
};

// The machine's microphones and cameras.
class CaptureDevices {
public:
    virtual ~CaptureDevices() = default;
    virtual std::vector<CameraDevice> cameras() = 0;
    virtual std::unique_ptr<MicrophoneCapture> makeMicrophone() = 0;
    // The camera of that id when it is not empty and present, else the default camera;
    // none when there is no camera at all.
    virtual std::unique_ptr<CameraCapture> makeCamera(const std::string& uniqueID) = 0;
};

}  // namespace mirovan
