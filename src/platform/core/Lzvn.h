#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace mirovan {

// The LZVN byte code of one LZFSE block.

// The opcodes for `data`, ending with the end-of-stream opcode. Matches stay within `data`.
std::vector<uint8_t> lzvnEncode(std::span<const uint8_t> data);

// Appends the decoded payload of an LZVN block to `out`, whose earlier bytes matches may
// reach back into. The payload must decode to exactly `rawBytes` bytes and end with the
// end-of-stream opcode. With `stopAt`, decoding may stop once `out` holds that many bytes.
// Throws LzfseError.
void lzvnDecode(std::span<const uint8_t> payload, size_t rawBytes, std::vector<uint8_t>& out,
                size_t stopAt = SIZE_MAX);

}  // namespace mirovan
