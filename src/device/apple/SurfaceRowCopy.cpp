#include "device/apple/SurfaceRowCopy.h"

#include <cstring>

namespace mirovan {

void copySurfaceRows(const uint8_t* source, std::size_t sourceStride, uint8_t* target, std::size_t targetStride,
                     std::size_t rowBytes, std::size_t rows) {
    if (rows == 0 || rowBytes == 0)
        return;
    // Rows laid out alike go across in one copy, padding and all: a single large copy
    // streams past the cache, which thousands of row-sized ones do not.
    if (sourceStride == targetStride && sourceStride >= rowBytes) {
        std::memcpy(target, source, sourceStride * (rows - 1) + rowBytes);
        return;
    }
    for (std::size_t row = 0; row < rows; ++row)
        std::memcpy(target + row * targetStride, source + row * sourceStride, rowBytes);
}

}  // namespace mirovan
