/*
 * Finds who listens on a port by joining two views of /proc: the TCP tables give the inodes of
 * matching sockets, and the descriptor links of each process show which one holds such an inode.
 * The other two functions take the result further, from process id to executable path and from
 * path to a check of its type, owner and execute permission. Failed lookups give nullopt or false.
 */
#include "device/android/ListeningProcess.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace mirovan {

namespace {

// Socket inodes of listening sockets on `port` whose local address is loopback or any.
std::set<std::string> listeningInodes(uint16_t port) {
    std::set<std::string> inodes;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream file(table);
        std::string line;
        std::getline(file, line);  // heading
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode))
                continue;
            const size_t colon = local.find(':');
            // The kernel writes states in hexadecimal, and 0A is the listening state.
            if (state != "0A" || colon == std::string::npos)
                continue;
            // The port is hexadecimal as well: 5037 appears as 13AD.
            if (std::stoul(local.substr(colon + 1), nullptr, 16) != port)
                continue;
            const std::string address = local.substr(0, colon);
            const bool loopbackOrAny = address == "0100007F" || address == "00000000" ||
                                       address == "00000000000000000000000000000000" ||
                                       address == "00000000000000000000000001000000" ||
                                       address == "0000000000000000FFFF00000100007F";
            if (loopbackOrAny)
                inodes.insert(inode);
        }
    }
    return inodes;
}

}  // namespace

std::optional<pid_t> processListeningOnLoopback(uint16_t port) {
    const auto inodes = listeningInodes(port);
    if (inodes.empty())
        return std::nullopt;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        // Only directories named entirely in digits are processes.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code fdError;
        // When the directory cannot be opened, fdError is set and the range is empty, so the
        // search moves on to the next process.
        for (const auto& fd : std::filesystem::directory_iterator(entry.path() / "fd", fdError)) {
            std::error_code linkError;
            const std::string target = std::filesystem::read_symlink(fd.path(), linkError).string();
            if (linkError || !target.starts_with("socket:["))
                continue;
            // Drops the 8 characters of "socket:[" and the closing bracket: "socket:[12345]" has
            // 14 characters, and 14 - 9 leaves the 5 of "12345".
            if (inodes.contains(target.substr(8, target.size() - 9)))
                return static_cast<pid_t>(std::stol(name));
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> processExecutable(pid_t pid) {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (error || path.empty())
        return std::nullopt;
    return path;
}

bool isTrustedExecutable(const std::filesystem::path& path) {
    struct stat info {};
    // stat follows symbolic links, so type and owner are those of the file finally reached.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (info.st_uid != 0 && info.st_uid != ::getuid())
        return false;
    return ::access(path.c_str(), X_OK) == 0;
}

}  // namespace mirovan
