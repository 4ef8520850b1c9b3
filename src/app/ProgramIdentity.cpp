/*
 * Decides whether another process is a copy of this program by comparing its owner and executable
 * path with our own. A socket peer is first turned into a pid and uid, then goes through the same
 * check as a bare pid. A lookup that fails gives nothing, and nothing counts as "not a copy".
 */
#include "app/ProgramIdentity.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

namespace mirovan {

std::optional<PeerCredentials> peerCredentials(int socketDescriptor) {
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials || credentials.pid <= 0)
        return std::nullopt;
    return PeerCredentials{credentials.pid, credentials.uid};
}

std::optional<std::string> executableOf(pid_t pid) {
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    std::string target(4096, '\0');
    const ssize_t length = readlink(link.c_str(), target.data(), target.size());
    // readlink() does not report a cut-off path, so a result that fills all 4096 bytes is refused
    // as possibly incomplete.
    if (length <= 0 || static_cast<size_t>(length) >= target.size())
        return std::nullopt;
    target.resize(static_cast<size_t>(length));
    constexpr std::string_view deleted = " (deleted)";
    // "/opt/app (deleted)" becomes "/opt/app", so a copy started before a reinstall still matches
    // one started after it.
    if (target.size() > deleted.size() && target.ends_with(deleted))
        target.resize(target.size() - deleted.size());
    return target;
}

namespace {

std::optional<uid_t> ownerOf(pid_t pid) {
    struct stat status {};
    const std::string path = "/proc/" + std::to_string(pid);
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return status.st_uid;
}

}  // namespace

bool isCopyOfThisProgram(pid_t pid) {
    if (pid <= 0)
        return false;
    const auto owner = ownerOf(pid);
    if (!owner || *owner != geteuid())
        return false;
    const auto theirs = executableOf(pid);
    const auto ours = executableOf(getpid());
    return theirs && ours && *theirs == *ours;
}

bool isCopyOfThisProgram(const PeerCredentials& peer) {
    return peer.uid == geteuid() && isCopyOfThisProgram(peer.pid);
}

}  // namespace mirovan
