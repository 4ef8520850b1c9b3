/*
 * Runs one-shot adb commands by the cheapest route that works and parses what they print. Most
 * methods hand throughServer two versions of a command, one over the server's socket and one as an
 * adb child process, and the second runs when no port is known or the socket version throws.
 * Installing, starting the server and streaming commands use a child process directly. Listing
 * devices also consults AndroidTVCache, which calls back into shell() for phones it has not yet
 * asked.
 */
#include "device/android/ADBClient.h"

#include <cstdlib>
#include <sstream>
#include <utility>
#include <unistd.h>

#include "device/android/ADBServerCommands.h"
#include "device/android/ADBServerSocket.h"
#include "model/phone/ADBServerRecords.h"
#include "model/phone/ShellLine.h"
#include "model/phone/SplitLines.h"
#include "platform/core/TextScanning.h"

namespace mirovan {

namespace {

// The command over the server's socket when the client knows the server's port; else,
// or when the server could not be asked that way, through adb's own client.
template <class OverSocket, class OverProcess>
auto throughServer(std::optional<uint16_t> port, OverSocket overSocket, OverProcess overProcess) {
    // Only ADBServerSocketError leads to the second route; other exceptions reach the caller. Both
    // callables must return exactly the same type, since the return type is deduced from both.
    if (port) {
        try {
            return overSocket(*port);
        } catch (const ADBServerSocketError&) {
        }
    }
    return overProcess();
}

}  // namespace

ADBClientError::ADBClientError(Kind kind) : std::runtime_error(description(kind)), m_kind(kind) {}

std::string ADBClientError::description(Kind kind) {
    switch (kind) {
    case Kind::executableNotFound: return "Mirovan's Android tools are missing. Reinstall Mirovan.";
    case Kind::malformedDeviceList: return "ADB returned an unreadable device list.";
    }
    return {};
}

// The regular file check matters because a directory with search permission also passes X_OK. A
// path that does not exist gives false, not an exception.
bool isExecutableFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

ProcessOutput ADBClient::runADB(const std::vector<std::string>& arguments) const {
    return runner.run(executable, arguments, environment);
}

// Accepts 1 to 65535. A value such as 0 or 70000 counts as no port, which sends every command
// through adb's own client.
std::optional<uint16_t> ADBClient::serverPort() const {
    const auto named = environment.find("ANDROID_ADB_SERVER_PORT");
    if (named == environment.end())
        return std::nullopt;
    const auto port = parseWholeInteger(named->second, 10);
    if (!port || *port <= 0 || *port > 65535)
        return std::nullopt;
    return static_cast<uint16_t>(*port);
}

// The output is dropped. ADBServerResolver::ensureServer relies on the runner's exception to learn
// that the start failed.
void ADBClient::startServer() const {
    runADB({"start-server"});
}

// "emulator-5554 device product:sdk model:Pixel_7 transport_id:1" gives that serial and state,
// product "sdk" and model "Pixel_7"; other keys are ignored. Lines with fewer than two words,
// blank ones included, give nothing.
std::optional<AndroidDevice> ADBClient::parseDeviceLine(std::string_view line) {
    std::vector<std::string> tokens;
    std::istringstream stream{std::string(line)};
    for (std::string token; stream >> token;)
        tokens.push_back(token);
    if (tokens.size() < 2)
        return std::nullopt;
    AndroidDevice device;
    device.serial = tokens[0];
    // A state word the model does not know still yields a device, so the phone stays in the list
    // as unknown.
    device.state = androidDeviceStateFromRaw(tokens[1]).value_or(AndroidDevice::State::unknown);
    for (size_t i = 2; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        // Splits at the first colon only, so a value may hold more of them. Words with no colon,
        // or with nothing before or after it, are skipped.
        const size_t colon = token.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == token.size())
            continue;
        const std::string key = token.substr(0, colon);
        const std::string value = token.substr(colon + 1);
        // A repeated key: the first value counts.
        if (key == "model" && !device.model)
            device.model = value;
        else if (key == "product" && !device.product)
            device.product = value;
    }
    return device;
}

