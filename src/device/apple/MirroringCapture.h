#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "device/android/ScrcpyControlClient.h"
#include "device/apple/MirroringPlatform.h"
#include "device/apple/SimulatorScreenCapture.h"

namespace mirovan {

class MirroringCaptureError : public std::runtime_error {
public:
    MirroringCaptureError()
        : std::runtime_error("Open iPhone Mirroring and unlock it, then try again. Mirovan also needs Screen "
                             "Recording access.") {}
};

// Shows and drives a physical iPhone through the iPhone Mirroring window: captures the
// window, trims its transparent margins from the pictures' alpha (at most once a second
// of presentation time; the frame that changes the framing is dropped) and posts mouse
// and key events to the Mirroring process.
class MirroringCapture {
public:
    static constexpr std::size_t textPieceUnits = 16;

    explicit MirroringCapture(MirroringPlatform& platform);

    // Set before start(); called on the capture's thread with the presentation time.
    void setOnFrame(AppleFrameCallback onFrame) { m_onFrame = std::move(onFrame); }
    // Throws MirroringCaptureError without a qualifying window, or the framework's error.
    Task<void> start();
    void stop();

    // The capture's sample handler.
    void handleSample(const MirroringSample& sample);

    // (x, y) in fractions of the shown picture.
    void sendPointer(AndroidTouchAction action, double x, double y);
    void typeText(const std::string& text);
    void pressKey(uint16_t keyCode, uint64_t flags);

    Rect crop() const;

private:
    // The process to post to, or 0 when posting is not possible.
    int32_t postingTarget() const;
    bool applyCrop(const Rect& rect);

    MirroringPlatform& m_platform;
    AppleFrameCallback m_onFrame;
    mutable std::mutex m_lock;
    std::shared_ptr<MirroringStream> m_stream;
    Rect m_windowFrame;
    int32_t m_processID = 0;
    double m_scale = 2.0;
    Rect m_crop{{0, 0}, {1, 1}};
    double m_lastDetection = -std::numeric_limits<double>::infinity();
};

}  // namespace mirovan
