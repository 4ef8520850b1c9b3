#pragma once

#include <cstdint>

namespace mirovan {

// A shared picture buffer of another process (the Simulator's framebuffer): locked
// read-only for one copy at a time.
class PixelSurface {
public:
    static constexpr uint32_t bgra = 0x42475241;  // 'BGRA'

    virtual ~PixelSurface() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual uint32_t pixelFormat() const = 0;
    virtual int bytesPerRow() const = 0;
    // The first row, or null when the lock fails; each lock is paired with unlock().
    virtual const uint8_t* lockForReading() = 0;
    virtual void unlock() = 0;
};

}  // namespace mirovan
