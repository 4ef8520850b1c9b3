#pragma once

#include <cstddef>
#include <cstdint>

namespace mirovan {

// Copies `rows` rows of `rowBytes` bytes each between buffers whose rows lie
// `sourceStride` and `targetStride` bytes apart: one memcpy a row, or one for the whole
// picture when both lay their rows out alike (the padding between rows goes along).
void copySurfaceRows(const uint8_t* source, std::size_t sourceStride, uint8_t* target, std::size_t targetStride,
                     std::size_t rowBytes, std::size_t rows);

}  // namespace mirovan
