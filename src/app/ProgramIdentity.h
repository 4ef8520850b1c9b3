#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace mirovan {

// Who is on the other end of a local socket, as the kernel reports it.
struct PeerCredentials {
    pid_t pid = 0;
    uid_t uid = 0;
};

// The kernel's word on the process at the other end of a connected Unix socket.
std::optional<PeerCredentials> peerCredentials(int socketDescriptor);

// The path of the program a process runs (from /proc/<pid>/exe), without the
// " (deleted)" mark a rebuilt or reinstalled binary leaves behind. Nothing when the
// process is gone or not ours to inspect.
std::optional<std::string> executableOf(pid_t pid);

// True when `pid` is a live process of this user running the same program file as this
// process. Another copy must pass this before we hand it anything or ask it to quit.
bool isCopyOfThisProgram(pid_t pid);

// The same check for a socket peer: same user, same program.
bool isCopyOfThisProgram(const PeerCredentials& peer);

}  // namespace mirovan
