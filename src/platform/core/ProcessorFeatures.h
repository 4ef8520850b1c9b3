#pragma once

namespace mirovan {

// Whether the processor runs AVX2 code, asked once at start-up; the pixel loops that have
// a wide form pick it by this.
inline const bool hasAvx2 = __builtin_cpu_supports("avx2");
// The same for AVX-512 with its byte and word instructions.
inline const bool hasAvx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");

}  // namespace mirovan
