#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/apple/SimulatorScreenCapture.h"
#include "platform/core/Task.h"

namespace mirovan {

class IOSScreenCaptureError : public std::runtime_error {
public:
    enum class Kind { unavailable, accessDenied, notConnected };
    explicit IOSScreenCaptureError(Kind kind);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// An external audio-video capture device as the system lists it.
struct CaptureDeviceInfo {
    std::string uniqueID;
    std::string modelID;  // "iOS Device" for a cabled iPhone's screen
    std::string localizedName;
    friend bool operator==(const CaptureDeviceInfo&, const CaptureDeviceInfo&) = default;
};

// The first listed device whose model is "iOS Device"; nothing without one.
std::optional<CaptureDeviceInfo> chooseCabledIPhone(const std::vector<CaptureDeviceInfo>& devices);

// A running capture session of one device.
class CaptureSession {
public:
    virtual ~CaptureSession() = default;
    virtual void stop() = 0;
};

// What showing a cabled iPhone asks of the desktop: camera access, screen-capture
// devices and a capture session that hands over BGRA frames.
class CabledCapturePlatform {
public:
    virtual ~CabledCapturePlatform() = default;
    virtual bool isAvailable() const = 0;
    virtual Task<bool> requestCameraAccess() = 0;
    // Lets the system list screen-capture devices (cabled iPhones) at all.
    virtual void allowScreenCaptureDevices() = 0;
    // The external muxed capture devices, in the order found.
    virtual std::vector<CaptureDeviceInfo> externalMuxedDevices() = 0;
    // Throws the device's own error, or IOSScreenCaptureError unavailable when the session
    // cannot take its input or output.
    virtual std::shared_ptr<CaptureSession> startSession(const CaptureDeviceInfo& device, AppleFrameCallback onFrame) = 0;
};

// This system has no cabled iPhone capture.
class UnavailableCabledCapturePlatform final : public CabledCapturePlatform {
public:
    bool isAvailable() const override { return false; }
    Task<bool> requestCameraAccess() override;
    void allowScreenCaptureDevices() override {}
    std::vector<CaptureDeviceInfo> externalMuxedDevices() override { return {}; }
    std::shared_ptr<CaptureSession> startSession(const CaptureDeviceInfo&, AppleFrameCallback) override;
};

// Shows a cabled iPhone's screen, view only.
class IOSScreenCapture {
public:
    explicit IOSScreenCapture(CabledCapturePlatform& platform) : m_platform(platform) {}

    std::optional<CaptureDeviceInfo> findDevice() { return chooseCabledIPhone(m_platform.externalMuxedDevices()); }
    void setOnFrame(AppleFrameCallback onFrame) { m_onFrame = std::move(onFrame); }
    void start(const CaptureDeviceInfo& device) { m_session = m_platform.startSession(device, m_onFrame); }
    void stop() {
        if (m_session)
            m_session->stop();
    }

private:
    CabledCapturePlatform& m_platform;
    AppleFrameCallback m_onFrame;
    std::shared_ptr<CaptureSession> m_session;
};

}  // namespace mirovan
