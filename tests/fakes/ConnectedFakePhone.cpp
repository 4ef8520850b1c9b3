/*
 * Connects the fake phone to its private adb server on construction, and supplies a changed value
 * for each override that tests work through.
 */
#include "fakes/ConnectedFakePhone.h"

namespace mirovan::testing {

ConnectedFakePhone::ConnectedFakePhone() {
    // Both are set before the connect, since the greeting sent during it already announces the
    // protocol.
    device.shellProtocolV2 = true;
    device.phone = &phone;
    // A failed connect throws, so an object that exists has been connected.
    if (!adb.connect(device.serial()))
        throw std::runtime_error("the fake phone did not connect");
}

std::vector<std::pair<DeviceOverride, std::string>> everyOverrideChanged() {
    return {
        {DeviceOverride::fontScale(), "1.3"},
        {DeviceOverride::autoRotate(), "0"},
        {DeviceOverride::userRotation(), "1"},
        {DeviceOverride::accentOverlay(), *accentOverlayJSON(PhoneAccent::red)},
        {DeviceOverride::navigation(), "com.android.internal.systemui.navbar.threebutton"},
        {DeviceOverride::layoutBounds(), "true"},
        {DeviceOverride::doNotDisturb(), "2"},
        {DeviceOverride::headsUp(), "0"},
        {DeviceOverride::notificationVolume(), "0"},
        {DeviceOverride::battery(), "charging"},
        {DeviceOverride::batterySaver(), "1"},
        {DeviceOverride::mobileData(), "0"},
        {DeviceOverride::wifi(), "0"},
        {DeviceOverride::appLocale("com.example.app"), "de-DE"},
    };
}

}  // namespace mirovan::testing
