#include "model/project/edit/ClipSlice.h"

#include <algorithm>

#include "model/project/DocumentDecoding.h"
#include "model/project/edit/EditLimits.h"

namespace mirovan {

double ClipSlice::outputLength() const { return std::max(0.0, end - start) / speed; }

ClipSlice JsonCoder<ClipSlice>::decode(const Json& json) {
    JsonObjectReader reader(json, "a clip slice");
    ClipSlice slice;
    slice.id = reader.required<Uuid>("id");
    slice.start = readTime(reader, "start");
    slice.end = readTime(reader, "end");
    slice.speed = reader.required<double>("speed");
    slice.hidesPointer = reader.optional<bool>("hidesPointer", false);
    slice.isPauseSpeedup = reader.optional<bool>("isPauseSpeedup", false);
    if (auto breach = sliceLimitBreach(slice))
        throw JsonDecodeError(*breach);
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
