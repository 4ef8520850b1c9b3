/*
 * Turns bytes into LZVN opcodes and back. Encoding walks the matches from findMatches, handing the
 * Encoder first the literals before a match and then the match itself; up to three literals wait
 * so that the match opcode can carry them. Decoding looks each opcode byte up in a table, reads
 * its operands and passes literals and matches on to a BlockWriter. Both sides remember the last
 * distance, because some opcodes leave it out, so they must agree on it after every match.
 */
#include "platform/core/Lzvn.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/core/Lzfse.h"
#include "platform/core/LzfseBlockWriter.h"
#include "platform/core/LzMatches.h"

namespace mirovan {

namespace {

enum class Op : uint8_t {
    smallDistance,     // LLMMMDDD DDDDDDDD, then L literals
    mediumDistance,    // 101LLMMM DDDDDDMM DDDDDDDD, then L literals
    largeDistance,     // LLMMM111 DDDDDDDD DDDDDDDD, then L literals
    previousDistance,  // LLMMM110, then L literals
    smallMatch,        // 1111MMMM
    largeMatch,        // 11110000 MMMMMMMM
    smallLiteral,      // 1110LLLL, then L literals
    largeLiteral,      // 11100000 LLLLLLLL, then L literals
    endOfStream,       // 00000110 and seven more bytes
    nop,
    undefined,
};

// The order of the tests matters, since the bit patterns overlap. 0x0E also ends in 110 and would
// come out as undefined, and 0xA7 ends in 111 but is a medium distance, so exact values and whole
// ranges are settled before the low three bits are looked at.
constexpr Op kindOf(unsigned op) {
    if (op == 0x06)
        return Op::endOfStream;
    if (op == 0x0E || op == 0x16)
        return Op::nop;
    if (op >= 0xF0)
        return op == 0xF0 ? Op::largeMatch : Op::smallMatch;
    if (op >= 0xE0)
        return op == 0xE0 ? Op::largeLiteral : Op::smallLiteral;
    if (op >= 0xD0 || (op >= 0x70 && op < 0x80))
        return Op::undefined;
    if (op >= 0xA0 && op < 0xC0)
        return Op::mediumDistance;
    if ((op & 7) == 7)
        return Op::largeDistance;
    if ((op & 7) == 6)
        return op < 0x40 ? Op::undefined : Op::previousDistance;
    return Op::smallDistance;
}

constexpr std::array<Op, 256> kOps = [] {
    std::array<Op, 256> ops{};
    for (unsigned op = 0; op < 256; ++op)
        ops[op] = kindOf(op);
    return ops;
}();

constexpr uint8_t kEndOfStream[8] = {0x06, 0, 0, 0, 0, 0, 0, 0};

// Calls must alternate: literals() replaces pending_, so a match() has to write out what is
// pending before literals() is called again. pending_ is only a view, so the encoded data must
// outlive it.
class Encoder {
public:
    explicit Encoder(std::vector<uint8_t>& out) : out_(out) {}

    // Literals too long to ride on a match opcode go out on their own first.
    void literals(std::span<const uint8_t> bytes) {
        while (bytes.size() > 3 || (!bytes.empty() && final_)) {
            // 271 is the most a large literal can hold: its length byte stores the count less 16,
            // so 255 + 16. Of 273 bytes, 271 go out here and 2 stay pending for the next match.
            const size_t chunk = std::min<size_t>(bytes.size(), 271);
            if (chunk >= 16) {
                out_.push_back(0xE0);
                out_.push_back(static_cast<uint8_t>(chunk - 16));
            } else {
                out_.push_back(static_cast<uint8_t>(0xE0 | chunk));
            }
            out_.insert(out_.end(), bytes.begin(), bytes.begin() + chunk);
            bytes = bytes.subspan(chunk);
        }
        pending_ = bytes;
    }

