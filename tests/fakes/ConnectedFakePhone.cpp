#include "fakes/ConnectedFakePhone.h"

namespace mirovan::testing {

ConnectedFakePhone::ConnectedFakePhone() {
    device.shellProtocolV2 = true;
    device.phone = &phone;
    if (!adb.connect(device.serial()))
        throw std::runtime_error("the fake phone did not connect");
}

}  // namespace mirovan::testing
