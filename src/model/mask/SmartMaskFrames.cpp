/*
 * Writes a followed mask to a compressed binary file and reads it back. The payload is a header,
 * all the times, all the cells, then one block per frame with its region and outline; encodedData
 * writes the second format only, while decode also accepts the first, which has no regions. Both
 * sides depend on the same field order and widths, as Cursor simply consumes bytes in sequence.
 * Decoding takes the size limit from the header before it decompresses the rest, and a payload
 * that does not match its header exactly throws.
 */
#include "model/mask/SmartMaskFrames.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Lzfse.h"

namespace mirovan {

static_assert(std::endian::native == std::endian::little, "the frames file is written in host order");

namespace {

constexpr uint32_t kMagicV1 = 0x544D5331;  // "1SMT"
constexpr uint32_t kMagicV2 = 0x544D5332;  // "2SMT"
// Three 32-bit fields: magic, frame count and side.
constexpr uint64_t kHeaderBytes = 12;
// A region of four floats (16 bytes), a flag byte and five outline floats (20 bytes). The 8-byte
// time is stored apart and counted in payloadSize.
constexpr uint64_t kFrameBlockBytes = 37;
// The same block without its region: 1 + 20 bytes.
constexpr uint64_t kOutlineBlockBytes = 21;

const Rect kWholeFrame{{0, 0}, {1, 1}};

// The argument's type decides how many bytes are written, so callers cast to the exact width that
// decode reads.
template <class T>
void put(std::vector<uint8_t>& out, T value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

// Coordinates are narrowed to 32-bit floats, so a value such as 0.1 comes back slightly different
// and a decoded record need not equal the one encoded.
void putRect(std::vector<uint8_t>& out, const Rect& r) {
    put(out, static_cast<float>(std::min(r.minX(), r.maxX())));
    put(out, static_cast<float>(std::min(r.minY(), r.maxY())));
    put(out, static_cast<float>(std::abs(r.width())));
    put(out, static_cast<float>(std::abs(r.height())));
}

// Reads the payload front to back; every read past its end makes the file corrupt.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    template <class T>
    T read() {
        T value;
        // Copied rather than cast, because a one-byte flag can leave the following floats
        // unaligned.
        std::memcpy(&value, take(sizeof value).data(), sizeof value);
        return value;
    }

    std::span<const uint8_t> take(size_t count) {
        // Compares with the bytes left instead of adding to at_, which could wrap for a huge
        // count; at_ never passes the end, so the subtraction cannot wrap.
        if (count > bytes_.size() - at_)
            throw SmartMaskFileCorrupt();
        const auto taken = bytes_.subspan(at_, count);
        at_ += count;
        return taken;
    }

    Rect readRect() {
        const double x = read<float>();
        const double y = read<float>();
        const double width = read<float>();
        const double height = read<float>();
        return Rect{{x, y}, {width, height}};
    }

    // A flag of exactly 1 marks an outline; the five values are read either way.
    std::optional<SmartMaskOutline> readOutline() {
        const uint8_t flag = read<uint8_t>();
        const Rect rect = readRect();
        const double radius = read<float>();
        return flag == 1 ? std::optional(SmartMaskOutline{rect, radius}) : std::nullopt;
    }

    bool atEnd() const { return at_ == bytes_.size(); }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

// 12 + 8N + N·side² + perFrame·N, or none when that does not fit in 63 bits.
std::optional<uint64_t> payloadSize(uint64_t frames, uint64_t side, uint64_t perFrame) {
    uint64_t cells = 0;
    uint64_t pixels = 0;
    uint64_t fixed = 0;
    uint64_t total = 0;
    // Each builtin returns true on overflow, which stops the chain. The 8 is the frame's time: 2
    // frames of side 256 with 37-byte blocks need 12 + 90 + 131072 = 131174 bytes.
    if (__builtin_mul_overflow(side, side, &cells) || __builtin_mul_overflow(frames, cells, &pixels) ||
        __builtin_mul_overflow(frames, 8 + perFrame, &fixed) || __builtin_add_overflow(pixels, fixed, &total) ||
        __builtin_add_overflow(total, kHeaderBytes, &total) ||
        total > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
    return total;
}

}  // namespace

std::vector<uint8_t> SmartMaskFrames::encodedData() const {
    if (times.size() > std::numeric_limits<uint32_t>::max() || side < 0 ||
        side > static_cast<int64_t>(std::numeric_limits<uint32_t>::max()))
        throw std::invalid_argument("a smart mask's frame count and side must fit in 32 bits");
    std::vector<uint8_t> payload;
    payload.reserve(kHeaderBytes + times.size() * (8 + kFrameBlockBytes) + pixels.size());
    put(payload, kMagicV2);
    put(payload, static_cast<uint32_t>(times.size()));
    put(payload, static_cast<uint32_t>(side));
    for (double time : times)
        put(payload, time);
    payload.insert(payload.end(), pixels.begin(), pixels.end());
    // Each frame gets a full block even when its region or outline is absent: the region is
    // written as the whole frame and the outline as flag 0 with filler values.
    for (size_t i = 0; i < times.size(); ++i) {
        putRect(payload, regionOf(i));
        const auto outline = outlineOf(i);
        put(payload, static_cast<uint8_t>(outline ? 1 : 0));
        putRect(payload, outline ? outline->rect : Rect{});
        put(payload, static_cast<float>(outline ? outline->radius : 0));
    }
    return lzfseEncode(payload);
}

SmartMaskFrames SmartMaskFrames::decode(std::span<const uint8_t> file, uint64_t largestFrameCount) {
    // The header alone says how long the payload may be; nothing longer is decompressed.
    const auto head = lzfseDecodePrefix(file, kHeaderBytes);
    Cursor header(head);
    const auto magic = header.read<uint32_t>();
    if (magic != kMagicV1 && magic != kMagicV2)
        throw SmartMaskFileCorrupt();
    const uint64_t frames = header.read<uint32_t>();
    const uint64_t side = header.read<uint32_t>();
    // A grid wider than any frame holds would let a small file decode to whatever size
    // its header names.
    if (side > static_cast<uint64_t>(kLargestSide) || frames > largestFrameCount)
        throw SmartMaskFileCorrupt();
    // For the first format this is an upper bound, since its outline blocks may be left out
    // altogether.
    const auto longest = payloadSize(frames, side, magic == kMagicV2 ? kFrameBlockBytes : kOutlineBlockBytes);
    if (!longest)
        throw SmartMaskFileCorrupt();
    auto payload = lzfseDecode(file, static_cast<size_t>(*longest));
    if (!payload)
        throw SmartMaskFileCorrupt();

    Cursor cursor(*payload);
    cursor.take(kHeaderBytes);
    SmartMaskFrames result;
    result.side = static_cast<int64_t>(side);
    // Taken whole first: nothing is allocated for frames the payload does not hold.
    const auto times = cursor.take(static_cast<size_t>(frames * sizeof(double)));
    result.times.resize(frames);
    // With no frames both pointers may be null, which memcpy does not allow even for zero bytes.
    if (frames > 0)
        std::memcpy(result.times.data(), times.data(), times.size());
    // The product cannot overflow, because payloadSize has already checked a larger total.
    const auto cells = cursor.take(static_cast<size_t>(frames * side * side));
    // Kept as an offset so that the cells can be found again once the cursor has read the blocks
    // behind them.
    const size_t cellsAt = static_cast<size_t>(cells.data() - payload->data());

    if (magic == kMagicV2) {
        for (uint64_t i = 0; i < frames; ++i) {
            result.regions.push_back(cursor.readRect());
            result.outlines.push_back(cursor.readOutline());
        }
    } else if (!cursor.atEnd() && frames > 0) {
        // In the first format, bytes left after the cells mean that every frame has an outline
        // block; none left means no outlines.
        for (uint64_t i = 0; i < frames; ++i)
            result.outlines.push_back(cursor.readOutline());
    }
    if (!cursor.atEnd())
        throw SmartMaskFileCorrupt();
    // The cells become the record's own where they were decoded, not a second copy.
    std::memmove(payload->data(), payload->data() + cellsAt, cells.size());
    // Cuts off the old tail only after all blocks have been read, since the move overwrites the
    // start of the payload.
    payload->resize(cells.size());
    result.pixels = std::move(*payload);

    // Regions that say nothing beyond the default become an empty array, so a record saved without
    // regions is loaded without them; outlines are treated alike below.
    if (std::all_of(result.regions.begin(), result.regions.end(), [](const Rect& r) { return r == kWholeFrame; }))
        result.regions.clear();
    if (std::none_of(result.outlines.begin(), result.outlines.end(), [](const auto& o) { return o.has_value(); }))
        result.outlines.clear();
    return result;
}

}  // namespace mirovan
