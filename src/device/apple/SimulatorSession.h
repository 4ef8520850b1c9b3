#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "device/apple/CoreSimulatorBridge.h"
#include "device/apple/HIDKeyStroke.h"
#include "device/apple/Simctl.h"
#include "device/apple/SimulatorDevice.h"
#include "device/apple/SimulatorDigitizer.h"
#include "device/apple/SimulatorScreenCapture.h"
#include "model/phone/DeviceAppearance.h"

namespace mirovan {

// The live connection to one booted simulator on the stage: its screen, its digitizer and
// simctl, started in order, with the inputs that need timing (typing, key presses, home
// presses). Main thread only; made once, started once, stopped once.
class SimulatorSession {
public:
    struct Parts {
        MainExecutor& main;
        Executor& workers;
        CoreSimulatorBridge& bridge;
        SimctlRunner& simctl;
        std::unique_ptr<SimulatorScreenCapture> screen;
        std::unique_ptr<SimulatorDigitizer> digitizer;
        // Where the paste file is written; the user's temporary folder in the program.
        std::filesystem::path temporaryFolder;
        // The shell that hands the paste file to the simulator's pasteboard.
        std::filesystem::path shell = "/bin/sh";
    };

    static constexpr Seconds keyHold{0.030};
    static constexpr Seconds keyGap{0.025};
    static constexpr Seconds homeHold{0.030};
    static constexpr Seconds homeGap{0.140};

    SimulatorSession(SimulatorDevice simulator, Parts parts);

    const SimulatorDevice& simulator() const { return m_simulator; }
    SimulatorScreenCapture& screen() { return *m_parts.screen; }
    SimulatorDigitizer& digitizer() { return *m_parts.digitizer; }

    // Boots the simulator when it was listed shut down, then starts the screen and the
    // digitizer. Throws SimulatorError or CancelledError; nothing is undone here.
    Task<void> start(AppleFrameCallback onFrame);
    // Key by key (about 55 ms a character); through the pasteboard when a character has
    // no key. Cancelled, it releases what it holds and types no further.
    Task<void> typeText(std::string text);
    Task<void> pressKey(HIDKeyStroke stroke);
    // Home presses of 30 ms, 140 ms apart (1 for home, 2 for the app switcher).
    Task<void> pressHome(int times);
    // Light or dark, or nothing when simctl gives no clear answer.
    Task<std::optional<DeviceAppearance>> currentAppearance();
    // Through a private temporary file, simctl pbcopy and Command-V.
    Task<void> paste(std::string text);
    void stop();

private:
    // One stroke; cancelled, it releases its keys and then ends with CancelledError.
    Task<void> strike(HIDKeyStroke stroke);
    // Waits; false when the wait was cancelled.
    Task<bool> waitHolding(Seconds duration);

    SimulatorDevice m_simulator;
    Parts m_parts;
};

}  // namespace mirovan
