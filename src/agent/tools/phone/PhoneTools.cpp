/*
 * Registers the phone tools' handlers and carries out the status, connection, screenshot and
 * element listing tools. Each handler is a member of one shared PhoneTools object, which reads the
 * phone through the host and keeps the rehearsed take on the tools object. Connecting refreshes
 * the device lists, matches the asked name against them, starts the connection and polls until the
 * phone streams, then answers with the status text. Work that waits does so by suspending on the
 * main executor, so other main thread work can run and host state can change between two awaits.
 */
#include "agent/tools/phone/PhoneTools.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>

#include "agent/server/ToolArguments.h"
#include "agent/tools/phone/PhoneStatusText.h"
#include "model/text/UnicodeText.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Numeric.h"
#include "platform/core/Sleep.h"
#include "platform/core/TextScanning.h"

namespace mirovan {
namespace {

constexpr Seconds kConnectLimit{30};
constexpr Seconds kPollInterval{0.1};
constexpr int kLongestImageSide = 1280;

// Both the list shown to the agent and the name matching use this form, so a listed name can be
// passed back as it is. A model "Pixel_8" is shown as "Pixel 8"; a device without a model goes by
// its serial.
std::string androidDisplayName(const AndroidDevice& device) {
    if (!device.model)
        return device.serial;
    std::string name = *device.model;
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

// How a simulator is listed: started on demand when shut down, else by its system.
std::string simulatorDetail(const SimulatorDevice& simulator) {
    if (!simulator.isBooted)
        return "Click to start";
    return simulator.runtime.empty() ? "Simulator" : simulator.runtime + " Simulator";
}

// Devices in another state are neither listed nor matched, so naming one ends in the "No phone
// called" answer.
std::vector<AndroidDevice> readyAndroidPhones(const std::vector<AndroidDevice>& devices) {
    std::vector<AndroidDevice> ready;
    std::copy_if(devices.begin(), devices.end(), std::back_inserter(ready),
                 [](const AndroidDevice& d) { return d.state == AndroidDevice::State::device; });
    return ready;
}

}  // namespace

PhoneTools::PhoneTools(MirovanMCPTools& tools, PhoneToolsHost& host, MainExecutor& main)
    : m_tools(tools), m_host(host), m_main(main) {}

void PhoneTools::install(MirovanMCPTools& tools, PhoneToolsHost& host, MainExecutor& main) {
    // Every handler holds a copy of this pointer, so the object lives as long as a handler is
    // installed. It stores plain references to the host, the tools and the executor, which it does
    // not keep alive.
    const auto phone = std::make_shared<PhoneTools>(tools, host, main);
    using Member = Task<MCPToolResult> (PhoneTools::*)(JSONValue);
    // The names must match those the tools object knows its tools by. A new tool needs a row here
    // and a member of the same signature.
    const std::pair<std::string_view, Member> handlers[] = {
        {"status", &PhoneTools::status},
        {"connect_phone", &PhoneTools::connectPhone},
        {"screenshot", &PhoneTools::screenshot},
        {"ui_elements", &PhoneTools::uiElements},
        {"tap", &PhoneTools::tap},
        {"tap_text", &PhoneTools::tapText},
        {"swipe", &PhoneTools::swipe},
        {"type_text", &PhoneTools::typeText},
        {"press", &PhoneTools::press},
        {"wait", &PhoneTools::wait},
        {"wait_for", &PhoneTools::waitFor},
        {"open_app", &PhoneTools::openApp},
        {"restart_app", &PhoneTools::restartApp},
        {"app_language", &PhoneTools::appLanguage},
        {"start_recording", &PhoneTools::startRecording},
        {"stop_recording", &PhoneTools::stopRecording},
        {"start_rehearsal", &PhoneTools::startRehearsal},
        {"end_rehearsal", &PhoneTools::endRehearsal},
        {"mark", &PhoneTools::mark},
        {"replay_take", &PhoneTools::replayTake},
    };
    for (const auto& [name, member] : handlers)
        tools.setHandler(
            name, [phone, member = member](JSONValue arguments) { return ((*phone).*member)(std::move(arguments)); });
}

std::optional<Point> PhoneTools::screenPoint(const JSONValue& arguments, std::string_view xKey,
                                             std::string_view yKey) const {
    const auto x = numberArgument(arguments, xKey);
    const auto y = numberArgument(arguments, yKey);
    const Size size = m_host.videoSize();
    // The video size has to be positive before a point can be checked against it; without one
    // there is no valid point, whatever the arguments are.
    if (!x || !y || size.width <= 0 || size.height <= 0)
        return std::nullopt;
    // Both edges are included: on a screen 1080 wide, x may be 0 or 1080, while 1081 is refused
    // rather than clamped.
    if (*x < 0 || *x > size.width || *y < 0 || *y > size.height)
        return std::nullopt;
    return Point{*x, *y};
}

void PhoneTools::recordStep(const TakeStep& step) {
    // Steps are kept only between start_rehearsal and end_rehearsal, so callers can report each
    // step without checking the mode themselves.
    if (m_tools.isRehearsing)
        m_tools.takeSteps.push_back(step);
}

Task<void> PhoneTools::pause(Seconds duration) { co_await sleepFor(m_main, duration); }

Task<bool> PhoneTools::pollUntil(std::function<bool()> reached, Seconds limit) {
    const SteadyTime deadline = m_main.now() + std::chrono::duration_cast<SteadyTime::duration>(limit);
    while (m_main.now() < deadline) {
        if (reached())
            co_return true;
        co_await sleepFor(m_main, kPollInterval);
    }
    // One last look after the deadline catches a state reached during the final sleep, and gives a
    // zero limit one check.
    co_return reached();
}

Task<MCPToolResult> PhoneTools::status(JSONValue) {
    // Nothing is awaited while the reading is filled, so no other main thread work can run between
    // two of its fields.
    PhoneStatusReading reading;
    reading.connection = m_host.connectionState();
    reading.deviceModel = m_host.deviceModel();
    reading.videoSize = m_host.videoSize();
    reading.capabilities = m_host.inputCapabilities();
    reading.stageVisible = m_host.isStageVisible();
    reading.screenLocked = m_host.isScreenLocked();
    reading.recorder = m_host.recorderStatus();
    // A warning belongs to a recording in progress, so it is not asked for while the recorder is
    // idle.
    if (reading.recorder.kind != RecorderStatus::Kind::idle)
        reading.recorderWarning = m_host.recorderWarning();
    reading.isRehearsing = m_tools.isRehearsing;
    reading.takeStepCount = m_tools.takeSteps.size();
    reading.exporter = m_host.exporterStatus();
    if (const auto last = m_host.lastRecording())
        reading.lastProjectPath = last->path;
    co_return MCPToolResult::text(phoneStatusText(reading));
}

Task<MCPToolResult> PhoneTools::connectPhone(JSONValue arguments) {
    // Has to come before the lists are read, or a phone plugged in since the last refresh could be
    // missed.
    co_await m_host.refreshDevices();
    const std::vector<AndroidDevice> android = readyAndroidPhones(m_host.androidDevices());
    const std::vector<SimulatorDevice> simulators = m_host.simulators();
    const bool mirroring = m_host.isMirroringRunning();
    const std::optional<std::string> cabled = m_host.cabledIPhoneName();
    // Missing and blank arguments both end up empty and ask for the list. " Pixel 8 " becomes
    // "pixel 8", and the names it is compared with are lowered the same way.
    const std::string query = lowerCased(trimmedBlanks(stringArgument(arguments, "phone").value_or("")));
    if (query.empty()) {
        std::vector<std::string> lines;
        for (const auto& device : android)
            lines.push_back("- " + androidDisplayName(device) + " (Android, can be driven)");
        for (const auto& simulator : simulators)
            lines.push_back("- " + simulator.name + " (" + simulatorDetail(simulator) + ", can be driven)");
        if (mirroring)
            lines.push_back("- iPhone Mirroring (your iPhone through the Mirroring app, can be driven)");
        if (cabled)
            lines.push_back("- " + *cabled + " (iPhone by cable, view only)");
        if (lines.empty())
            co_return MCPToolResult::text("No phones found. Ask the user to plug in a phone or boot a simulator.");
        co_return MCPToolResult::text(fmt::format("Phones you can connect, pass one as phone:\n{}",
                                                  fmt::join(lines, "\n")));
    }
    // With two phones of the same model the first in the list wins; the serial still picks out the
    // other one.
    const auto chosen = std::find_if(android.begin(), android.end(), [&](const AndroidDevice& device) {
        return lowerCased(androidDisplayName(device)) == query || lowerCased(device.serial) == query;
    });
    const auto simulator = std::find_if(simulators.begin(), simulators.end(), [&](const SimulatorDevice& device) {
        return lowerCased(device.name) == query || lowerCased(device.id) == query;
    });
    // When a name fits several kinds, the order decides: Android, simulator, the mirroring app,
    // then the cabled iPhone. A cabled phone with the same name as a simulator is not reached.
    if (chosen != android.end()) {
        m_host.connectAndroid(*chosen);
    } else if (simulator != simulators.end()) {
        m_host.connectSimulator(*simulator);
    } else if (query == "iphone mirroring") {
        if (!mirroring)
            co_return MCPToolResult::error(
                "iPhone Mirroring is not open. Ask the user to open it and unlock the iPhone.");
        m_host.connectMirroring();
    } else if (cabled && lowerCased(*cabled) == query) {
        m_host.connectIPhone();
    } else {
        co_return MCPToolResult::error("No phone called " + query +
                                       ". Call connect_phone without phone to list them.");
    }
    const auto streaming = [this] { return m_host.connectionState().isStreaming(); };
    // Success is reported as the full status, so the agent learns at once what the new phone can
    // do.
    if (co_await pollUntil(streaming, kConnectLimit)) {
        JSONValue noArguments = JSONValue::Object{};
        co_return co_await status(std::move(noArguments));
    }
    // The state is read again after the wait, so the message tells where the attempt stands now,
    // for example "Can't connect".
    co_return MCPToolResult::error(fmt::format("The phone did not connect in {} s: {}.",
                                               static_cast<int>(kConnectLimit.count()),
                                               connectionStatusWord(m_host.connectionState())));
}

Task<MCPToolResult> PhoneTools::screenshot(JSONValue) {
    const auto frame = m_host.latestFrame();
    // The size test also keeps the division by the longest side below from dividing by zero.
    if (!frame || frame->pixels.width <= 0 || frame->pixels.height <= 0)
        co_return MCPToolResult::error("No phone frame yet. Connect a phone first.");
    const int longest = std::max(frame->pixels.width, frame->pixels.height);
    // Only ever shrinks: 1080x2400 gives 1280 / 2400 = 0.533, and a picture whose longest side is
    // 1280 or less stays at 1. The agent gets this factor to turn image positions back, so y 640
    // in the image is about 1200 on the phone.
    const double scale = std::min(1.0, static_cast<double>(kLongestImageSide) / longest);
    const std::optional<std::string> jpeg = co_await m_host.encodeJPEG(*frame, scale);
    if (!jpeg)
        co_return MCPToolResult::error("Could not encode the screenshot.");
    const Size size = m_host.videoSize();
    co_return MCPToolResult::image(
        *jpeg, "image/jpeg",
        fmt::format("Screen {}x{} device pixels. The image is scaled by {}; divide image coordinates by it to tap.",
                    saturatingCast<int64_t>(size.width), saturatingCast<int64_t>(size.height),
                    formatFixed(scale, 3)));
}

Task<MCPToolResult> PhoneTools::uiElements(JSONValue) {
    if (!m_host.connectionState().isStreaming())
        co_return MCPToolResult::error("No phone is connected.");
    const ScreenReading reading = co_await readScreen();
    if (reading.elements.empty())
        co_return MCPToolResult::text("Nothing readable on screen. Use screenshot instead.");
    // The source is named because layout elements and recognised text differ in what they can
    // tell. The numbers that follow start at 1.
    std::string text = fmt::format("Read from {}:", reading.source);
    for (size_t i = 0; i < reading.elements.size(); ++i)
        text += fmt::format("\n{}. {}", i + 1, reading.elements[i].summaryLine());
    co_return MCPToolResult::text(std::move(text));
}

}  // namespace mirovan
