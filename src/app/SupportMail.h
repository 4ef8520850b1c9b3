#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mirovan {

class DeviceViewerModel;

// Where the Help menu's links and messages go: settings of the build.
struct SupportLinks {
    static constexpr std::string_view homePage = "https://mirovan.app";
    static constexpr std::string_view changeLog = "https://mirovan.app/changes";
    static constexpr std::string_view mailAddress = "support@mirovan.app";
};

enum class SupportMailKind { bugReport, feedback };

// The four lines a bug report ends with. Nothing that names the person or the machine
// itself goes in: no serial number, host or user name, path or token.
struct SupportDiagnostics {
    std::string appVersion = "?";
    std::string build = "?";
    // The distribution's pretty name and the kernel's release.
    std::string system;
    // The computer's model name, else "Computer".
    std::string computer = "Computer";
    std::string phone = "None connected";

    // "Mirovan 1.2 (1.2)", "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64", the
    // model, "Phone: Android, Pixel 8".
    std::vector<std::string> lines() const;

    // The diagnostics of this process, its device viewer and this machine. `root` stands
    // for "/" so tests can give a machine of their own.
    static SupportDiagnostics current(const std::string& version, const DeviceViewerModel& device,
                                      const std::filesystem::path& root = "/");

    friend bool operator==(const SupportDiagnostics&, const SupportDiagnostics&) = default;
};

// "None connected", "Android" or "Android, <model>".
std::string phoneSummary(const DeviceViewerModel& device);

// The model name from the firmware's product name, then the device tree: the bytes up
// to the first zero byte, invalid UTF-8 repaired, control characters dropped, trimmed,
// at most 64 characters. Serial numbers and UUIDs are never read. "Computer" when none.
std::string computerModelName(const std::filesystem::path& root = "/");

// The distribution's PRETTY_NAME from os-release and the kernel's release.
std::string systemDescription(const std::filesystem::path& root = "/");

std::string supportMailBody(SupportMailKind kind, const SupportDiagnostics& diagnostics);

// "mailto:" the support address with the subject and the body as query values; every
// character outside the unreserved set (letters, digits, "-", ".", "_", "~") is
// percent-encoded, "+", "&" and "=" included, so a mail program reads back exactly the
// body that was written.
std::string supportMailURL(SupportMailKind kind, const SupportDiagnostics& diagnostics);

}  // namespace mirovan
