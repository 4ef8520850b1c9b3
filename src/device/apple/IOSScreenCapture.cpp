/*
 * Turns a capture failure kind into the text a user reads, picks the cabled iPhone out of a device
 * list, and implements the platform that stands in where no such capture exists. That platform
 * refuses camera access and throws instead of starting a session.
 */
#include "device/apple/IOSScreenCapture.h"

namespace mirovan {

namespace {

std::string describe(IOSScreenCaptureError::Kind kind) {
    switch (kind) {
    case IOSScreenCaptureError::Kind::unavailable: return "The iPhone screen isn't available for capture right now.";
    case IOSScreenCaptureError::Kind::accessDenied:
        return "Allow Mirovan to use the camera in System Settings \u203A Privacy & Security \u203A Camera. macOS "
               "treats a connected iPhone's screen as a camera.";
    case IOSScreenCaptureError::Kind::notConnected: return "Connect an iPhone with a cable, unlock it and tap Trust.";
    }
    // Reached only by a value outside the enumerators, which the switch leaves without a return.
    return {};
}

}  // namespace

IOSScreenCaptureError::IOSScreenCaptureError(Kind kind) : std::runtime_error(describe(kind)), m_kind(kind) {}

std::optional<CaptureDeviceInfo> chooseCabledIPhone(const std::vector<CaptureDeviceInfo>& devices) {
    for (const CaptureDeviceInfo& device : devices)
        if (device.modelID == "iOS Device")
            return device;
    return std::nullopt;
}

// The co_return makes this a coroutine, so the refusal is delivered through the Task.
Task<bool> UnavailableCabledCapturePlatform::requestCameraAccess() { co_return false; }

std::shared_ptr<CaptureSession> UnavailableCabledCapturePlatform::startSession(const CaptureDeviceInfo&,
                                                                              AppleFrameCallback) {
    throw IOSScreenCaptureError(IOSScreenCaptureError::Kind::unavailable);
}

}  // namespace mirovan
