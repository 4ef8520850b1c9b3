#include "model/phone/DemoOverrides.h"

namespace mirovan {

namespace {

std::optional<std::string> fontScale(PhoneTextSize size) {
    switch (size) {
    case PhoneTextSize::system: break;
    case PhoneTextSize::small: return "0.85";
    case PhoneTextSize::large: return "1.15";
    case PhoneTextSize::larger: return "1.3";
    case PhoneTextSize::largest: return "1.5";
    }
    return std::nullopt;
}

std::optional<std::string> userRotation(PhoneRotation rotation) {
    switch (rotation) {
    case PhoneRotation::system: break;
    case PhoneRotation::portrait: return "0";
    case PhoneRotation::landscape: return "1";
    }
    return std::nullopt;
}

std::optional<std::string> navigationOverlay(PhoneNavigation navigation) {
    switch (navigation) {
    case PhoneNavigation::system: break;
    case PhoneNavigation::gestures: return "com.android.internal.systemui.navbar.gestural";
    case PhoneNavigation::buttons: return "com.android.internal.systemui.navbar.threebutton";
    }
    return std::nullopt;
}

std::optional<std::string> valueWhen(bool on, const char* value) {
    return on ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

std::vector<WantedOverride> tweakOverrides(const PhoneTweaks& tweaks) {
    return {
        {&DeviceOverride::fontScale(), fontScale(tweaks.textSize)},
        {&DeviceOverride::autoRotate(), valueWhen(tweaks.rotation != PhoneRotation::system, "0")},
        {&DeviceOverride::userRotation(), userRotation(tweaks.rotation)},
        {&DeviceOverride::navigation(), navigationOverlay(tweaks.navigation)},
        {&DeviceOverride::accentOverlay(), accentOverlayJSON(tweaks.accent)},
        {&DeviceOverride::layoutBounds(), valueWhen(tweaks.showsLayoutBounds, "true")},
    };
}

std::vector<WantedOverride> quietOverrides(bool quiet) {
    return {
        {&DeviceOverride::headsUp(), valueWhen(quiet, "0")},
        {&DeviceOverride::notificationVolume(), valueWhen(quiet, "0")},
    };
}

}  // namespace mirovan
