#include "model/phone/ScreenRotation.h"

namespace mirovan {

bool isSideways(ScreenRotation rotation) {
    return rotation == ScreenRotation::quarter || rotation == ScreenRotation::threeQuarters;
}

double rotationDegrees(ScreenRotation rotation) {
    switch (rotation) {
    case ScreenRotation::natural: return 0;
    case ScreenRotation::quarter: return -90;
    case ScreenRotation::half: return 180;
    case ScreenRotation::threeQuarters: return 90;
    }
    return 0;
}

Size orientedSize(ScreenRotation rotation, double width, double height) {
    return isSideways(rotation) ? Size{height, width} : Size{width, height};
}

double orientedAspect(ScreenRotation rotation, double aspect) {
    if (!isSideways(rotation))
        return aspect;
    return aspect > 0 ? 1 / aspect : 0;
}

std::optional<ScreenRotation> screenRotationFromRaw(int64_t raw) {
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return static_cast<ScreenRotation>(raw);
}

std::optional<ScreenRotation> parseScreenRotation(std::string_view text) {
    constexpr std::string_view marker = "mCurrentOrientation=";
    const size_t found = text.find(marker);
    if (found == std::string_view::npos || found + marker.size() >= text.size())
        return std::nullopt;
    const char digit = text[found + marker.size()];
    if (digit < '0' || digit > '3')
        return std::nullopt;
    return static_cast<ScreenRotation>(digit - '0');
}

ScreenRotation JsonCoder<ScreenRotation>::decode(JsonNode json) {
    const int64_t raw = decodeJson<int64_t>(json);
    if (auto rotation = screenRotationFromRaw(raw))
        return *rotation;
    throw JsonDecodeError("unknown ScreenRotation " + std::to_string(raw));
}

}  // namespace mirovan
