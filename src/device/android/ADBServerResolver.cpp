/*
 * Decides which adb server the program uses and builds the ADBClient that reaches it. resolve()
 * lets one caller make the plan while the others wait for the same result, then keeps it for later
 * calls. makePlan compares the local adb's version with that of a server already on the standard
 * port, and chooses between sharing that server, using its own executable, or moving to the
 * private port. stopOwnServer later reads the kept plan to see whether the server is this
 * program's to stop.
 */
#include "device/android/ADBServerResolver.h"

#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include "device/android/ADBHostSocketClient.h"
#include "device/android/ListeningProcess.h"
#include "platform/core/Log.h"

extern char** environ;

namespace mirovan {

namespace {

const LogCategory kADBServerResolverLog("ADBServerResolver");

// Splits at the first '=', so "A=b=c" gives A the value "b=c". Entries without one are skipped,
// and of repeated names the first is kept.
Environment processEnvironment() {
    Environment environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        const size_t equals = text.find('=');
        if (equals != std::string_view::npos)
            environment.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
    }
    return environment;
}

// Resolves symbolic links so that two names of one file compare equal. A path that cannot be
// resolved is compared as it stands.
std::filesystem::path resolvedPath(const std::filesystem::path& path) {
    std::error_code error;
    auto resolved = std::filesystem::canonical(path, error);
    return error ? path : resolved;
}

// Host queries block up to a second per socket call; they run on a thread of their own.
template <class Query>
auto onOwnThread(Query query) {
    // get() still makes the caller wait, and rethrows whatever the query threw.
    return std::async(std::launch::async, query).get();
}

}  // namespace

ADBServerResolver::ADBServerResolver(SettingsStore& settings, Ports ports) : m_settings(settings), m_ports(ports) {}

ADBClient ADBServerResolver::resolve() {
    std::shared_future<ResolvedServer> resolution;
    std::optional<std::promise<ResolvedServer>> mine;
    {
        std::lock_guard lock(m_lock);
        // Whoever finds no future creates it and does the work; later callers share it. On success
        // it stays set, so the plan is made once.
        if (!m_resolving) {
            mine.emplace();
            m_resolving = mine->get_future().share();
        }
        resolution = *m_resolving;
    }
    if (mine) {
        try {
            // Runs without the lock, so resolved() can be called while adb and the server are
            // being asked.
            mine->set_value(makePlan());
        } catch (...) {
            mine->set_exception(std::current_exception());
        }
    }
    try {
        ResolvedServer result = resolution.get();
        std::lock_guard lock(m_lock);
        m_resolved = result;
        return result.client;
    } catch (...) {
        // Dropping the failed future lets a later call plan again, while those waiting on it get
        // the same exception.
        std::lock_guard lock(m_lock);
        m_resolving.reset();
        throw;
    }
}

std::optional<ResolvedServer> ADBServerResolver::resolved() const {
    std::lock_guard lock(m_lock);
    return m_resolved;
}

ADBClient ADBServerResolver::clientFor(const std::filesystem::path& executable, uint16_t port,
                                       ADBUSBBackend backend) const {
    ADBClient client;
    client.executable = executable;
    client.environment = processEnvironment();
    // This variable also makes ADBClient::serverPort() return a value, which turns on the socket
    // route for the client's commands.
    client.environment["ANDROID_ADB_SERVER_PORT"] = std::to_string(port);
    client.environment["ADB_LIBUSB"] = backend == ADBUSBBackend::libusb ? "1" : "0";
    return client;
}

bool ADBServerResolver::isSandboxed() {
    return std::getenv("APP_SANDBOX_CONTAINER_ID") != nullptr;
}

std::optional<std::filesystem::path> ADBServerResolver::verifiedForeignExecutable(
    const std::optional<std::string>& reported) const {
    if (!reported || !isExecutableFile(*reported))
        return std::nullopt;
    // Anyone can listen on a loopback port and report any path; run it only when it is
    // the program that really listens there and a file of root or of this user.
    const auto pid = processListeningOnLoopback(m_ports.standard);
    // No listener found, or a listener whose program cannot be read, leaves this empty, and the
    // reported path is then refused.
    const auto running = pid ? processExecutable(*pid) : std::nullopt;
    if (!running || resolvedPath(*running) != resolvedPath(*reported) || !isTrustedExecutable(resolvedPath(*reported))) {
        kADBServerResolverLog.info("Not using the adb server on port {}: its executable could not be verified",
                                   m_ports.standard);
        return std::nullopt;
    }
    return std::filesystem::path(*reported);
}

