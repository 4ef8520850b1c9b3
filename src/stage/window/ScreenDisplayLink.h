#pragma once

#include "platform/core/DisplayLinkDriver.h"

namespace mirovan {

// Display links that tick at the refresh rate of the primary screen, read at each start;
// without a screen they do not start.
DisplayLinkFactory screenDisplayLinkFactory(MainExecutor& executor);

}  // namespace mirovan
