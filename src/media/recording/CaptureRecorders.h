#pragma once

#include <memory>
#include <string>

#include "media/recording/CaptureDevices.h"

namespace mirovan {

// The microphone of a recording or a camera take.
class VoiceRecorder {
public:
    explicit VoiceRecorder(CaptureDevices& devices) : m_devices(devices) {}
    ~VoiceRecorder() { stop(); }

    // Set before start; called on the capture thread.
    MicrophoneCapture::OnData onData;
    // Throws CaptureError(noMicrophone) or the system's error.
    void start();
    void stop();

private:
    CaptureDevices& m_devices;
    std::unique_ptr<MicrophoneCapture> m_capture;
};

// The camera of a recording or a camera take.
class WebcamRecorder {
public:
    explicit WebcamRecorder(CaptureDevices& devices) : m_devices(devices) {}
    ~WebcamRecorder() { stop(); }

    // Set before start; called on the capture thread.
    CameraCapture::OnFrame onFrame;
    // An empty id or one of a camera that is gone records from the default camera.
    // Throws CaptureError(noCamera or cameraUnavailable) or the system's error.
    void start(const std::string& cameraID);
    void stop();

private:
    CaptureDevices& m_devices;
    std::unique_ptr<CameraCapture> m_capture;
};

}  // namespace mirovan
