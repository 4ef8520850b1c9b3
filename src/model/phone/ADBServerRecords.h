#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace mirovan {

// How the program runs the adb server: our own adb on a port, or another program's adb
// (found elsewhere) that already serves on a port.
struct ADBServerPlan {
    struct Bundled {
        int64_t port = 0;
        friend bool operator==(const Bundled&, const Bundled&) = default;
    };
    struct Foreign {
        std::string executablePath;
        int64_t port = 0;
        friend bool operator==(const Foreign&, const Foreign&) = default;
    };
    std::variant<Bundled, Foreign> value;

    static ADBServerPlan bundled(int64_t port) { return {Bundled{port}}; }
    static ADBServerPlan foreign(std::string path, int64_t port) { return {Foreign{std::move(path), port}}; }
    friend bool operator==(const ADBServerPlan&, const ADBServerPlan&) = default;
};

// What a running adb server reports about itself.
struct ADBServerStatus {
    std::optional<std::string> executablePath;

    // Reads the protocol-buffer payload of "host:server-status"; nothing when malformed.
    static std::optional<ADBServerStatus> decode(std::string_view bytes);
    friend bool operator==(const ADBServerStatus&, const ADBServerStatus&) = default;
};

enum class ADBUSBBackend { native, libusb };

std::string_view rawText(ADBUSBBackend backend);
std::optional<ADBUSBBackend> adbUSBBackendFromRaw(std::string_view raw);
// The back ends in the order to try, from the stored preference.
std::vector<ADBUSBBackend> adbUSBBackendTryOrder(const std::optional<std::string>& stored);

// The number after the last "." of the "Android Debug Bridge version " banner.
std::optional<int64_t> parseADBVersion(std::string_view text);
// The hexadecimal payload of "host:version".
std::optional<int64_t> parseADBHostVersion(std::string_view text);
// The process id after "Server had pid: " in adb's output.
std::optional<int32_t> parseServerPID(std::string_view text);
// Local TCP ports of this serial's forwards to scrcpy sockets, from "forward --list".
std::vector<uint16_t> parseForwardPorts(std::string_view text, std::string_view serial);

}  // namespace mirovan
