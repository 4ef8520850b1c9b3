/*
 * Brings a simulator up in steps that depend on each other (boot, device object, screen,
 * digitizer) and then turns text and home presses into timed down and up events. Typing, single
 * keys and the Command-V of a paste go through strike(), which owns the hold and release timing.
 * Waits run on the main executor, while the blocking pasteboard command runs on the workers. When
 * start() throws, what it had already started keeps running until stop().
 */
#include "device/apple/SimulatorSession.h"

#include "device/android/ProcessRunner.h"
#include "device/apple/PrivateTemporaryFile.h"
#include "platform/core/Sleep.h"
#include "platform/core/TextScanning.h"

namespace mirovan {

namespace {

constexpr uint64_t kUsageV = 25;

}  // namespace

SimulatorSession::SimulatorSession(SimulatorDevice simulator, Parts parts)
    : m_simulator(std::move(simulator)), m_parts(std::move(parts)) {}

Task<void> SimulatorSession::start(AppleFrameCallback onFrame) {
    if (!m_simulator.isBooted) {
        SimctlArguments boot{"simctl", "bootstatus", m_simulator.id, "-b"};
        co_await m_parts.simctl.run(std::move(boot));  // returns once booted; its answer is not needed
    }
    const std::shared_ptr<SimulatorDeviceObject> device = co_await m_parts.bridge.device(m_simulator.id);
    // The receiver goes in first, since a surface may arrive while start() is still registering,
    // and without a receiver it would not be delivered.
    m_parts.screen->setOnFrame(std::move(onFrame));
    m_parts.screen->start(*device);
    co_await m_parts.digitizer->connect(device);
}

Task<bool> SimulatorSession::waitHolding(Seconds duration) {
    // A cancelled wait ends at once and is caught here, so the caller still lets go of
    // what it holds before it stops.
    try {
        co_await sleepFor(m_parts.main, duration);
    } catch (const CancelledError&) {
        co_return false;
    }
    co_return true;
}

// The modifier goes down before the key and comes up after it, so the key is pressed entirely
// under it. A cancelled hold leaves `held` false: both releases are still sent, the gap is
// skipped, and the cancellation point ends the stroke. Uncancelled, a stroke takes 30 ms of hold
// and 25 ms of gap.
Task<void> SimulatorSession::strike(HIDKeyStroke stroke) {
    if (stroke.modifier)
        m_parts.digitizer->sendKey(*stroke.modifier, true);
    m_parts.digitizer->sendKey(stroke.usage, true);
    bool held = false;
    try {
        held = co_await waitHolding(keyHold);
    } catch (const CancelledError&) {
    }
    m_parts.digitizer->sendKey(stroke.usage, false);
    if (stroke.modifier)
        m_parts.digitizer->sendKey(*stroke.modifier, false);
    if (held)
        co_await sleepFor(m_parts.main, keyGap);
    co_await cancellationPoint();
}

Task<void> SimulatorSession::typeText(std::string text) {
    const auto strokes = HIDKeyStroke::forText(text);
    // One character without a key sends the whole text through the pasteboard, so a text is never
    // half typed and half pasted.
    if (!strokes) {
        co_await paste(std::move(text));
        co_return;
    }
    for (const HIDKeyStroke& stroke : *strokes)
        co_await strike(stroke);  // ends the loop with CancelledError once stopped
}

Task<void> SimulatorSession::pressKey(HIDKeyStroke stroke) { co_await strike(stroke); }

// The gap follows the last press too: two presses take 2 x (30 + 140) = 340 ms. A count of zero or
// less sends nothing.
Task<void> SimulatorSession::pressHome(int times) {
    for (int press = 0; press < times; ++press) {
        m_parts.digitizer->sendButton(SimulatorButton::home, true);
        bool held = false;
        try {
            held = co_await waitHolding(homeHold);
        } catch (const CancelledError&) {
        }
        m_parts.digitizer->sendButton(SimulatorButton::home, false);
        if (held)
            co_await sleepFor(m_parts.main, homeGap);
        co_await cancellationPoint();
    }
}

Task<std::optional<DeviceAppearance>> SimulatorSession::currentAppearance() {
    SimctlArguments query{"simctl", "ui", m_simulator.id, "appearance"};
    const auto answer = co_await m_parts.simctl.run(std::move(query));
    if (!answer)
        co_return std::nullopt;
    // simctl ends its answer with a line break, so "dark\n" has to be trimmed before it can match.
    const std::string_view word = trimmedWhitespace(*answer);
    if (word == "light")
        co_return DeviceAppearance::light;
    if (word == "dark")
        co_return DeviceAppearance::dark;
    co_return std::nullopt;
}

Task<void> SimulatorSession::paste(std::string text) {
    const std::optional<std::filesystem::path> file =
        writePrivateTemporaryFile(m_parts.temporaryFolder, "mirovan-paste-", ".txt", text);
    // Without the file neither the pasteboard nor the keyboard is touched.
    if (!file)
        co_return;
    const std::filesystem::path shell = m_parts.shell;
    // After `-c` and the script, the shell takes the next argument as $0 and the one after as $1.
    // The simulator's id and the file path thus arrive as quoted parameters and are never parsed
    // as script text.
    const std::vector<std::string> arguments{"-c", R"(/usr/bin/xcrun simctl pbcopy "$0" < "$1")", m_simulator.id,
                                             file->string()};
    auto copy = [shell, arguments] {
        try {
            ProcessRunner().run(shell, arguments, std::nullopt);
        } catch (const ProcessRunnerError&) {
            // the pasteboard keeps what it had; Command-V pastes that
        }
    };
    // The copy must finish before Command-V, or the old pasteboard would be pasted. Both waits are
    // uncancellable so that a cancelled paste still gets to the removal of the file holding the
    // text.
    co_await uncancellable(runBlocking(m_parts.workers, copy));
    const HIDKeyStroke commandV{kUsageV, HIDKeyStroke::leftCommand};
    co_await uncancellable(pressKey(commandV));
    std::error_code ignored;
    // With the error code, a failed removal is ignored instead of thrown.
    std::filesystem::remove(*file, ignored);
}

void SimulatorSession::stop() {
    m_parts.screen->stop();
    m_parts.digitizer->disconnect();
}

}  // namespace mirovan
