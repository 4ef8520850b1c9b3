#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace mirovan {

// adb client commands sent straight to the adb server's socket, so that no adb process
// starts for each. Each throws ADBServerSocketError when the server could not be reached,
// or refused, before anything ran on the phone; the caller then has adb's own client
// run the command, which explains the failure as adb does. Blocking.
namespace adb_server {

// The "devices -l" lines, without the heading.
std::string listDevices(uint16_t port);
// Standard output of one phone command line (standard error too, on phones without shell
// protocol v2, as adb gives it); nothing when the phone reported a failure, the output
// broke off or ran past 64 MiB.
std::optional<std::string> shell(uint16_t port, const std::string& serial, const std::string& commandLine);
void push(uint16_t port, const std::filesystem::path& local, const std::string& phonePath, const std::string& serial);
// A free local port forwarded to the phone's abstract socket `socketName`.
uint16_t forward(uint16_t port, const std::string& serial, const std::string& socketName);
void removeForward(uint16_t port, const std::string& serial, uint16_t localPort);
// The "forward --list" lines of every phone.
std::string listForwards(uint16_t port);

}  // namespace adb_server

}  // namespace mirovan
