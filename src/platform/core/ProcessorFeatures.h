#pragma once

namespace mirovan {

// Whether the processor runs AVX2 code, asked once at start-up; the pixel loops that have
// a wide form pick it by this.
inline const bool hasAvx2 = __builtin_cpu_supports("avx2");

}  // namespace mirovan