    // Writes one opcode with the pending literals and as much of the length as fits, then
    // length-only opcodes for the rest. Except when the distance repeats with nothing pending,
    // `length` must be at least 3, or `first - 3` wraps around.
    void match(size_t distance, size_t length) {
        const size_t carried = pending_.size();
        // Opcodes that carry literals leave room for the others in their first byte.
        const size_t longest = std::array<size_t, 4>{10, 8, 6, 4}[carried];
        size_t first = 0;
        if (distance == previous_ && carried == 0) {
            // Without literals the previous-distance pattern would fall below 0x40, where 0x06
            // ends the stream, so the whole length is left to the length-only opcodes below.
            first = 0;
        } else if (distance == previous_) {
            first = std::min(length, longest);
            // The low three bits hold the distance's high part, and 6 and 7 there mark other
            // opcodes. The high part therefore stops at 5, which makes 5 * 256 + 255 = 1535 the
            // largest distance.
            out_.push_back(static_cast<uint8_t>(carried << 6 | (first - 3) << 3 | 6));
        } else if (distance < 1536 && length <= longest) {
            first = length;
            out_.push_back(static_cast<uint8_t>(carried << 6 | (first - 3) << 3 | distance >> 8));
            out_.push_back(static_cast<uint8_t>(distance));
        } else if (distance < 16384) {
            first = std::min<size_t>(length, 34);
            // Five length bits are split, three here and two beside the 14-bit distance. Distance
            // 2000 with length 20 and no literals stores 17 as 4 and 1: 0xA4, then 2000 * 4 + 1 =
            // 8001 as 0x41 0x1F.
            out_.push_back(static_cast<uint8_t>(0xA0 | carried << 3 | (first - 3) >> 2));
            const size_t packed = distance << 2 | ((first - 3) & 3);
            out_.push_back(static_cast<uint8_t>(packed));
            out_.push_back(static_cast<uint8_t>(packed >> 8));
        } else {
            first = std::min(length, longest);
            out_.push_back(static_cast<uint8_t>(carried << 6 | (first - 3) << 3 | 7));
            out_.push_back(static_cast<uint8_t>(distance));
            out_.push_back(static_cast<uint8_t>(distance >> 8));
        }
        out_.insert(out_.end(), pending_.begin(), pending_.end());
        pending_ = {};
        previous_ = distance;
        // These opcodes reuse the distance just sent and have no minimum of 3: a rest of 272
        // becomes a large match of 271 and a small match of 1.
        for (size_t rest = length - first; rest > 0;) {
            if (rest >= 16) {
                const size_t chunk = std::min<size_t>(rest, 271);
                out_.push_back(0xF0);
                out_.push_back(static_cast<uint8_t>(chunk - 16));
                rest -= chunk;
            } else {
                out_.push_back(static_cast<uint8_t>(0xF0 | rest));
                rest = 0;
            }
        }
    }

    void finish(std::span<const uint8_t> tail) {
        // No match follows to carry the last one to three literals, so this makes literals() write
        // them out too.
        final_ = true;
        literals(tail);
        out_.insert(out_.end(), std::begin(kEndOfStream), std::end(kEndOfStream));
    }

private:
    std::vector<uint8_t>& out_;
    std::span<const uint8_t> pending_;
    size_t previous_ = 0;
    bool final_ = false;
};

}  // namespace

std::vector<uint8_t> lzvnEncode(std::span<const uint8_t> data) {
    std::vector<uint8_t> out;
    out.reserve(data.size() / 8 + 16);
    Encoder encoder(out);
    size_t literalStart = 0;
    // Distances are capped at 65535 because the large-distance opcode has two bytes for them.
    for (const LzMatch& match : findMatches(data, 65535)) {
        encoder.literals(data.subspan(literalStart, match.at - literalStart));
        encoder.match(match.distance, match.length);
        literalStart = match.at + match.length;
    }
    encoder.finish(data.subspan(literalStart));
    return out;
}

void lzvnDecode(std::span<const uint8_t> payload, size_t rawBytes, std::vector<uint8_t>& out, size_t stopAt) {
    BlockWriter writer(out, rawBytes, stopAt);
    size_t at = 0;
    size_t distance = 0;
    auto need = [&](size_t count) {
        // `at` never passes the payload's end, so the subtraction cannot wrap.
        if (payload.size() - at < count)
            throw LzfseError("an LZVN block ends inside an opcode");
    };
    auto literal = [&](size_t count) {
        need(count);
        writer.literal(payload.data() + at, count);
        at += count;
    };
    while (true) {
        if (writer.stopped()) {
            writer.finishEarly();
            return;
        }
        need(1);
        const uint8_t op = payload[at];
        // These two fields fit the small, large and previous-distance opcodes; the other cases
        // that need a length or count set their own.
        size_t literals = op >> 6;
        size_t length = (op >> 3 & 7) + 3;
        switch (kOps[op]) {
        case Op::smallDistance:
            need(2);
            distance = (op & 7u) << 8 | payload[at + 1];
            at += 2;
            break;
        case Op::mediumDistance: {
            need(3);
            const size_t packed = payload[at + 1] | payload[at + 2] << 8;
            literals = op >> 3 & 3;
            length = ((op & 7u) << 2 | (packed & 3)) + 3;
            distance = packed >> 2;
            at += 3;
            break;
        }
        case Op::largeDistance:
            need(3);
            distance = payload[at + 1] | payload[at + 2] << 8;
            at += 3;
            break;
        case Op::previousDistance:
            at += 1;
            break;
        case Op::smallMatch:
            at += 1;
            writer.match(distance, op & 15u);
            continue;
        case Op::largeMatch:
            need(2);
            length = payload[at + 1] + 16u;
            at += 2;
            writer.match(distance, length);
            continue;
        case Op::smallLiteral:
            at += 1;
            literal(op & 15u);
            continue;
        case Op::largeLiteral:
            need(2);
            length = payload[at + 1] + 16u;
            at += 2;
            literal(length);
            continue;
        case Op::nop:
            at += 1;
            continue;
        case Op::endOfStream:
            need(sizeof kEndOfStream);
            // Nothing may follow the end opcode, and the writer must have received the whole
            // declared size.
            if (at + sizeof kEndOfStream != payload.size() || !writer.complete())
                throw LzfseError("an LZVN block does not end with its declared size");
            return;
        case Op::undefined:
            throw LzfseError("an LZVN block holds an undefined opcode");
        }
        // The literals lie after the opcode's operands and come before its match in the output, so
        // `at` must already be past the operands here.
        literal(literals);
        writer.match(distance, length);
    }
}

}  // namespace mirovan
