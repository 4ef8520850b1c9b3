/*
 * Keeps the latest framebuffer surface the framework handed over and, on either callback, copies
 * it into a pooled frame stamped with the clock's time. A surface callback replaces the stored
 * surface and delivers at once; a frame callback delivers the stored surface again. The surface,
 * the receiver and the registered flag are shared between the framework's thread and the caller
 * under one mutex. stop() drops the receiver, so setOnFrame() has to come before another start().
 */
#include "device/apple/SimulatorScreenCapture.h"

#include <algorithm>

#include "device/apple/SimulatorError.h"
#include "device/apple/SurfaceRowCopy.h"

namespace mirovan {

void UnavailableSimulatorScreenFramework::registerCallbacks(SimulatorDeviceObject&, const Uuid&, Callbacks) {
    throw SimulatorError(SimulatorError::Kind::xcodeMissing);
}

SimulatorScreenCapture::SimulatorScreenCapture(SimulatorScreenFramework& framework, const Clock& clock)
    : m_framework(framework), m_clock(clock) {}

void SimulatorScreenCapture::setOnFrame(AppleFrameCallback onFrame) {
    const std::lock_guard lock(m_lock);
    m_onFrame = std::move(onFrame);
}

void SimulatorScreenCapture::start(SimulatorDeviceObject& device) {
    SimulatorScreenFramework::Callbacks callbacks;
    // Both callbacks hold a bare `this`, so the object must stay alive until stop() has
    // unregistered them.
    callbacks.frame = [this] { handleFrame(); };
    callbacks.surfacesChanged = [this](std::shared_ptr<PixelSurface> surface) { handleSurfaces(std::move(surface)); };
    // Called without m_lock, because a callback arriving during registration takes it. If this
    // throws, m_registered stays false and stop() has nothing to unregister.
    m_framework.registerCallbacks(device, m_registration, std::move(callbacks));
    const std::lock_guard lock(m_lock);
    m_registered = true;
}

void SimulatorScreenCapture::stop() {
    bool registered = false;
    {
        const std::lock_guard lock(m_lock);
        registered = std::exchange(m_registered, false);
    }
    // The lock is free here: unregistering waits for running callbacks, and those need m_lock, so
    // holding it would deadlock. The exchange above makes a repeated stop() skip this call.
    if (registered)
        m_framework.unregisterCallbacks(m_registration);
    const std::lock_guard lock(m_lock);
    m_surface.reset();
    m_onFrame = nullptr;
}

void SimulatorScreenCapture::handleFrame() {
    const std::lock_guard lock(m_lock);
    deliverLocked();
}

void SimulatorScreenCapture::handleSurfaces(std::shared_ptr<PixelSurface> surface) {
    const std::lock_guard lock(m_lock);
    if (!surface)
        return;  // not a surface: the current one stays
    m_surface = std::move(surface);
    deliverLocked();  // a new framebuffer shows before the next frame callback
}

void SimulatorScreenCapture::deliverLocked() {
    if (!m_surface || !m_onFrame)
        return;
    // The receiver runs with m_lock held and the mutex is not recursive, so it must not call
    // setOnFrame() or stop().
    if (VideoFrameRef frame = copySurface(*m_surface))
        m_onFrame(std::move(frame), m_clock.now());
}

VideoFrameRef SimulatorScreenCapture::copySurface(PixelSurface& surface) {
    const int width = surface.width();
    const int height = surface.height();
    if (width <= 0 || height <= 0 || surface.pixelFormat() != PixelSurface::bgra || surface.bytesPerRow() <= 0)
        return nullptr;
    std::shared_ptr<VideoFrame> frame = VideoFramePool::acquire(width, height);
    if (!frame)
        return nullptr;
    const uint8_t* pixels = surface.lockForReading();
    if (!pixels)
        return nullptr;
    // The smallest of the visible row and the two strides, so no row reads or writes past its
    // stride. A width of 10 with strides of 64 and 48 gives 40 bytes. The product is taken in 64
    // bits, where a large width cannot overflow.
    const auto rowBytes = static_cast<std::size_t>(
        std::min({static_cast<int64_t>(width) * 4, static_cast<int64_t>(frame->bytesPerRow()),
                  static_cast<int64_t>(surface.bytesPerRow())}));
    copySurfaceRows(pixels, static_cast<std::size_t>(surface.bytesPerRow()), frame->mutableData(),
                    static_cast<std::size_t>(frame->bytesPerRow()), rowBytes, static_cast<std::size_t>(height));
    surface.unlock();
    return frame;
}

}  // namespace mirovan
