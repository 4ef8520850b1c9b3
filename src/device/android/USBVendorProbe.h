#pragma once

#include <filesystem>
#include <optional>

#include "model/phone/AndroidDevice.h"

namespace mirovan {

// The brand of the first attached USB device whose vendor id belongs to a known phone
// maker, read from `<root>/*/idVendor` without adb; nothing when there is none or the
// folder cannot be read. Devices are taken in name order.
std::optional<AndroidBrand> detectPluggedInBrand(const std::filesystem::path& root = "/sys/bus/usb/devices");

}  // namespace mirovan
