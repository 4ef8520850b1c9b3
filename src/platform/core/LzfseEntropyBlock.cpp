/*
 * Reads and writes the entropy-coded blocks of an LZFSE stream, where literals and (literal run,
 * match length, distance) triples are coded by table-driven state machines. Decoding parses either
 * header form into one Header, turns its frequencies into tables, unpacks all literals, then
 * replays the triples through a BlockWriter. Encoding cuts the matches found in the input into
 * triples, gathers them into blocks, and walks the symbols of each block backwards to find the
 * states and bits a reader will need. Both payloads are read from their last byte towards their
 * first, so writer and reader must agree on the order of groups, streams and tables.
 */
#include "platform/core/LzfseEntropyBlock.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string>

#include "platform/core/Lzfse.h"
#include "platform/core/LzfseBlockWriter.h"
#include "platform/core/LzMatches.h"

namespace mirovan {

namespace {

// State counts must be powers of two: decodingTable derives bit counts from their leading zeros,
// and StreamCode divides them by power-of-two frequencies and expects an exact result.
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
// The 360 frequencies (20 + 20 + 64 + 256) start at byte 50 and take two bytes each, so they end
// at 770; two bytes of padding make 772.
constexpr size_t kPlainHeaderSize = 772;  // the v1 header structure with its tail padding
constexpr size_t kPackedFixedSize = 32;

// A symbol stands for its base plus the value of its extra bits, so each base must be the previous
// base plus the previous range. L symbol 17 has base 20 and 3 extra bits, covers 20 to 27, and the
// next base is 28.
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
// Within a group the bases lie 1 << g apart, and the next group starts where this one ends. Group
// 0 gives 0, 1, 2, 3; group 1 gives 4, 6, 8, 10; group 2 starts at 12.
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

// Does no bounds check of its own; the header parsers test the block's size before calling it or
// its wider siblings.
uint16_t le16(std::span<const uint8_t> bytes, size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); }

uint32_t littleEndian32(std::span<const uint8_t> bytes, size_t at) {
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

uint64_t le64(std::span<const uint8_t> bytes, size_t at) {
    uint64_t value;
    std::memcpy(&value, bytes.data() + at, 8);
    return value;
}

// The shift binds tighter than the mask, so the field is moved down first and then cut to `bits`.
// The width must stay below 64, since shifting by 64 is undefined.
uint32_t field(uint64_t word, int offset, int bits) { return static_cast<uint32_t>(word >> offset & ((1ull << bits) - 1)); }

// Both header forms are parsed into this, so the decoder has one path after parsing. The counts,
// payload sizes and states are as the block claims them; decodeEntropyBlock checks them before
// use.
struct Header {
    uint32_t literalCount = 0;
    uint32_t matchCount = 0;
    uint32_t literalPayload = 0;
    uint32_t lmdPayload = 0;
    // Zero or negative: minus the number of unused bits at the top of the payload's last byte,
    // from -7 to 0.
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
    h.literalCount = littleEndian32(block, 12);
    h.matchCount = littleEndian32(block, 16);
    h.literalPayload = littleEndian32(block, 20);
    h.lmdPayload = littleEndian32(block, 24);
    h.literalBits = static_cast<int32_t>(littleEndian32(block, 28));
    for (int i = 0; i < 4; ++i)
        h.literalStates[i] = le16(block, 32 + 2 * i);
    h.lmdBits = static_cast<int32_t>(littleEndian32(block, 40));
    h.lState = le16(block, 44);
    h.mState = le16(block, 46);
    h.dState = le16(block, 48);
    for (size_t i = 0; i < h.frequencies.size(); ++i)
        h.frequencies[i] = le16(block, 50 + 2 * i);
    return h;
}

// A frequency is coded in 2 to 14 bits, least significant first.
uint16_t packedFrequency(uint32_t bits, int& length) {
    // A prefix code looked up by its low five bits, so a shorter code fills every slot that shares
    // its low bits: the three-bit code 001 for frequency 2 sits at 1, 9, 17 and 25. The -1 values
    // mark the two long forms, which are computed below instead.
    static constexpr int8_t kLengths[32] = {2, 3, 2, 5, 2, 3, 2, 8, 2, 3, 2, 5, 2, 3, 2, 14,
                                            2, 3, 2, 5, 2, 3, 2, 8, 2, 3, 2, 5, 2, 3, 2, 14};
    static constexpr int8_t kValues[32] = {0, 2, 1, 4, 0, 3, 1, -1, 0, 2, 1, 5, 0, 3, 1, -1,
                                           0, 2, 1, 6, 0, 3, 1, -1, 0, 2, 1, 7, 0, 3, 1, -1};
    const uint32_t low = bits & 31;
    length = kLengths[low];
    // Four bits above the 0111 prefix give 8 to 23; the 14-bit form has ten bits above 1111 and
    // gives 24 to 1047, enough for one literal owning all 1024 states.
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
    // Stored with a bias of 7 so that three unsigned bits cover -7 to 0; a stored 7 means the last
    // byte is full.
    h.literalBits = static_cast<int32_t>(field(f0, 60, 3)) - 7;
    for (int i = 0; i < 4; ++i)
        h.literalStates[i] = static_cast<uint16_t>(field(f1, 10 * i, 10));
    h.lmdPayload = field(f1, 40, 20);
    h.lmdBits = static_cast<int32_t>(field(f1, 60, 3)) - 7;
    h.headerSize = field(f2, 0, 32);
    h.lState = static_cast<uint16_t>(field(f2, 32, 10));
    h.mState = static_cast<uint16_t>(field(f2, 42, 10));
    h.dState = static_cast<uint16_t>(field(f2, 52, 10));
    // Must come before the table loop, which indexes the block up to this size.
    if (h.headerSize < kPackedFixedSize || h.headerSize > block.size())
        fail("has a header size outside the stream");
    if (h.headerSize == kPackedFixedSize)
        return h;  // no frequency tables: every frequency is 0

    size_t at = kPackedFixedSize;
    uint32_t accumulator = 0;
    int held = 0;
    for (uint16_t& frequency : h.frequencies) {
        // Tops up to at least 25 bits while bytes remain, more than the longest code of 14. Near
        // the end fewer may be held and the bits above them read as zero, so a code that needs
        // more than is held is caught by the length check.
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
    // Only the padding of the last byte, at most seven bits, may be left over, and every table
    // byte must have been taken. A larger header size would otherwise shift the start of the
    // payload unnoticed.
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
        // Fewer than 64 bits must be held, or refill would compute a negative count. A full last
        // byte therefore loads 7 bytes for 56 bits, while 1 to 7 unused bits let 8 bytes load as
        // 63 to 57 bits.
        const size_t first = unusedBits == 0 ? 7 : 8;
        if (bytes_.size() < first)
            fail("has a bit stream shorter than its first word");
        position_ = bytes_.size() - first;
        for (size_t i = 0; i < first; ++i)
            accumulator_ |= static_cast<uint64_t>(bytes_[position_ + i]) << (8 * i);
        held_ = static_cast<int>(first * 8) + unusedBits;
        // pull shifts without masking from above, so a stray bit here would end up in the first
        // value read.
        if (held_ < 64 && accumulator_ >> held_ != 0)
            fail("has bits set above its bit stream");
    }

    void refill() {
        // The whole bytes that fit while staying below 64 bits: with 40 held, 23 rounds down to 16
        // and 56 are held afterwards. At most 56 bits come in, so the shift below is always
        // defined.
        const int bits = (63 - held_) & ~7;
        const size_t count = static_cast<size_t>(bits / 8);
        if (count > position_)
            fail("bit stream reads before its start");
        // Earlier bytes are less significant, so they join below the bits still held.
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
        // Clears the bits just taken, which the next unmasked shift relies on. The empty case is
        // separate because a shift by 64 is undefined.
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
    // States beyond the sum of the frequencies keep a zero entry: it pulls no bits, yields 0 and
    // leads to state 0.
    std::vector<Entry> table(states);
    const int stateZeros = std::countl_zero(static_cast<uint32_t>(states));
    int next = 0;
    for (size_t symbol = 0; symbol < frequencies.size(); ++symbol) {
        const int f = frequencies[symbol];
        if (f == 0)
            continue;
        // Keeps `next` within the table even when the block's frequencies add up to too much.
        if (f > states - next)
            fail("has frequencies above its state count");
        // The states of one symbol split the full state range among themselves. With 64 states and
        // f = 5, k is 4 and j0 is 3: the first three states read 4 bits and reach 16-31, 32-47 and
        // 48-63, the last two read 3 bits and reach 0-7 and 8-15.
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
                // k is at least 1 here: k is 0 only when the symbol owns every state, and then j0
                // equals f and the first branch takes them all.
                e.bits = static_cast<uint8_t>(k - 1 + extra);
                e.delta = static_cast<int16_t>((j - j0) << (k - 1));
            }
        }
    }
    return table;
}

// One pull fetches both parts, the state bits above the value's extra bits. Each entry's delta
// plus its largest state bits stays below the state count, so a start state within the table keeps
// all later ones within it.
int32_t decodeValue(const std::vector<Entry>& table, uint16_t& state, BackwardBits& in) {
    const Entry& e = table[state];
    const uint32_t bits = in.pull(e.bits);
    state = static_cast<uint16_t>(e.delta + static_cast<int32_t>(bits >> e.valueBits));
    return e.value + static_cast<int32_t>(bits & ((1u << e.valueBits) - 1));
}


// ---- Writing ----

constexpr uint32_t kPackedBlockMagic = 0x32787662;  // "bvx2"
// The three limits are the last base plus its full extra bits: 60 + 255, 312 + 2047 and 229372 +
// 32767. Anything larger would not fit the last symbol, and symbolOf would not notice.
constexpr size_t kLongestLiteralRun = 315;
constexpr size_t kLongestMatch = 2359;
constexpr size_t kFarthestMatch = 262139;
constexpr uint32_t kLiteralsPerBlock = kMaxLiterals - 4;  // room to pad to a multiple of four

// Bits written from the least significant end up; the reader takes them from the top.
class ForwardBits {
public:
    void put(uint64_t value, int width) {
        for (int i = 0; i < width; ++i, ++position_) {
            if (position_ % 8 == 0)
                bytes_.push_back(0);
            bytes_.back() |= static_cast<uint8_t>((value >> i & 1) << (position_ % 8));
        }
    }
    // Appends zero bits; backwardPayload uses it for padding below the first real group.
    void skip(size_t bits) { put(0, static_cast<int>(bits)); }
    // Hands over the buffer and ends the writer's use, as the position is not reset.
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
};

struct BitGroup {
    uint32_t value;
    int width;
};

// The payload a reader pulls `groups` from in order: the first group at the top of the last
// byte, no unused bits above it, and at least eight bytes so the first word can be loaded.
std::vector<uint8_t> backwardPayload(const std::vector<BitGroup>& groups) {
    // Groups go in last to first, since the reader starts at the top. Padding goes to the lowest
    // bits, which the reader reaches last: 70 bits take 9 bytes with 2 zero bits at the bottom.
    size_t total = 0;
    for (const BitGroup& g : groups)
        total += static_cast<size_t>(g.width);
    const size_t bytes = std::max<size_t>((total + 7) / 8, 8);
    ForwardBits bits;
    bits.skip(bytes * 8 - total);
    for (auto g = groups.rbegin(); g != groups.rend(); ++g)
        bits.put(g->value, g->width);
    return bits.take();
}

// Picks the last base not above the value, so the bases must ascend. An L of 30 gives symbol 18,
// base 28, leaving 2 for the extra bits.
int symbolOf(int32_t value, std::span<const int32_t> bases) {
    int symbol = 0;
    for (int s = 0; s < static_cast<int>(bases.size()); ++s) {
        if (bases[s] <= value)
            symbol = s;
    }
    return symbol;
}

// Power-of-two frequencies summing to at most `states`: each symbol then costs a whole
// number of bits, and the state walk can be built backwards exactly. States go, a doubling
// at a time, where they save the most bits per state.
std::vector<uint16_t> powerOfTwoFrequencies(const std::vector<uint32_t>& counts, int states) {
    std::vector<uint16_t> frequencies(counts.size(), 0);
    int used = 0;
    // Every symbol that occurs needs a state of its own before any gets a second, or walk could
    // not encode it. This always fits: the alphabets of 20, 64 and 256 symbols are smaller than
    // their 64, 256 and 1024 states.
    for (size_t s = 0; s < counts.size(); ++s) {
        if (counts[s] > 0) {
            frequencies[s] = 1;
            ++used;
        }
    }
    while (true) {
        std::optional<size_t> best;
        for (size_t s = 0; s < counts.size(); ++s) {
            if (counts[s] == 0 || used + frequencies[s] > states)
                continue;
            // Doubling saves one bit per occurrence and costs as many states as the symbol already
            // has, so this compares count over frequency, cross-multiplied to avoid division. A
            // count of 10 at frequency 1 beats 30 at 4. Ties keep the lower symbol.
            if (!best || static_cast<uint64_t>(counts[s]) * frequencies[*best] >
                             static_cast<uint64_t>(counts[*best]) * frequencies[s])
                best = s;
        }
        if (!best)
            return frequencies;
        used += frequencies[*best];
        frequencies[*best] *= 2;
    }
}

// One coded stream of symbols: their frequencies and the state walk that decodes them.
struct StreamCode {
    std::vector<uint16_t> frequencies;
    // First state of each symbol, handed out in symbol order exactly as decodingTable does; the
    // two must match for a walk to decode.
    std::vector<int> offsets;
    std::vector<int> stateBits;
    int states;

