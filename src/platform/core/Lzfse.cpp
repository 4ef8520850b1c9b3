#include "platform/core/Lzfse.h"

#include <algorithm>
#include <cstring>

#include "platform/core/LzfseEntropyBlock.h"
#include "platform/core/Lzvn.h"

namespace mirovan {

namespace {

constexpr uint32_t kEndMagic = 0x24787662;      // "bvx$"
constexpr uint32_t kRawMagic = 0x2d787662;      // "bvx-"
constexpr uint32_t kPlainMagic = 0x31787662;    // "bvx1"
constexpr uint32_t kPackedMagic = 0x32787662;   // "bvx2"
constexpr uint32_t kLzvnMagic = 0x6e787662;     // "bvxn"
constexpr size_t kEncodedBlockSize = 1 << 20;
// Room a decode takes before its output has shown that it needs more.
constexpr size_t kFirstPiece = size_t{256} << 20;

uint32_t le32(std::span<const uint8_t> bytes, size_t at) {
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

void putLe32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

struct Block {
    uint32_t magic = 0;
    std::span<const uint8_t> whole;  // header and payload
    size_t headerSize = 0;
    uint32_t rawBytes = 0;
};

// The block at `at`, checked to lie wholly inside the stream, or none at the
// end-of-stream block. Blocks are walked one at a time, never listed: a stream of empty
// blocks would otherwise cost many times its own size.
std::optional<Block> blockAt(std::span<const uint8_t> stream, size_t at) {
    const std::span<const uint8_t> rest = stream.subspan(at);
    if (rest.size() < 4)
        throw LzfseError("the LZFSE stream ends without its end-of-stream block");
    Block block;
    block.magic = le32(rest, 0);
    if (block.magic == kEndMagic)
        return std::nullopt;
    size_t payloadSize = 0;
    auto header = [&](size_t size) {
        if (rest.size() < size)
            throw LzfseError("the LZFSE stream ends inside a block header");
        block.headerSize = size;
        block.rawBytes = le32(rest, 4);
    };
    switch (block.magic) {
    case kRawMagic:
        header(8);
        payloadSize = block.rawBytes;
        break;
    case kLzvnMagic:
        header(12);
        payloadSize = le32(rest, 8);
        break;
    case kPlainMagic:
    case kPackedMagic: {
        header(8);
        const auto extent = entropyBlockExtent(rest, block.magic == kPackedMagic);
        block.headerSize = extent.headerSize;
        payloadSize = extent.payloadSize;
        break;
    }
    default:
        throw LzfseError("the LZFSE stream holds an unknown block");
    }
    if (payloadSize > rest.size() - block.headerSize)
        throw LzfseError("the LZFSE stream ends inside a block");
    block.whole = rest.first(block.headerSize + payloadSize);
    return block;
}

void decodeBlock(const Block& block, std::vector<uint8_t>& out, size_t stopAt) {
    const auto payload = block.whole.subspan(block.headerSize);
    switch (block.magic) {
    case kRawMagic: {
        const size_t take = std::min<size_t>(block.rawBytes, stopAt - out.size());
        out.insert(out.end(), payload.begin(), payload.begin() + take);
        break;
    }
    case kLzvnMagic:
        lzvnDecode(payload, block.rawBytes, out, stopAt);
        break;
    default:
        decodeEntropyBlock(block.whole, block.magic == kPackedMagic, block.rawBytes, out, stopAt);
    }
}

// Decodes blocks in order until the stream ends or `out` holds at least `stopAt` bytes.
void decodeBlocks(std::span<const uint8_t> stream, std::vector<uint8_t>& out, size_t stopAt) {
    for (size_t at = 0; out.size() < stopAt;) {
        const auto block = blockAt(stream, at);
        if (!block)
            return;
        decodeBlock(*block, out, stopAt);
        at += block->whole.size();
    }
}

}  // namespace

std::vector<uint8_t> lzfseEncode(std::span<const uint8_t> data) {
    // Entropy coding wins on anything sizeable; LZVN's small blocks win on short inputs,
    // and raw blocks on data that does not compress.
    std::vector<uint8_t> entropy;
    encodeEntropyBlocks(data, entropy);
    std::vector<uint8_t> lzvn;
    for (size_t at = 0; at < data.size(); at += kEncodedBlockSize) {
        const auto chunk = data.subspan(at, std::min(kEncodedBlockSize, data.size() - at));
        const auto payload = lzvnEncode(chunk);
        putLe32(lzvn, kLzvnMagic);
        putLe32(lzvn, static_cast<uint32_t>(chunk.size()));
        putLe32(lzvn, static_cast<uint32_t>(payload.size()));
        lzvn.insert(lzvn.end(), payload.begin(), payload.end());
    }
    std::vector<uint8_t> out = entropy.size() <= lzvn.size() ? std::move(entropy) : std::move(lzvn);
    const size_t rawSize = data.size() + 8 * ((data.size() + kEncodedBlockSize - 1) / kEncodedBlockSize);
    if (out.size() >= rawSize) {
        out.clear();
        for (size_t at = 0; at < data.size(); at += kEncodedBlockSize) {
            const auto chunk = data.subspan(at, std::min(kEncodedBlockSize, data.size() - at));
            putLe32(out, kRawMagic);
            putLe32(out, static_cast<uint32_t>(chunk.size()));
            out.insert(out.end(), chunk.begin(), chunk.end());
        }
    }
    putLe32(out, kEndMagic);
    return out;
}

std::optional<std::vector<uint8_t>> lzfseDecode(std::span<const uint8_t> stream, size_t limit) {
    // The whole stream is checked and its declared sizes summed before anything is
    // decoded. The sizes are only claims: the output takes room for them only up to a
    // first piece, which costs address space but no memory until written, and past it
    // grows as decoded bytes really come.
    size_t total = 0;
    for (size_t at = 0;;) {
        const auto block = blockAt(stream, at);
        if (!block)
            break;
        if (block->rawBytes > limit - total)
            return std::nullopt;
        total += block->rawBytes;
        at += block->whole.size();
    }
    std::vector<uint8_t> out;
    out.reserve(std::min(total, kFirstPiece));
    decodeBlocks(stream, out, SIZE_MAX);
    return out;
}

std::vector<uint8_t> lzfseDecodePrefix(std::span<const uint8_t> stream, size_t count) {
    std::vector<uint8_t> out;
    decodeBlocks(stream, out, count);
    out.resize(std::min(out.size(), count));
    return out;
}

}  // namespace mirovan
