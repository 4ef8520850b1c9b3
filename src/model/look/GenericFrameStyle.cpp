/*
 * Limits a drawn frame's style to its ranges and converts it to and from JSON. Decoding starts
 * from a style full of defaults, lets each readable member replace its own, and clamps last, so
 * what it returns is in range. Encoding writes the values as they stand, without clamping.
 */
#include "model/look/GenericFrameStyle.h"

#include "model/look/LenientMember.h"
#include "model/look/NumericClamp.h"

namespace mirovan {

GenericFrameStyle GenericFrameStyle::clamped() const {
    GenericFrameStyle style = *this;
    // A bezel of 20 becomes 16, -3 becomes 0 and NaN becomes 7.
    style.bezel = clampedOrDefault(bezel, 0, 16, kDefaultBezel);
    style.cornerFraction = clampedOrDefault(cornerFraction, 0.04, 0.2, kDefaultCornerFraction);
    return style;
}

GenericFrameStyle JsonCoder<GenericFrameStyle>::decode(JsonNode json) {
    if (!json.isObject())
        throw JsonDecodeError("expected an object for GenericFrameStyle");
    GenericFrameStyle style;
    readLenient(json, "bezel", style.bezel);
    readLenient(json, "cornerFraction", style.cornerFraction);
    readLenient(json, "finish", style.finish);
    return style.clamped();
}

Json JsonCoder<GenericFrameStyle>::encode(const GenericFrameStyle& style) {
    return JsonObjectWriter()
        .set("bezel", style.bezel)
        .set("cornerFraction", style.cornerFraction)
        .set("finish", style.finish)
        .take();
}

}  // namespace mirovan
