#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "device/android/ADBClient.h"

namespace mirovan {

// Where the phone writes its layout; removed before each dump, so that a dump that fails
// (uiautomator exits 0 after "could not get idle state.") never prints an older screen.
inline constexpr std::string_view kPhoneLayoutFile = "/data/local/tmp/mirovan-ui.xml";

// Runs a fresh layout dump on the phone and answers what it printed; nothing when adb
// cannot run, the dump takes longer than `limit`, or prints more than the layout limit.
// Blocks: call it on a worker.
std::optional<std::string> dumpPhoneLayout(const ADBClient& adb, const std::string& serial,
                                           std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace mirovan