    StreamCode(const std::vector<uint32_t>& counts, int stateCount) : states(stateCount) {
        frequencies = powerOfTwoFrequencies(counts, states);
        int next = 0;
        for (uint16_t f : frequencies) {
            offsets.push_back(next);
            // Exact because both numbers are powers of two. A symbol with 4 of 64 states reads 4
            // bits.
            stateBits.push_back(f == 0 ? 0 : std::countr_zero(static_cast<unsigned>(states / f)));
            next += f;
        }
    }

    // Walks the symbols backwards; returns the first state and, per symbol, the bits its
    // decoding reads to reach the next state.
    uint16_t walk(std::span<const int> symbols, std::vector<uint32_t>& bits) const {
        bits.assign(symbols.size(), 0);
        // The state the reader is left in after the last symbol; it is not checked, so 0 serves.
        int state = 0;
        for (size_t i = symbols.size(); i-- > 0;) {
            const int s = symbols[i];
            // Inverts one decoding step: the low bits of the next state are what the reader pulls,
            // and the rest select which of the symbol's states leads there. With 4 of 64 states
            // and next state 37, the bits are 5 and the state is the offset plus 2; decoding gives
            // 2 * 16 + 5 = 37.
            bits[i] = static_cast<uint32_t>(state & ((1 << stateBits[s]) - 1));
            state = offsets[s] + (state >> stateBits[s]);
        }
        return static_cast<uint16_t>(state);
    }
};

// One step of the output: copy `l` literals, then `m` bytes from `d` back. Each must be within the
// kLongest and kFarthest limits.
struct Triple {
    uint32_t l;
    uint32_t m;
    uint32_t d;
};

// The inverse of packedFrequency, so the codes must match its tables: 9 becomes 7 | 1 << 4, or 23,
// in 8 bits.
void putFrequency(ForwardBits& bits, uint16_t v) {
    static constexpr uint32_t kFiveBitCodes[4] = {3, 11, 19, 27};
    if (v == 0)
        bits.put(0, 2);
    else if (v == 1)
        bits.put(2, 2);
    else if (v == 2)
        bits.put(1, 3);
    else if (v == 3)
        bits.put(5, 3);
    else if (v < 8)
        bits.put(kFiveBitCodes[v - 4], 5);
    else if (v < 24)
        bits.put(7u | (v - 8u) << 4, 8);
    else
        bits.put(15u | (v - 24u) << 4, 14);
}

void putLe(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void writeBlock(std::span<const uint8_t> literalBytes, const std::vector<Triple>& triples, std::vector<uint8_t>& out) {
    std::vector<int> literals(literalBytes.begin(), literalBytes.end());
    // The reader takes literals four at a time, so the count is padded with zeros. No triple
    // counts the padding, so it does not reach the output.
    while (literals.size() % 4 != 0)
        literals.push_back(0);
    std::vector<int> ls, ms, ds;
    std::vector<uint32_t> literalCounts(kLiteralSymbols), lCounts(kLSymbols), mCounts(kMSymbols), dCounts(kDSymbols);
    for (int literal : literals)
        ++literalCounts[literal];
    // Fits the four-byte header field: a block has at most 39996 literals and 10000 matches of
    // 2359 bytes, under 24 million in all.
    uint64_t rawBytes = 0;
    for (const Triple& t : triples) {
        ls.push_back(symbolOf(static_cast<int32_t>(t.l), kLBase));
        ms.push_back(symbolOf(static_cast<int32_t>(t.m), kMBase));
        ds.push_back(symbolOf(static_cast<int32_t>(t.d), kDBase));
        ++lCounts[ls.back()];
        ++mCounts[ms.back()];
        ++dCounts[ds.back()];
        rawBytes += t.l + t.m;
    }
    const StreamCode literalCode(literalCounts, kLiteralStates), lCode(lCounts, kLStates), mCode(mCounts, kMStates),
        dCode(dCounts, kDStates);

    // Four interleaved literal streams, read one literal from each in turn.
    std::array<uint16_t, 4> literalStates{};
    std::array<std::vector<uint32_t>, 4> literalBits;
    for (size_t q = 0; q < 4; ++q) {
        std::vector<int> stream;
        for (size_t i = q; i < literals.size(); i += 4)
            stream.push_back(literals[i]);
        literalStates[q] = literalCode.walk(stream, literalBits[q]);
    }
    // Puts the four separate walks back in literal order: literal i is step i / 4 of stream i % 4,
    // the order in which the decoder pulls them.
    std::vector<BitGroup> literalGroups;
    for (size_t i = 0; i < literals.size(); ++i)
        literalGroups.push_back({literalBits[i % 4][i / 4], literalCode.stateBits[literals[i]]});

    std::vector<uint32_t> lBits, mBits, dBits;
    const uint16_t lState = lCode.walk(ls, lBits);
    const uint16_t mState = mCode.walk(ms, mBits);
    const uint16_t dState = dCode.walk(ds, dBits);
    std::vector<BitGroup> lmdGroups;
    auto valueGroup = [](const StreamCode& code, int symbol, uint32_t stateBits, uint32_t value,
                         std::span<const uint8_t> extraBits, std::span<const int32_t> bases) {
        const int extra = extraBits[symbol];
        // State bits above the offset from the base, the layout decodeValue splits. An M of 30 has
        // base 24 and 5 extra bits holding 6.
        return BitGroup{stateBits << extra | (value - static_cast<uint32_t>(bases[symbol])),
                        code.stateBits[symbol] + extra};
    };
    for (size_t i = 0; i < triples.size(); ++i) {
        lmdGroups.push_back(valueGroup(lCode, ls[i], lBits[i], triples[i].l, kLExtraBits, kLBase));
        lmdGroups.push_back(valueGroup(mCode, ms[i], mBits[i], triples[i].m, kMExtraBits, kMBase));
        lmdGroups.push_back(valueGroup(dCode, ds[i], dBits[i], triples[i].d, kDExtraBits, kDBase));
    }
    const auto literalPayload = backwardPayload(literalGroups);
    const auto lmdPayload = backwardPayload(lmdGroups);

    ForwardBits tables;
    // The order of Header::frequencies, which packedHeader fills front to back.
    for (const auto* code : {&lCode, &mCode, &dCode, &literalCode}) {
        for (uint16_t f : code->frequencies)
            putFrequency(tables, f);
    }
    const auto tableBytes = tables.take();
    const uint64_t headerSize = kPackedFixedSize + tableBytes.size();
    putLe(out, kPackedBlockMagic, 4);
    putLe(out, rawBytes, 4);
    // The same fields packedHeader extracts. The 7 at bit 60 is the biased form of no unused bits,
    // true because backwardPayload pads at the low end. The 20-bit sizes suffice: 40000 literals
    // of at most 10 bits make 50000 bytes.
    putLe(out, literals.size() | uint64_t{literalPayload.size()} << 20 | uint64_t{triples.size()} << 40 | uint64_t{7} << 60, 8);
    putLe(out, literalStates[0] | uint64_t{literalStates[1]} << 10 | uint64_t{literalStates[2]} << 20 |
                   uint64_t{literalStates[3]} << 30 | uint64_t{lmdPayload.size()} << 40 | uint64_t{7} << 60,
          8);
    putLe(out, headerSize | uint64_t{lState} << 32 | uint64_t{mState} << 42 | uint64_t{dState} << 52, 8);
    out.insert(out.end(), tableBytes.begin(), tableBytes.end());
    out.insert(out.end(), literalPayload.begin(), literalPayload.end());
    out.insert(out.end(), lmdPayload.begin(), lmdPayload.end());
}

}  // namespace

// `block` may run on past the block's end, as the extent is not yet known. The payload size is
// returned as claimed, and the caller has to compare it with what is left of the stream.
EntropyBlockExtent entropyBlockExtent(std::span<const uint8_t> block, bool packed) {
    const Header h = packed ? packedHeader(block) : plainHeader(block);
    return {h.headerSize, size_t{h.literalPayload} + h.lmdPayload};
}

void decodeEntropyBlock(std::span<const uint8_t> block, bool packed, size_t rawBytes, std::vector<uint8_t>& out,
                        size_t stopAt) {
    const Header h = packed ? packedHeader(block) : plainHeader(block);
    // The plain form has full 32-bit counts, so this also bounds the literal buffer allocated
    // below.
    if (h.literalCount > kMaxLiterals || h.matchCount > kMaxMatches)
        fail("holds more literals or matches than a block may");
    // Header state fields are wider than the tables (10 bits in the packed form, 16 in the plain),
    // and decodeValue indexes without a check.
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
        // The span starts at the block's first byte, not the payload's, so a refill near the
        // payload's start can load bytes lying before it without failing.
        BackwardBits in(block.first(literalEnd), h.literalBits);
        std::array<uint16_t, 4> states = h.literalStates;
        for (size_t i = 0; i < literals.size(); i += 4) {
            // Four literals need at most 4 * 10 = 40 bits, within the 56 a refill guarantees.
            in.refill();
            for (size_t s = 0; s < 4; ++s)
                literals[i + s] = static_cast<uint8_t>(decodeValue(literalTable, states[s], in));
        }
    }