ResolvedServer ADBServerResolver::makePlan() {
    const auto executable = ADBClient::locateExecutable();
    if (!executable)
        throw ADBClientError(ADBClientError::Kind::executableNotFound);

    std::optional<int64_t> localVersion;
    // If the version cannot be read, localVersion stays empty and a server that answers is treated
    // as a different version.
    try {
        localVersion = parseADBVersion(ProcessRunner().run(*executable, {"version"}, std::nullopt).standardOutput);
    } catch (const ProcessRunnerError&) {
    }

    const uint16_t standard = m_ports.standard;
    const auto serverVersion = onOwnThread([standard] { return queryServerVersion(standard); });
    uint16_t port = standard;
    // With local version 41: no server or a server of 41 means the standard port with the local
    // adb. A server of 39 is shared through its own executable if that is verified and there is no
    // sandbox; otherwise the local adb uses the private port.
    if (serverVersion && !(localVersion && *localVersion == *serverVersion)) {
        const auto status = onOwnThread([standard] { return queryServerStatus(standard); });
        const auto foreign = verifiedForeignExecutable(status ? status->executablePath : std::nullopt);
        if (isSandboxed() || !foreign) {
            port = m_ports.privatePort;
        } else {
            return {clientFor(*foreign, standard, ADBUSBBackend::native),
                    ADBServerPlan::foreign(foreign->string(), standard), false};
        }
    }
    // The last value records that nothing answered on the standard port before. It is false for
    // the private port, which stopOwnServer recognizes by its number.
    return {ensureServer(*executable, port), ADBServerPlan::bundled(port), !serverVersion.has_value()};
}

ADBClient ADBServerResolver::ensureServer(const std::filesystem::path& executable, uint16_t port) {
    const auto stored = m_settings.contains(usbBackendKey)
                            ? std::optional<std::string>(m_settings.stringValue(usbBackendKey))
                            : std::nullopt;
    const auto order = adbUSBBackendTryOrder(stored);
    // A server that already answers is used as it is; the first backend in the order then only
    // fills in the client's environment. The order must not be empty.
    if (onOwnThread([port] { return queryServerVersion(port); }))
        return clientFor(executable, port, order.front());

    for (ADBUSBBackend backend : order) {
        ADBClient client = clientFor(executable, port, backend);
        try {
            client.startServer();
            // The backend that worked is stored, and the next run passes it to
            // adbUSBBackendTryOrder.
            m_settings.setString(usbBackendKey, std::string(rawText(backend)));
            return client;
        } catch (const ProcessRunnerError& error) {
            if (error.kind() == ProcessRunnerError::Kind::failed) {
                const auto& output = error.output();
                if (auto pid = parseServerPID(output.standardOutput + output.standardError))
                    killStaleServer(*pid, executable);
            }
            // Clears away what the failed start may have left before the next backend is tried; a
            // failure here changes nothing.
            try {
                client.runner.runBlocking(executable, {"kill-server"}, client.environment);
            } catch (const ProcessRunnerError&) {
            }
        }
    }
    // When no backend started, the caller still gets a client, not an exception, and the trouble
    // shows in the commands run with it.
    return clientFor(executable, port, order.front());
}

// The pid comes from printed text and may by now belong to another program, so it is killed only
// while it runs this very executable.
void ADBServerResolver::killStaleServer(pid_t pid, const std::filesystem::path& executable) {
    const auto running = processExecutable(pid);
    if (running && resolvedPath(*running) == resolvedPath(executable))
        ::kill(pid, SIGKILL);
}

void ADBServerResolver::stopOwnServer() {
    const auto server = resolved();
    if (!server)
        return;
    const auto* bundled = std::get_if<ADBServerPlan::Bundled>(&server->plan.value);
    // A server is stopped if it is on the private port or was absent before this run. One found
    // already running on the standard port is left for its other users, as is a foreign one.
    if (!bundled || !(bundled->port == m_ports.privatePort || server->startedServer))
        return;
    try {
        server->client.runner.runBlocking(server->client.executable, {"kill-server"}, server->client.environment);
    } catch (const ProcessRunnerError&) {
    }
}

}  // namespace mirovan
