#include "model/project/edit/ClipSlice.h"

#include <algorithm>
#include <cmath>

#include "model/project/DocumentDecoding.h"

namespace mirovan {

double ClipSlice::outputLength() const { return std::max(0.0, end - start) / speed; }

ClipSlice JsonCoder<ClipSlice>::decode(const Json& json) {
    JsonObjectReader reader(json, "a clip slice");
    ClipSlice slice;
    slice.id = reader.required<Uuid>("id");
    slice.start = readTime(reader, "start");
    slice.end = readTime(reader, "end");
    slice.speed = reader.required<double>("speed");
    // The time maps divide by the speed; zero, negative or endless speeds would give
    // infinite or backwards durations further on.
    if (!std::isfinite(slice.speed) || slice.speed <= 0)
        throw JsonDecodeError("expected a positive finite speed", "speed");
    slice.hidesPointer = reader.optional<bool>("hidesPointer", false);
    slice.isPauseSpeedup = reader.optional<bool>("isPauseSpeedup", false);
    return slice;
}

Json JsonCoder<ClipSlice>::encode(const ClipSlice& slice) {
    return JsonObjectWriter()
        .set("id", slice.id)
        .set("start", slice.start)
        .set("end", slice.end)
        .set("speed", slice.speed)
        .set("hidesPointer", slice.hidesPointer)
        .set("isPauseSpeedup", slice.isPauseSpeedup)
        .take();
}

}  // namespace mirovan
