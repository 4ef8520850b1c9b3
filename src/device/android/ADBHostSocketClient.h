#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/phone/ADBServerRecords.h"

namespace mirovan {

// Asks the adb server on 127.0.0.1:`port` one host-protocol question over a short
// connection with one-second socket time-outs. Blocking; every failure gives nothing.
std::optional<std::string> queryADBHost(std::string_view request, uint16_t port);
std::optional<int64_t> queryServerVersion(uint16_t port);
std::optional<ADBServerStatus> queryServerStatus(uint16_t port);

}  // namespace mirovan
