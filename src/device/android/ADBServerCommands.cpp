#include "device/android/ADBServerCommands.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include <fmt/format.h>

#include "device/android/ADBServerSocket.h"
#include "model/phone/TextDecoding.h"
#include "platform/core/Log.h"
#include "platform/core/TextScanning.h"

namespace mirovan::adb_server {

namespace {

const LogCategory kADBServerCommandsLog("ADBClient");

// adb's limit on one piece of a pushed file.
constexpr size_t kSyncDataMax = 64 * 1024;

// Shell protocol v2 packets: an id byte, then the length of what follows.
constexpr uint8_t kShellStdout = 1;
constexpr uint8_t kShellExit = 3;
// More output than any command the program runs writes (a layout dump is a few megabytes).
constexpr size_t kLongestShellOutput = size_t{64} << 20;

uint32_t readLE32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

std::string syncRequest(std::string_view id, uint32_t value) {
    std::string request(id);
    for (int shift = 0; shift < 32; shift += 8)
        request.push_back(static_cast<char>((value >> shift) & 0xFF));
    return request;
}

bool speaksShellV2(uint16_t port, const std::string& serial) {
    ADBServerSocket server(port);
    server.request("host-serial:" + serial + ":features");
    const std::string features = server.readLengthPrefixed();
    std::string_view rest = features;
    for (;;) {
        const size_t comma = rest.find(',');
        if (rest.substr(0, comma) == "shell_v2")
            return true;
        if (comma == std::string_view::npos)
            return false;
        rest.remove_prefix(comma + 1);
    }
}

// A packet's length is the phone's claim: its data is read as it arrives, a piece at a
// time, and a command's output stops counting at kLongestShellOutput.
std::optional<std::string> readShellV2(ADBServerSocket& server) {
    std::string output;
    std::optional<char> exitStatus;
    char piece[16384];
    for (;;) {
        unsigned char header[5];
        server.readExactly(header, sizeof header);
        for (uint32_t left = readLE32(header + 1); left > 0;) {
            const uint32_t count = std::min<uint32_t>(left, sizeof piece);
            server.readExactly(piece, count);
            left -= count;
            if (header[0] == kShellStdout) {
                if (count > kLongestShellOutput - output.size())
                    throw ADBServerSocketError(
                        fmt::format("The phone's command wrote more than {} bytes, which is more than can be kept.",
                                    kLongestShellOutput));
                output.append(piece, count);
            } else if (header[0] == kShellExit && !exitStatus) {
                exitStatus = piece[0];
            }
        }
        if (header[0] == kShellExit)
            return exitStatus == 0 ? std::optional(repairedUTF8(output)) : std::nullopt;
    }
}

}  // namespace

std::string listDevices(uint16_t port) {
    ADBServerSocket server(port);
    server.request("host:devices-l");
    return repairedUTF8(server.readLengthPrefixed());
}

std::optional<std::string> shell(uint16_t port, const std::string& serial, const std::string& commandLine) {
    // As adb's own client: shell protocol v2 where the phone has it, which tells how the
    // command ended; without a terminal, so the output comes as the command wrote it.
    const bool v2 = speaksShellV2(port, serial);
    ADBServerSocket server(port);
    server.request("host:transport:" + serial);
    server.request((v2 ? "shell,v2,raw:" : "shell:") + commandLine);
    try {
        return v2 ? readShellV2(server) : std::optional(repairedUTF8(server.readToEnd(kLongestShellOutput)));
    } catch (const ADBServerSocketError& error) {
        // The command ran (or began to): running it again would not be right.
        // Not the command line itself: it may carry what the user typed.
        kADBServerCommandsLog.warning("a command on {} gave no answer: {}", serial, error.what());
        return std::nullopt;
    }
}

void push(uint16_t port, const std::filesystem::path& local, const std::string& phonePath, const std::string& serial) {
    struct stat status {};
    std::ifstream file(local, std::ios::binary);
    if (!file || ::stat(local.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        throw ADBServerSocketError("The file to push cannot be read.");
    ADBServerSocket server(port);
    server.request("host:transport:" + serial);
    server.request("sync:");
    const std::string target = phonePath + "," + std::to_string(status.st_mode);
    server.write(syncRequest("SEND", static_cast<uint32_t>(target.size())) + target);
    std::string piece(kSyncDataMax, '\0');
    while (file) {
        file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const auto count = static_cast<size_t>(file.gcount());
        if (count > 0)
            server.write(syncRequest("DATA", static_cast<uint32_t>(count)) + piece.substr(0, count));
    }
    if (!file.eof())
        throw ADBServerSocketError("The file to push cannot be read.");
    server.write(syncRequest("DONE", static_cast<uint32_t>(status.st_mtime)));
    unsigned char reply[8];
    server.readExactly(reply, sizeof reply);
    if (std::string_view(reinterpret_cast<const char*>(reply), 4) != "OKAY")
        throw ADBServerSocketError("The phone refused the pushed file.");
    server.write(syncRequest("QUIT", 0));
}

uint16_t forward(uint16_t port, const std::string& serial, const std::string& socketName) {
    ADBServerSocket server(port);
    server.request("host-serial:" + serial + ":forward:tcp:0;localabstract:" + socketName);
    server.readOkay();
    const auto local = parseWholeInteger(server.readLengthPrefixed(), 10);
    if (!local || *local <= 0 || *local > 65535)
        throw ADBServerSocketError("The adb server named no forwarded port.");
    return static_cast<uint16_t>(*local);
}

void removeForward(uint16_t port, const std::string& serial, uint16_t localPort) {
    ADBServerSocket server(port);
    server.request("host-serial:" + serial + ":killforward:tcp:" + std::to_string(localPort));
    server.readOkay();
}

std::string listForwards(uint16_t port) {
    ADBServerSocket server(port);
    server.request("host:list-forward");
    return repairedUTF8(server.readLengthPrefixed());
}

}  // namespace mirovan::adb_server
