#include "device/apple/SurfaceRowCopy.h"

#include <cstring>

namespace mirovan {

void copySurfaceRows(const uint8_t* source, std::size_t sourceStride, uint8_t* target, std::size_t targetStride,
                     std::size_t rowBytes, std::size_t rows) {
    if (rows == 0 || rowBytes == 0)
        return;
    if (sourceStride == rowBytes && targetStride == rowBytes) {
        std::memcpy(target, source, rowBytes * rows);
        return;
    }
    for (std::size_t row = 0; row < rows; ++row)
        std::memcpy(target + row * targetStride, source + row * sourceStride, rowBytes);
}

}  // namespace mirovan
