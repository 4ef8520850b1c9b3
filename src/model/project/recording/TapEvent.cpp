/*
 * Converts a tap to and from JSON with the keys "time" and "point", both of which must be present
 * when reading.
 */
#include "model/project/recording/TapEvent.h"

#include "model/project/DocumentDecoding.h"

namespace mirovan {

TapEvent JsonCoder<TapEvent>::decode(JsonNode json) {
    JsonObjectReader reader(json, "a tap");
    return {readTime(reader, "time"), reader.required<Point>("point")};
}

Json JsonCoder<TapEvent>::encode(const TapEvent& tap) {
    return JsonObjectWriter().set("time", tap.time).set("point", tap.point).take();
}

}  // namespace mirovan