    BackwardBits in(block.first(lmdEnd), h.lmdBits);
    uint16_t lState = h.lState;
    uint16_t mState = h.mState;
    uint16_t dState = h.dState;
    BlockWriter writer(out, rawBytes, stopAt);
    size_t literalAt = 0;
    int64_t distance = -1;  // no previous distance yet
    // Leaves as soon as the writer has reached `stopAt`, so a prefix decode does not replay the
    // remaining triples.
    for (uint32_t i = 0; i < h.matchCount && !writer.stopped(); ++i) {
        // One refill covers a whole triple: at most 6 + 8 bits for L, 6 + 11 for M and 8 + 15 for
        // D, 54 in all.
        in.refill();
        const size_t l = static_cast<size_t>(decodeValue(lTable, lState, in));
        const size_t m = static_cast<size_t>(decodeValue(mTable, mState, in));
        const int32_t d = decodeValue(dTable, dState, in);
        // A distance of 0 means the same distance as the triple before. It starts at -1 in each
        // block, so a block's first triple must name its own.
        distance = d != 0 ? d : distance;
        // Compares against the true count, not the rounded buffer, so padding cannot be used as
        // data; literalAt never exceeds the count, and the subtraction cannot wrap.
        if (l > h.literalCount - literalAt)
            fail("uses more literals than it holds");
        if (distance < 1)
            fail("has a match before any distance");
        writer.literal(literals.data() + literalAt, l);
        literalAt += l;
        writer.match(static_cast<size_t>(distance), m);
    }
    if (writer.stopped())
        writer.finishEarly();
    else if (!writer.complete())
        fail("decodes to less than its declared size");
}

