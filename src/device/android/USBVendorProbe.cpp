/*
 * Finds a phone maker by scanning the device folders under `root` in sorted order and looking up
 * each vendor id until one matches. Entries that cannot be read or parsed are skipped.
 */
#include "device/android/USBVendorProbe.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/TextScanning.h"

namespace mirovan {

std::optional<AndroidBrand> detectPluggedInBrand(const std::filesystem::path& root) {
    std::error_code error;
    std::vector<std::filesystem::path> devices;
    for (std::filesystem::directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        devices.push_back(it->path());
    // Directory iteration has no fixed order; sorting makes the choice repeatable when several
    // phones are attached.
    std::sort(devices.begin(), devices.end());
    for (const auto& device : devices) {
        std::ifstream file(device / "idVendor");
        std::string text;
        if (!std::getline(file, text))
            continue;
        const auto vendor = parseDigits(trimmedWhitespace(text), 16);
        // The id is hexadecimal: a line reading 18d1 becomes 0x18D1. The bound keeps the cast to
        // 16 bits from turning a larger number into some other vendor's id.
        if (!vendor || *vendor > 0xFFFF)
            continue;
        if (auto brand = androidBrandByVendorID(static_cast<uint16_t>(*vendor)))
            return brand;
    }
    return std::nullopt;
}

}  // namespace mirovan
