/*
 * Computes how long a slice plays and converts slices to and from JSON. Decoding applies the same
 * limits as the check of a whole edit, so a slice that breaks them stops the document from being
 * read instead of reaching playback.
 */
#include "model/project/edit/ClipSlice.h"

#include <algorithm>

#include "model/project/DocumentDecoding.h"
#include "model/project/edit/EditLimits.h"

namespace mirovan {

namespace {

constexpr std::array<std::string_view, 6> kClipSliceKeys{"id",    "start",        "end",
                                                         "speed", "hidesPointer", "isPauseSpeedup"};

}  // namespace

// Needs a non-zero speed, which decode ensures. A slice from 2 to 8 s at speed 2 plays for 3 s.
double ClipSlice::outputLength() const { return std::max(0.0, end - start) / speed; }

ClipSlice JsonCoder<ClipSlice>::decode(JsonNode json) {
    JsonObjectReader reader(json, "a clip slice");
    ClipSlice slice;
    slice.id = readId(reader);
    slice.start = readTime(reader, "start");
    slice.end = readTime(reader, "end");
    slice.speed = reader.required<double>("speed");
    slice.hidesPointer = reader.optional<bool>("hidesPointer", false);
    slice.isPauseSpeedup = reader.optional<bool>("isPauseSpeedup", false);
    slice.unknownKeys = collectUnknownKeys(json, kClipSliceKeys);
    // Runs once speed and both times are read, since the limits compare them with each other.
    if (auto breach = sliceLimitBreach(slice))
        throw JsonDecodeError(*breach);
    return slice;
}

Json JsonCoder<ClipSlice>::encode(const ClipSlice& slice) {
    Json known = JsonObjectWriter()
                     .set("id", slice.id)
                     .set("start", slice.start)
                     .set("end", slice.end)
                     .set("speed", slice.speed)
                     .set("hidesPointer", slice.hidesPointer)
                     .set("isPauseSpeedup", slice.isPauseSpeedup)
                     .take();
    return withUnknownKeys(std::move(known), slice.unknownKeys);
}

}  // namespace mirovan
