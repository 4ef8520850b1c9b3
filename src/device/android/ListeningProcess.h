#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sys/types.h>

namespace mirovan {

// The process that listens on `port` on the loopback (or any) address, found through
// /proc/net/tcp{,6} and the socket links in /proc/<pid>/fd. Only processes whose
// descriptors we may read are found.
std::optional<pid_t> processListeningOnLoopback(uint16_t port);

// The executable a process runs, from /proc/<pid>/exe.
std::optional<std::filesystem::path> processExecutable(pid_t pid);

// True for a regular executable file owned by root or by the current user.
bool isTrustedExecutable(const std::filesystem::path& path);

}  // namespace mirovan