std::vector<AndroidDevice> ADBClient::parseDeviceList(std::string_view output) {
    // The heading is the first line that is not blank, wherever the output starts.
    std::vector<AndroidDevice> devices;
    bool pastHeading = false;
    for (const auto& line : splitLines(output)) {
        // std::exchange returns the old flag: the first line only raises it and is dropped, and
        // the lines after it are parsed.
        if (std::exchange(pastHeading, true))
            if (auto device = parseDeviceLine(line))
                devices.push_back(std::move(*device));
    }
    return devices;
}

std::vector<AndroidDevice> ADBClient::parseDeviceLines(std::string_view lines) {
    std::vector<AndroidDevice> devices;
    for (const auto& line : splitLines(lines))
        if (auto device = parseDeviceLine(line))
            devices.push_back(std::move(*device));
    return devices;
}

std::vector<AndroidDevice> ADBClient::devices() const {
    // Each route has its own parser, because only the child process prints a heading. Using
    // parseDeviceList on the socket's answer would lose the first phone.
    auto devices = throughServer(
        serverPort(), [](uint16_t port) { return parseDeviceLines(adb_server::listDevices(port)); },
        [this] { return parseDeviceList(runADB({"devices", "-l"}).standardOutput); });
    // Phones in other states, such as unauthorized or offline, cannot answer getprop. For the
    // rest, a serial not yet cached costs one shell command, so a first listing takes longer.
    for (auto& device : devices)
        if (device.state == AndroidDevice::State::device)
            device.isTV = AndroidTVCache::shared().isTV(device.serial, *this);
    return devices;
}

// Once the command line has been sent, adb_server::shell reports trouble as an empty result and
// does not throw. That keeps throughServer from running the same command a second time.
std::optional<std::string> ADBClient::shell(const ShellCommand& words, const std::string& serial) const {
    return throughServer(
        serverPort(), [&](uint16_t port) { return adb_server::shell(port, serial, shellLine(words)); },
        [&]() -> std::optional<std::string> {
            // The child process takes the words as separate arguments and adb joins them, while
            // the socket route needs them joined by shellLine first.
            std::vector<std::string> arguments{"-s", serial, "shell"};
            arguments.insert(arguments.end(), words.begin(), words.end());
            try {
                return runADB(arguments).standardOutput;
            } catch (const ProcessRunnerError&) {
                return std::nullopt;
            }
        });
}

void ADBClient::runShell(const ShellCommand& words, const std::string& serial) const {
    (void)shell(words, serial);
}

// "-r" replaces an installed package and keeps its data; "-t" also admits packages marked as
// test-only.
std::string ADBClient::install(const std::filesystem::path& package, const std::string& serial) const {
    const auto output = runADB({"-s", serial, "install", "-r", "-t", package.string()});
    return output.standardOutput + output.standardError;
}

void ADBClient::push(const std::filesystem::path& local, const std::string& phonePath,
                     const std::string& serial) const {
    // If the socket route breaks off partway, the second route sends the whole file again from its
    // start.
    throughServer(
        serverPort(), [&](uint16_t port) { adb_server::push(port, local, phonePath, serial); },
        [&] { runADB({"-s", serial, "push", local.string(), phonePath}); });
}

uint16_t ADBClient::forward(const std::string& socketName, const std::string& serial) const {
    return throughServer(
        serverPort(), [&](uint16_t port) { return adb_server::forward(port, serial, socketName); },
        [&] {
            // Port 0 makes adb choose a free port and print it, so "40123\n" is trimmed and
            // returned as 40123.
            const auto output = runADB({"-s", serial, "forward", "tcp:0", "localabstract:" + socketName});
            const auto port = parseWholeInteger(trimmedWhitespace(output.standardOutput), 10);
            if (!port || *port < 0 || *port > 65535)
                throw ADBClientError(ADBClientError::Kind::malformedDeviceList);
            return static_cast<uint16_t>(*port);
        });
}

void ADBClient::removeForward(uint16_t port, const std::string& serial) const {
    throughServer(
        serverPort(), [&](uint16_t server) { adb_server::removeForward(server, serial, port); },
        [&] {
            // A refusal on the socket leads here, and a failure here is swallowed, so removing a
            // forward that is already gone is no error for the caller.
            try {
                runADB({"-s", serial, "forward", "--remove", "tcp:" + std::to_string(port)});
            } catch (const ProcessRunnerError&) {
            }
        });
}

