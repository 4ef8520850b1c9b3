/*
 * Gates access to the Simulator frameworks behind a version check, then turns their loosely typed
 * device objects into records. Both devices() and device() go through deviceObjects(), which loads
 * the device set on first use and reuses it afterwards. Objects with missing or mistyped
 * properties are passed over instead of failing the whole list.
 */
#include "device/apple/CoreSimulatorBridge.h"

#include "device/android/ProcessRunner.h"
#include "device/apple/PropertyList.h"
#include "device/apple/SimulatorError.h"
#include "model/look/NaturalOrder.h"
#include "platform/core/RegularFile.h"
#include "platform/core/TextScanning.h"
#include "platform/core/Uuid.h"

namespace mirovan {

namespace {

// Gives nothing both when the property is absent and when it is not a string.
std::optional<std::string> textProperty(const SimulatorDeviceObject& object, std::string_view key) {
    const auto value = object.property(key);
    if (!value || !value->asString())
        return std::nullopt;
    return *value->asString();
}

// Parsing and rewriting the identifier gives one spelling for each UUID. makeDevice() and device()
// both use it, so a udid taken from a listed record matches exactly here.
std::optional<std::string> udidOf(const SimulatorDeviceObject& object) {
    const auto text = textProperty(object, "UDID");
    const auto uuid = text ? Uuid::parse(*text) : std::nullopt;
    return uuid ? std::optional<std::string>(uuid->text()) : std::nullopt;
}

// A missing state compares unequal to the text, so such a device counts as not booted.
bool isBooted(const SimulatorDeviceObject& object) { return textProperty(object, "stateString") == "Booted"; }

}  // namespace

CoreSimulatorBridge::CoreSimulatorBridge(Executor& workers, SimulatorFrameworks& frameworks, Places places)
    : m_workers(workers), m_frameworks(frameworks), m_places(std::move(places)) {}

bool CoreSimulatorBridge::isSupportedVersion(std::string_view version) {
    // Compared by number, 1155.10 is newer than 1155.4, while plain text order would put it first
    // and reject it.
    return !version.empty() && !naturalLess(version, oldestSupportedVersion);
}

bool CoreSimulatorBridge::isCoreSimulatorSupported() const {
    // Limits the read to 1 MiB.
    constexpr uint64_t kLargestInfo = 1 << 20;
    std::optional<std::string> bytes;
    try {
        bytes = readRegularFile(userChosenFile(m_places.coreSimulatorInfo), kLargestInfo);
    } catch (const std::exception&) {
        return false;  // missing or unreadable: no usable CoreSimulator
    }
    const auto info = bytes ? readPropertyList(*bytes) : std::nullopt;
    const JSONValue* version = info ? (*info)["CFBundleVersion"] : nullptr;
    return version && version->asString() && isSupportedVersion(*version->asString());
}

Task<std::filesystem::path> CoreSimulatorBridge::developerDirectory() {
    const std::filesystem::path tool = m_places.xcodeSelect;
    // Runs on a worker thread, so it captures a copy of the path and touches no member of the
    // bridge.
    auto ask = [tool]() -> std::optional<std::filesystem::path> {
        try {
            // The tool ends its answer with a newline, which has to go before the suffix test
            // below can match.
            const std::string answer(trimmedWhitespace(ProcessRunner().run(tool, {"-p"}, std::nullopt).standardOutput));
            std::error_code error;
            // A selected folder such as /Library/Developer/CommandLineTools lacks this suffix and
            // so leads to the fallback, as does a path that no longer exists.
            if (answer.ends_with("/Contents/Developer") && std::filesystem::exists(answer, error))
                return std::filesystem::path(answer);
        } catch (const ProcessRunnerError&) {
        }
        return std::nullopt;
    };
    // Waiting for the tool on a worker keeps the main thread free.
    const auto answer = co_await runBlocking(m_workers, ask);
    co_return answer.value_or(m_places.fallbackDeveloperDirectory);
}

Task<std::shared_ptr<SimulatorDeviceSet>> CoreSimulatorBridge::loadDeviceSet() {
    // Checked before the developer folder is looked up, so an unsupported installation starts no
    // tool and loads no framework.
    if (!isCoreSimulatorSupported())
        co_return nullptr;
    const std::filesystem::path developer = co_await developerDirectory();
    co_return m_frameworks.loadDeviceSet(developer);
}

Task<std::optional<std::vector<std::shared_ptr<SimulatorDeviceObject>>>> CoreSimulatorBridge::deviceObjects() {
    if (!m_deviceSet)
        m_deviceSet = co_await loadDeviceSet();
    // No value means there is no device set, which differs from a set with no devices: devices()
    // shows both as an empty list, but device() throws xcodeMissing for the first and notBooted
    // for the second.
    if (!m_deviceSet)
        co_return std::nullopt;
    co_return m_deviceSet->devices();
}

std::optional<SimulatorDevice> CoreSimulatorBridge::makeDevice(const SimulatorDeviceObject& object) {
    SimulatorDevice device;
    const auto udid = udidOf(object);
    const auto name = textProperty(object, "name");
    const auto type = textProperty(object, "deviceTypeIdentifier");
    // The type test leaves out simulators of other device families. The runtime object must exist
    // too, though its value is not used.
    if (!udid || !name || !type || type->find("SimDeviceType.iPhone") == std::string::npos ||
        !object.property("runtime"))
        return std::nullopt;
    // Unlike the properties above, a missing runtime identifier does not drop the device; it is
    // passed on as empty text.
    const std::string runtime = textProperty(object, "runtimeIdentifier").value_or("");
    return SimulatorDevice{*udid, *name, SimulatorDevice::displayRuntime(runtime),
                           SimulatorDevice::parseRuntimeVersion(runtime), isBooted(object)};
}

Task<std::vector<SimulatorDevice>> CoreSimulatorBridge::devices() {
    const auto objects = co_await deviceObjects();
    if (!objects)
        co_return std::vector<SimulatorDevice>{};
    std::vector<SimulatorDevice> devices;
    for (const auto& object : *objects)
        if (object)
            if (auto device = makeDevice(*object))
                devices.push_back(std::move(*device));
    co_return SimulatorDevice::filterToNewestRuntime(std::move(devices));
}

// Takes `udid` by value because the coroutine may resume after the caller's string is gone.
Task<std::shared_ptr<SimulatorDeviceObject>> CoreSimulatorBridge::device(std::string udid) {
    const auto objects = co_await deviceObjects();
    if (!objects)
        throw SimulatorError(SimulatorError::Kind::xcodeMissing);
    for (const auto& object : *objects) {
        if (!object || udidOf(*object) != udid)
            continue;
        // The matching device has been found, so there is no point in looking further; leaving the
        // loop reaches the same notBooted error as finding no match.
        if (!isBooted(*object))
            break;
        co_return object;
    }
    throw SimulatorError(SimulatorError::Kind::notBooted);
}

}  // namespace mirovan
