#pragma once

#include <optional>

#include "model/phone/StageCommand.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

class SettingsStore;

// Which "mirovan:" command links are run. A link can come from any local program or web
// page, so commands that create something or act on the phone (starting a recording, a
// cue, storing a shot, a screenshot) run only when the user allowed them in the settings;
// the others (zoom, the phone, shots, pausing, flagging and stopping a running recording)
// always do. A repeat of the same command within half a second, and any command within a
// tenth of a second of the last one run, is dropped.
class LinkCommandGate {
public:
    static constexpr std::string_view kAllowAllKey = "links.allowsAllCommands";
    static constexpr Seconds kRepeatInterval{0.5};
    static constexpr Seconds kMinimumInterval{0.1};

    LinkCommandGate(const Clock& clock, SettingsStore& settings) : m_clock(clock), m_settings(settings) {}

    // `isRecording`: a recording is counting down, running or paused, so that a toggle
    // stops it. A command let through counts toward the throttle.
    bool admits(const StageCommand& command, bool isRecording);
    static bool needsPermission(const StageCommand& command, bool isRecording);

private:
    const Clock& m_clock;
    SettingsStore& m_settings;
    std::optional<StageCommand> m_last;
    SteadyTime m_lastAt{};
};

}  // namespace mirovan
