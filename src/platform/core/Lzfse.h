#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace mirovan {

// A stream that is not well-formed LZFSE: an unknown block, a truncated block, or block
// contents that do not decode to the size their header declares.
struct LzfseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Whole-buffer LZFSE streams: blocks of raw, LZVN or LZFSE (v1 and v2) data ending with an
// end-of-stream block. The writer emits entropy-coded (v2) blocks, LZVN blocks or raw
// blocks, whichever make the smallest stream.
std::vector<uint8_t> lzfseEncode(std::span<const uint8_t> data);

// The decoded stream, or none when it would be longer than `limit` bytes; that is judged
// from the block headers before anything is decoded, so a small stream cannot make the
// decoder allocate more than `limit`. The declared sizes are set aside only up to a first
// piece (256 MiB): past it the output grows with the bytes that really decode.
std::optional<std::vector<uint8_t>> lzfseDecode(std::span<const uint8_t> stream, size_t limit);

// The first `count` decoded bytes (all of them when the stream is shorter), decoding only
// as far as needed.
std::vector<uint8_t> lzfseDecodePrefix(std::span<const uint8_t> stream, size_t count);

}  // namespace mirovan
