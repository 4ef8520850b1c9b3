#include "media/recording/PhonePacket.h"

namespace mirovan {

bool isH264KeyFrame(std::span<const uint8_t> bytes) {
    constexpr uint8_t kIDRSlice = 5;
    for (size_t i = 0; i + 3 < bytes.size(); ++i)
        if (bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 1 && (bytes[i + 3] & 0x1F) == kIDRSlice)
            return true;
    return false;
}

}  // namespace mirovan
