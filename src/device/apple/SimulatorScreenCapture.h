#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "device/apple/PixelSurface.h"
#include "device/apple/SimulatorFrameworks.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Uuid.h"
#include "video/VideoFrame.h"

namespace mirovan {

// A live frame of an Apple source, with the time it was taken.
using AppleFrameCallback = std::function<void(VideoFrameRef frame, SteadyTime time)>;

// The simulator framework's screen of one device: it calls back on its own thread when
// the framebuffer changes and when a new frame is in it.
class SimulatorScreenFramework {
public:
    struct Callbacks {
        std::function<void()> frame;
        // Null when what the framework handed over is not a surface.
        std::function<void(std::shared_ptr<PixelSurface>)> surfacesChanged;
    };
    virtual ~SimulatorScreenFramework() = default;
    // Throws SimulatorError xcodeMissing without the screen class, screenUnavailable when
    // the device's screen or its callback registration is missing.
    virtual void registerCallbacks(SimulatorDeviceObject& device, const Uuid& registration, Callbacks callbacks) = 0;
    // Returns once no callback runs any more.
    virtual void unregisterCallbacks(const Uuid& registration) = 0;
};

// This system has no Simulator framework: registering fails as it would without Xcode.
class UnavailableSimulatorScreenFramework final : public SimulatorScreenFramework {
public:
    void registerCallbacks(SimulatorDeviceObject&, const Uuid&, Callbacks) override;
    void unregisterCallbacks(const Uuid&) override {}
};

// Copies each new framebuffer of a booted simulator into a pooled BGRA frame for
// `onFrame`. One copy a frame, whole rows at a time. Frames that cannot be copied are
// dropped without a report.
class SimulatorScreenCapture {
public:
    explicit SimulatorScreenCapture(SimulatorScreenFramework& framework, const Clock& clock);
    SimulatorScreenCapture(const SimulatorScreenCapture&) = delete;
    SimulatorScreenCapture& operator=(const SimulatorScreenCapture&) = delete;

    // Set before start(); called on the framework's thread.
    void setOnFrame(AppleFrameCallback onFrame);
    // Throws SimulatorError.
    void start(SimulatorDeviceObject& device);
    // Unregisters; afterwards no frame is delivered. Not from inside a callback.
    void stop();

    // The framework's two callbacks.
    void handleFrame();
    void handleSurfaces(std::shared_ptr<PixelSurface> surface);

    // A pooled copy of `surface`; null when it cannot be made.
    VideoFrameRef copySurface(PixelSurface& surface);

private:
    void deliverLocked();

    SimulatorScreenFramework& m_framework;
    const Clock& m_clock;
    const Uuid m_registration = Uuid::random();
    // Held by every callback, so stop() waits for one in progress.
    std::mutex m_lock;
    bool m_registered = false;
    std::shared_ptr<PixelSurface> m_surface;
    AppleFrameCallback m_onFrame;
};

}  // namespace mirovan