void encodeEntropyBlocks(std::span<const uint8_t> data, std::vector<uint8_t>& out) {
    std::vector<Triple> triples;
    std::vector<uint8_t> literals;
    // A triple without a match still names a distance the reader accepts: the last one used.
    uint32_t previous = 1;
    auto flush = [&] {
        // With no triples nothing is written, so empty input yields no block at all.
        if (!triples.empty())
            writeBlock(literals, triples, out);
        triples.clear();
        literals.clear();
    };
    auto add = [&](std::span<const uint8_t> run, size_t length, uint32_t distance) {
        // Literal runs and matches longer than a triple holds take several triples.
        do {
            const size_t l = std::min(run.size(), kLongestLiteralRun);
            // The match waits until the rest of the run fits one triple. A run of 700 with a match
            // of 5000 becomes (315, 0), (315, 0), (70, 2359), (0, 2359), (0, 282).
            const size_t m = run.size() > l ? 0 : std::min(length, kLongestMatch);
            // Tested before adding, so a block stays within the limits the decoder enforces. A
            // match may still reach back into earlier blocks, because distances count over the
            // whole output.
            if (triples.size() == kMaxMatches || literals.size() + l > kLiteralsPerBlock)
                flush();
            literals.insert(literals.end(), run.begin(), run.begin() + static_cast<std::ptrdiff_t>(l));
            triples.push_back({static_cast<uint32_t>(l), static_cast<uint32_t>(m), m > 0 ? distance : previous});
            run = run.subspan(l);
            length -= m;
        } while (!run.empty() || length > 0);
    };
    size_t literalStart = 0;
    for (const LzMatch& match : findMatches(data, kFarthestMatch)) {
        // Expects matches in ascending order without overlap; the bytes between one match's end
        // and the next one's start become its literal run.
        add(data.subspan(literalStart, match.at - literalStart), match.length, static_cast<uint32_t>(match.distance));
        // Updated only after add, so literal-only triples ahead of this match carry the older
        // distance, which the output already reaches back to.
        previous = static_cast<uint32_t>(match.distance);
        literalStart = match.at + match.length;
    }
    // Bytes after the last match, or the whole input when there was none, go out as literals
    // alone.
    if (literalStart < data.size())
        add(data.subspan(literalStart), 0, previous);
    flush();
}

}  // namespace mirovan
