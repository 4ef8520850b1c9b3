#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace mirovan {

// The entropy-coded blocks of an LZFSE stream ("bvx1" with plain frequency tables, "bvx2"
// with packed ones): literals and literal/match/distance triples coded with finite-state
// entropy, read backwards.

// The block's header size and payload size, read from the start of `block`.
struct EntropyBlockExtent {
    size_t headerSize = 0;
    size_t payloadSize = 0;
};
EntropyBlockExtent entropyBlockExtent(std::span<const uint8_t> block, bool packedHeader);

// Appends the decoded block to `out`; matches may reach into earlier blocks. With
// `stopAt`, decoding may stop once `out` holds that many bytes. Throws LzfseError.
void decodeEntropyBlock(std::span<const uint8_t> block, bool packedHeader, size_t rawBytes,
                        std::vector<uint8_t>& out, size_t stopAt = SIZE_MAX);

// Appends `data` as packed-header blocks, their symbols coded with power-of-two
// frequencies.
void encodeEntropyBlocks(std::span<const uint8_t> data, std::vector<uint8_t>& out);

}  // namespace mirovan
