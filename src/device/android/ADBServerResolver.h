#pragma once

#include <cstdint>
#include <future>
#include <mutex>
#include <optional>

#include "device/android/ADBClient.h"
#include "model/phone/ADBServerRecords.h"
#include "platform/core/SettingsStore.h"

namespace mirovan {

struct ResolvedServer {
    ADBClient client;
    ADBServerPlan plan;
    bool startedServer = false;  // nothing answered on the standard port at the start
};

// Decides once per run which adb server all adb commands go to: the standard port with
// our adb (starting a server there when none answers), another program's server of a
// different version through its own executable, or a private server of ours. Stops the
// servers it set up itself at quit. Blocking: call off the main thread.
class ADBServerResolver {
public:
    struct Ports {
        uint16_t standard;
        uint16_t privatePort;
    };

    explicit ADBServerResolver(SettingsStore& settings) : ADBServerResolver(settings, Ports{5037, 5039}) {}
    ADBServerResolver(SettingsStore& settings, Ports ports);

    // All concurrent callers share one resolution; success is kept for the run, a failure
    // lets the next call try again. Throws ADBClientError(executableNotFound).
    ADBClient resolve();
    // Kills the private server, or a standard-port server we set up; blocks until done.
    void stopOwnServer();

    std::optional<ResolvedServer> resolved() const;

    static constexpr const char* usbBackendKey = "adb.usbBackend";

private:
    ResolvedServer makePlan();
    ADBClient ensureServer(const std::filesystem::path& executable, uint16_t port);
    ADBClient clientFor(const std::filesystem::path& executable, uint16_t port, ADBUSBBackend backend) const;
    // The reported path of a foreign server, kept only when it is a trusted executable
    // that really is the program listening on the standard port.
    std::optional<std::filesystem::path> verifiedForeignExecutable(const std::optional<std::string>& reported) const;
    static bool isSandboxed();
    static void killStaleServer(pid_t pid, const std::filesystem::path& executable);

    SettingsStore& m_settings;
    Ports m_ports;
    mutable std::mutex m_lock;
    std::optional<std::shared_future<ResolvedServer>> m_resolving;
    std::optional<ResolvedServer> m_resolved;
};

}  // namespace mirovan
