/*
 * Reads geometry from JSON arrays of exactly two elements; a rectangle goes through the point and
 * size decoders, so a wrong shape or a non-number at either level throws JsonDecodeError.
 */
#include "platform/core/Geometry.h"

namespace mirovan {

namespace {

// `what` completes the error sentence, as in "expected a point [x, y]".
std::pair<double, double> decodePair(JsonNode json, const char* what) {
    if (!json.isArray() || json.size() != 2)
        throw JsonDecodeError(std::string("expected ") + what);
    return {decodeJson<double>(json[0]), decodeJson<double>(json[1])};
}

}  // namespace

Point JsonCoder<Point>::decode(JsonNode json) {
    auto [x, y] = decodePair(json, "a point [x, y]");
    return {x, y};
}

Size JsonCoder<Size>::decode(JsonNode json) {
    auto [width, height] = decodePair(json, "a size [width, height]");
    return {width, height};
}

Rect JsonCoder<Rect>::decode(JsonNode json) {
    if (!json.isArray() || json.size() != 2)
        throw JsonDecodeError("expected a rectangle [[x, y], [width, height]]");
    return {JsonCoder<Point>::decode(json[0]), JsonCoder<Size>::decode(json[1])};
}

}  // namespace mirovan
