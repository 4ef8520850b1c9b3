#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "device/android/ProcessRunner.h"
#include "model/phone/AndroidDevice.h"
#include "model/phone/ShellCommand.h"

namespace mirovan {

class ADBClientError : public std::runtime_error {
public:
    enum class Kind { executableNotFound, malformedDeviceList };

    explicit ADBClientError(Kind kind);
    Kind kind() const { return m_kind; }
    static std::string description(Kind kind);

private:
    Kind m_kind;
};

// Runs adb commands. Which adb server the commands reach is fixed by
// ANDROID_ADB_SERVER_PORT in `environment`; with it, the one-shot commands go straight to
// that server's socket, and adb's own client runs only what the socket could not do
// (starting the server, installing, commands that keep running). The operations block:
// call them off the main thread. Shell words are joined into one phone command line, so
// callers quote outside values with shellQuoted().
struct ADBClient {
    std::filesystem::path executable;
    Environment environment;  // the complete environment of every adb child
    ProcessRunner runner;

    void startServer() const;
    std::vector<AndroidDevice> devices() const;
    // Standard output, or nothing on any failure.
    std::optional<std::string> shell(const ShellCommand& words, const std::string& serial) const;
    void runShell(const ShellCommand& words, const std::string& serial) const;
    // Standard output followed by standard error.
    std::string install(const std::filesystem::path& package, const std::string& serial) const;
    void push(const std::filesystem::path& local, const std::string& phonePath, const std::string& serial) const;
    // Forwards a free local port to an abstract socket on the phone; returns the port.
    uint16_t forward(const std::string& socketName, const std::string& serial) const;
    void removeForward(uint16_t port, const std::string& serial) const;
    void removeScrcpyForwards(const std::string& serial) const;
    // Long-running commands, handed out started. Their handlers are set before the child
    // starts, so they see its very first output (a backlog, a device list, a refusal).
    std::shared_ptr<RunningProcess> streamingShell(const ShellCommand& words, const std::string& serial,
                                                   RunningProcess::Handlers handlers) const;
    std::shared_ptr<RunningProcess> startScrcpyServer(const std::string& serial,
                                                      const std::vector<std::string>& serverArguments,
                                                      RunningProcess::Handlers handlers) const;

    static std::optional<AndroidDevice> parseDeviceLine(std::string_view line);
    // The devices of "devices -l" output, without the TV check.
    static std::vector<AndroidDevice> parseDeviceList(std::string_view output);
    // The same for its lines without the heading, as the server's socket gives them.
    static std::vector<AndroidDevice> parseDeviceLines(std::string_view lines);
    // ADB_PATH when it names an executable file, else platform-tools/adb under ANDROID_HOME
    // or ANDROID_SDK_ROOT, else "adb" on PATH.
    static std::optional<std::filesystem::path> locateExecutable();

private:
    ProcessOutput runADB(const std::vector<std::string>& arguments) const;
    std::optional<uint16_t> serverPort() const;
};

bool isExecutableFile(const std::filesystem::path& path);

// Remembers which phones are Android TVs, so that each is asked once per run.
class AndroidTVCache {
public:
    static AndroidTVCache& shared();
    // Never fails: a failed check counts as no TV and is asked again next time.
    bool isTV(const std::string& serial, const ADBClient& client);
    // Whether "getprop ro.build.characteristics" output names a TV: some comma-separated
    // piece is exactly "tv".
    static bool namesTV(std::string_view characteristics);

private:
    std::mutex m_lock;  // never held while adb runs
    std::unordered_map<std::string, bool> m_known;
};

}  // namespace mirovan
