#pragma once

#include <string>

#include "fakes/FakeADBDevice.h"

namespace mirovan::testing {

// The phone's own touch panel (1000 x 2000 units) as getevent reports it: a lead finger
// at (250, 500) and a second one at (750, 1500), both left down, every line ended with
// `lineEnd`. Answers the panel listing and the event stream and leaves every other shell
// line to the device's earlier answers, so set those first.
void touchTwoFingers(FakeADBDevice& device, const std::string& lineEnd);

}  // namespace mirovan::testing
