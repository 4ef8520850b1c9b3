#include "platform/core/LzfseEntropyBlock.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "platform/core/Lzfse.h"

namespace mirovan {

namespace {

constexpr int kLiteralStates = 1024;
constexpr int kLStates = 64;
constexpr int kMStates = 64;
constexpr int kDStates = 256;
constexpr int kLSymbols = 20;
constexpr int kMSymbols = 20;
constexpr int kDSymbols = 64;
constexpr int kLiteralSymbols = 256;
constexpr uint32_t kMaxMatches = 10000;
constexpr uint32_t kMaxLiterals = 4 * kMaxMatches;
constexpr size_t kPlainHeaderSize = 772;  // the v1 header structure with its tail padding
constexpr size_t kPackedFixedSize = 32;

constexpr std::array<uint8_t, kLSymbols> kLExtraBits{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 5, 8};
constexpr std::array<int32_t, kLSymbols> kLBase{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                10, 11, 12, 13, 14, 15, 16, 20, 28, 60};
constexpr std::array<uint8_t, kMSymbols> kMExtraBits{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 5, 8, 11};
constexpr std::array<int32_t, kMSymbols> kMBase{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                10, 11, 12, 13, 14, 15, 16, 24, 56, 312};

// Distances come in 16 groups of four symbols; group g has g extra bits.
constexpr std::array<uint8_t, kDSymbols> kDExtraBits = [] {
    std::array<uint8_t, kDSymbols> bits{};
    for (int i = 0; i < kDSymbols; ++i)
        bits[i] = static_cast<uint8_t>(i / 4);
    return bits;
}();
constexpr std::array<int32_t, kDSymbols> kDBase = [] {
    std::array<int32_t, kDSymbols> base{};
    int32_t groupStart = 0;
    for (int g = 0; g < 16; ++g) {
        for (int i = 0; i < 4; ++i)
            base[g * 4 + i] = groupStart + i * (1 << g);
        groupStart += 4 << g;
    }
    return base;
}();

uint16_t le16(std::span<const uint8_t> bytes, size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); }

uint32_t le32(std::span<const uint8_t> bytes, size_t at) {
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

uint64_t le64(std::span<const uint8_t> bytes, size_t at) {
    uint64_t value;
    std::memcpy(&value, bytes.data() + at, 8);
    return value;
}

uint32_t field(uint64_t word, int offset, int bits) { return static_cast<uint32_t>(word >> offset & ((1ull << bits) - 1)); }

struct Header {
    uint32_t literalCount = 0;
    uint32_t matchCount = 0;
    uint32_t literalPayload = 0;
    uint32_t lmdPayload = 0;
    int32_t literalBits = 0;
    int32_t lmdBits = 0;
    std::array<uint16_t, 4> literalStates{};
    uint16_t lState = 0;
    uint16_t mState = 0;
    uint16_t dState = 0;
    size_t headerSize = 0;
    // The L, M, D and literal frequencies, in that order.
    std::array<uint16_t, kLSymbols + kMSymbols + kDSymbols + kLiteralSymbols> frequencies{};
};

[[noreturn]] void fail(const char* what) { throw LzfseError(std::string("an LZFSE block ") + what); }

Header plainHeader(std::span<const uint8_t> block) {
    if (block.size() < kPlainHeaderSize)
        fail("ends inside its header");
    Header h;
    h.headerSize = kPlainHeaderSize;
    h.literalCount = le32(block, 12);
    h.matchCount = le32(block, 16);
    h.literalPayload = le32(block, 20);
    h.lmdPayload = le32(block, 24);
    h.literalBits = static_cast<int32_t>(le32(block, 28));
    for (int i = 0; i < 4; ++i)
        h.literalStates[i] = le16(block, 32 + 2 * i);
    h.lmdBits = static_cast<int32_t>(le32(block, 40));
    h.lState = le16(block, 44);
    h.mState = le16(block, 46);
    h.dState = le16(block, 48);
    for (size_t i = 0; i < h.frequencies.size(); ++i)
        h.frequencies[i] = le16(block, 50 + 2 * i);
    return h;
}

// A frequency is coded in 2 to 14 bits, least significant first.
uint16_t packedFrequency(uint32_t bits, int& length) {
    static constexpr int8_t kLengths[32] = {2, 3, 2, 5, 2, 3, 2, 8, 2, 3, 2, 5, 2, 3, 2, 14,
                                            2, 3, 2, 5, 2, 3, 2, 8, 2, 3, 2, 5, 2, 3, 2, 14};
    static constexpr int8_t kValues[32] = {0, 2, 1, 4, 0, 3, 1, -1, 0, 2, 1, 5, 0, 3, 1, -1,
                                           0, 2, 1, 6, 0, 3, 1, -1, 0, 2, 1, 7, 0, 3, 1, -1};
    const uint32_t low = bits & 31;
    length = kLengths[low];
    if (length == 8)
        return static_cast<uint16_t>(8 + (bits >> 4 & 0xf));
    if (length == 14)
        return static_cast<uint16_t>(24 + (bits >> 4 & 0x3ff));
    return static_cast<uint16_t>(kValues[low]);
}

Header packedHeader(std::span<const uint8_t> block) {
    if (block.size() < kPackedFixedSize)
        fail("ends inside its header");
    const uint64_t f0 = le64(block, 8);
    const uint64_t f1 = le64(block, 16);
    const uint64_t f2 = le64(block, 24);
    Header h;
    h.literalCount = field(f0, 0, 20);
    h.literalPayload = field(f0, 20, 20);
    h.matchCount = field(f0, 40, 20);
    h.literalBits = static_cast<int32_t>(field(f0, 60, 3)) - 7;
    for (int i = 0; i < 4; ++i)
        h.literalStates[i] = static_cast<uint16_t>(field(f1, 10 * i, 10));
    h.lmdPayload = field(f1, 40, 20);
    h.lmdBits = static_cast<int32_t>(field(f1, 60, 3)) - 7;
    h.headerSize = field(f2, 0, 32);
    h.lState = static_cast<uint16_t>(field(f2, 32, 10));
    h.mState = static_cast<uint16_t>(field(f2, 42, 10));
    h.dState = static_cast<uint16_t>(field(f2, 52, 10));
    if (h.headerSize < kPackedFixedSize || h.headerSize > block.size())
        fail("has a header size outside the stream");
    if (h.headerSize == kPackedFixedSize)
        return h;  // no frequency tables: every frequency is 0

    size_t at = kPackedFixedSize;
    uint32_t accumulator = 0;
    int held = 0;
    for (uint16_t& frequency : h.frequencies) {
        while (at < h.headerSize && held + 8 <= 32) {
            accumulator |= static_cast<uint32_t>(block[at++]) << held;
            held += 8;
        }
        int length = 0;
        frequency = packedFrequency(accumulator, length);
        if (length > held)
            fail("has frequency tables longer than its header");
        accumulator >>= length;
        held -= length;
    }
    if (held >= 8 || at != h.headerSize)
        fail("has frequency tables shorter than its header");
    return h;
}

// Bits read backwards from the end of a payload, most significant first, holding 56 to 63
// bits after each refill.
class BackwardBits {
public:
    // `bytes` ends where the stream ends; the stream may not read before its start.
    BackwardBits(std::span<const uint8_t> bytes, int32_t unusedBits) : bytes_(bytes) {
        if (unusedBits < -7 || unusedBits > 0)
            fail("has an invalid bit count");
        const size_t first = unusedBits == 0 ? 7 : 8;
        if (bytes_.size() < first)
            fail("has a bit stream shorter than its first word");
        position_ = bytes_.size() - first;
        for (size_t i = 0; i < first; ++i)
            accumulator_ |= static_cast<uint64_t>(bytes_[position_ + i]) << (8 * i);
        held_ = static_cast<int>(first * 8) + unusedBits;
        if (held_ < 64 && accumulator_ >> held_ != 0)
            fail("has bits set above its bit stream");
    }

    void refill() {
        const int bits = (63 - held_) & ~7;
        const size_t count = static_cast<size_t>(bits / 8);
        if (count > position_)
            fail("bit stream reads before its start");
        position_ -= count;
        uint64_t incoming = 0;
        for (size_t i = 0; i < count; ++i)
            incoming |= static_cast<uint64_t>(bytes_[position_ + i]) << (8 * i);
        accumulator_ = bits == 0 ? accumulator_ : (accumulator_ << bits | incoming);
        held_ += bits;
    }

    uint32_t pull(int bits) {
        if (bits > held_)
            fail("bit stream runs dry");
        held_ -= bits;
        const uint64_t result = accumulator_ >> held_;
        accumulator_ &= held_ == 0 ? 0 : (~0ull >> (64 - held_));
        return static_cast<uint32_t>(result);
    }

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    uint64_t accumulator_ = 0;
    int held_ = 0;
};

struct Entry {
    uint8_t bits = 0;       // state bits plus value bits to pull
    uint8_t valueBits = 0;  // of which the low ones are the value's extra bits
    int16_t delta = 0;
    int32_t value = 0;  // the symbol, or the value's base
};

// One decoding table entry per state: each symbol owns as many consecutive states as its
// frequency, and each state names the next state's base and how many bits refine it.
std::vector<Entry> decodingTable(int states, std::span<const uint16_t> frequencies, std::span<const uint8_t> extraBits,
                                 std::span<const int32_t> bases) {
    std::vector<Entry> table(states);
    const int stateZeros = std::countl_zero(static_cast<uint32_t>(states));
    int next = 0;
    for (size_t symbol = 0; symbol < frequencies.size(); ++symbol) {
        const int f = frequencies[symbol];
        if (f == 0)
            continue;
        if (f > states - next)
            fail("has frequencies above its state count");
        const int k = std::countl_zero(static_cast<uint32_t>(f)) - stateZeros;
        const int j0 = ((2 * states) >> k) - f;
        const uint8_t extra = extraBits.empty() ? 0 : extraBits[symbol];
        const int32_t value = bases.empty() ? static_cast<int32_t>(symbol) : bases[symbol];
        for (int j = 0; j < f; ++j) {
            Entry& e = table[next++];
            e.valueBits = extra;
            e.value = value;
            if (j < j0) {
                e.bits = static_cast<uint8_t>(k + extra);
                e.delta = static_cast<int16_t>(((f + j) << k) - states);
            } else {
                e.bits = static_cast<uint8_t>(k - 1 + extra);
                e.delta = static_cast<int16_t>((j - j0) << (k - 1));
            }
        }
    }
    return table;
}

int32_t decodeValue(const std::vector<Entry>& table, uint16_t& state, BackwardBits& in) {
    const Entry& e = table[state];
    const uint32_t bits = in.pull(e.bits);
    state = static_cast<uint16_t>(e.delta + static_cast<int32_t>(bits >> e.valueBits));
    return e.value + static_cast<int32_t>(bits & ((1u << e.valueBits) - 1));
}

}  // namespace

EntropyBlockExtent entropyBlockExtent(std::span<const uint8_t> block, bool packed) {
    const Header h = packed ? packedHeader(block) : plainHeader(block);
    return {h.headerSize, size_t{h.literalPayload} + h.lmdPayload};
}

void decodeEntropyBlock(std::span<const uint8_t> block, bool packed, size_t rawBytes, std::vector<uint8_t>& out) {
    const Header h = packed ? packedHeader(block) : plainHeader(block);
    if (h.literalCount > kMaxLiterals || h.matchCount > kMaxMatches)
        fail("holds more literals or matches than a block may");
    if (h.lState >= kLStates || h.mState >= kMStates || h.dState >= kDStates ||
        std::any_of(h.literalStates.begin(), h.literalStates.end(), [](uint16_t s) { return s >= kLiteralStates; }))
        fail("starts in a state outside its tables");
    const size_t literalEnd = h.headerSize + h.literalPayload;
    const size_t lmdEnd = literalEnd + h.lmdPayload;
    if (lmdEnd > block.size())
        fail("ends inside its payload");

    const std::span<const uint16_t> frequencies(h.frequencies);
    const auto lTable = decodingTable(kLStates, frequencies.subspan(0, kLSymbols), kLExtraBits, kLBase);
    const auto mTable = decodingTable(kMStates, frequencies.subspan(kLSymbols, kMSymbols), kMExtraBits, kMBase);
    const auto dTable =
        decodingTable(kDStates, frequencies.subspan(kLSymbols + kMSymbols, kDSymbols), kDExtraBits, kDBase);
    const auto literalTable =
        decodingTable(kLiteralStates, frequencies.subspan(kLSymbols + kMSymbols + kDSymbols), {}, {});

    // Four interleaved literal streams, four literals per refill.
    std::vector<uint8_t> literals((h.literalCount + 3) / 4 * 4);
    {
        BackwardBits in(block.first(literalEnd), h.literalBits);
        std::array<uint16_t, 4> states = h.literalStates;
        for (size_t i = 0; i < literals.size(); i += 4) {
            in.refill();
            for (size_t s = 0; s < 4; ++s)
                literals[i + s] = static_cast<uint8_t>(decodeValue(literalTable, states[s], in));
        }
    }

    BackwardBits in(block.first(lmdEnd), h.lmdBits);
    uint16_t lState = h.lState;
    uint16_t mState = h.mState;
    uint16_t dState = h.dState;
    const size_t blockEnd = out.size() + rawBytes;
    size_t literalAt = 0;
    int64_t distance = -1;  // no previous distance yet
    for (uint32_t i = 0; i < h.matchCount; ++i) {
        in.refill();
        const size_t l = static_cast<size_t>(decodeValue(lTable, lState, in));
        const size_t m = static_cast<size_t>(decodeValue(mTable, mState, in));
        const int32_t d = decodeValue(dTable, dState, in);
        distance = d != 0 ? d : distance;
        if (l > h.literalCount - literalAt)
            fail("uses more literals than it holds");
        if (l + m > blockEnd - out.size())
            fail("decodes past its declared size");
        if (distance < 1 || static_cast<size_t>(distance) > out.size() + l)
            fail("has a match reaching before the start of the output");
        out.insert(out.end(), literals.begin() + literalAt, literals.begin() + literalAt + l);
        literalAt += l;
        const size_t from = out.size() - static_cast<size_t>(distance);
        for (size_t j = 0; j < m; ++j) {
            const uint8_t repeated = out[from + j];
            out.push_back(repeated);
        }
    }
    if (out.size() != blockEnd)
        fail("decodes to less than its declared size");
}

}  // namespace mirovan