void ADBClient::removeScrcpyForwards(const std::string& serial) const {
    std::string listing;
    try {
        listing = throughServer(
            serverPort(), [](uint16_t port) { return adb_server::listForwards(port); },
            [&] { return runADB({"-s", serial, "forward", "--list"}).standardOutput; });
    } catch (const ProcessRunnerError&) {
        return;
    }
    // The socket's listing covers every phone, so the serial is needed to pick out this one's
    // ports. When listing fails, the method returns above and removes nothing.
    for (uint16_t port : parseForwardPorts(listing, serial))
        removeForward(port, serial);
}

std::shared_ptr<RunningProcess> ADBClient::streamingShell(const ShellCommand& words, const std::string& serial,
                                                          RunningProcess::Handlers handlers) const {
    // No socket route here: the caller gets a RunningProcess to hold, which needs a real child.
    std::vector<std::string> arguments{"-s", serial, "shell"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    return RunningProcess::started(executable, std::move(arguments), environment, std::move(handlers));
}

std::shared_ptr<RunningProcess> ADBClient::startScrcpyServer(const std::string& serial,
                                                             const std::vector<std::string>& serverArguments,
                                                             RunningProcess::Handlers handlers) const {
    // The phone's shell reads the first word as a variable assignment for app_process, which then
    // loads the class from that jar. The jar must already have been pushed to this path.
    ShellCommand words{"CLASSPATH=/data/local/tmp/scrcpy-server.jar", "app_process", "/",
                       "com.genymobile.scrcpy.Server"};
    words.insert(words.end(), serverArguments.begin(), serverArguments.end());
    return streamingShell(words, serial, std::move(handlers));
}

std::optional<std::filesystem::path> ADBClient::locateExecutable() {
    const auto fromEnvironment = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset.
        if (!value || !*value)
            return std::nullopt;
        return std::string(value);
    };
    // A path that is not an executable file is passed over without an error, and the search goes
    // on with the SDK folders.
    if (auto path = fromEnvironment("ADB_PATH"); path && isExecutableFile(*path))
        return std::filesystem::path(*path);
    for (const char* sdk : {"ANDROID_HOME", "ANDROID_SDK_ROOT"})
        if (auto root = fromEnvironment(sdk)) {
            const auto candidate = std::filesystem::path(*root) / "platform-tools" / "adb";
            if (isExecutableFile(candidate))
                return candidate;
        }
    if (auto path = fromEnvironment("PATH")) {
        std::string_view rest = *path;
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            // With "/usr/bin:.:/opt/tools" this tries /usr/bin/adb, skips "." and tries
            // /opt/tools/adb. At the last entry colon is npos, so substr takes all that is left
            // and rest becomes empty, which ends the loop.
            const std::string_view directory = rest.substr(0, colon);
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
            // An empty or relative entry would make the working directory decide.
            if (directory.empty() || directory.front() != '/')
                continue;
            const auto candidate = std::filesystem::path(directory) / "adb";
            if (isExecutableFile(candidate))
                return candidate;
        }
    }
    return std::nullopt;
}

AndroidTVCache& AndroidTVCache::shared() {
    static AndroidTVCache cache;
    return cache;
}

// The lock is released while the phone is asked, so two threads may both ask about a new serial;
// the later answer then overwrites the earlier one.
bool AndroidTVCache::isTV(const std::string& serial, const ADBClient& client) {
    {
        std::lock_guard lock(m_lock);
        if (auto it = m_known.find(serial); it != m_known.end())
            return it->second;
    }
    const auto characteristics = client.shell({"getprop", "ro.build.characteristics"}, serial);
    if (!characteristics)
        return false;
    const bool tv = namesTV(*characteristics);
    std::lock_guard lock(m_lock);
    m_known[serial] = tv;
    return tv;
}

// "nosdcard,tv\n" is true: the second piece is "tv" once its newline is trimmed. "tvbox" is false,
// since whole pieces are compared.
bool AndroidTVCache::namesTV(std::string_view characteristics) {
    for (;;) {
        const size_t comma = characteristics.find(',');
        if (trimmedWhitespace(characteristics.substr(0, comma)) == "tv")
            return true;
        if (comma == std::string_view::npos)
            return false;
        characteristics.remove_prefix(comma + 1);
    }
}

}  // namespace mirovan
