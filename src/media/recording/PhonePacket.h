#pragma once

#include <cstdint>
#include <span>

#include "platform/core/SharedBytes.h"

namespace mirovan {

// One piece of the phone's compressed video stream as the phone sent it: the stream's
// configuration (its parameter sets) or one picture (Annex-B H.264).
struct PhonePacket {
    SharedBytes bytes;
    bool isConfig = false;
    bool isKeyFrame = false;
    // The stream's picture size when the packet came.
    int width = 0;
    int height = 0;
};

// Whether an Annex-B H.264 picture holds an IDR slice, from which decoding can start.
bool isH264KeyFrame(std::span<const uint8_t> bytes);

}  // namespace mirovan
