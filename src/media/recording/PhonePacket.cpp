#include "media/recording/PhonePacket.h"

namespace mirovan {

bool isH264KeyFrame(std::span<const uint8_t> bytes) {
    constexpr uint8_t kFirstSlice = 1;
    constexpr uint8_t kIDRSlice = 5;
    // Every slice of a picture is IDR or none is, so the first slice decides; the rest of
    // the picture (most of its bytes) is never scanned, which matters on the thread that
    // reads and decodes the live stream.
    for (size_t i = 0; i + 3 < bytes.size(); ++i)
        if (bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 1) {
            const uint8_t type = bytes[i + 3] & 0x1F;
            if (type >= kFirstSlice && type <= kIDRSlice)
                return type == kIDRSlice;
        }
    return false;
}

}  // namespace mirovan
