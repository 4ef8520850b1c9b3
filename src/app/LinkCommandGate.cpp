/*
 * Decides whether a command that came by link may run, first by the settings and then by the time
 * since the last one admitted. A refusal at either step leaves the stored command and time alone,
 * so repeated refusals do not prolong the wait.
 */
#include "app/LinkCommandGate.h"

#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"

namespace mirovan {
namespace {

const LogCategory kLinkCommandGateLog("LinkCommandGate");

}  // namespace

bool LinkCommandGate::needsPermission(const StageCommand& command, bool isRecording) {
    using Kind = StageCommand::Kind;
    switch (command.kind) {
    case Kind::toggleRecording: return !isRecording;
    case Kind::cue:
    case Kind::updateShot:
    case Kind::saveStill: return true;
    default: return false;
    }
}

bool LinkCommandGate::admits(const StageCommand& command, bool isRecording) {
    if (needsPermission(command, isRecording) && !m_settings.boolValue(kAllowAllKey, false)) {
        kLinkCommandGateLog.warning(
            "a link asked for a command that the settings do not allow from links; it was ignored");
        return false;
    }
    const SteadyTime now = m_clock.now();
    // After a command at 0 s, a different one at 0.2 s runs; the same one is dropped then, but
    // runs at 0.6 s.
    if (m_last) {
        const Seconds since = now - m_lastAt;
        if (since < kMinimumInterval || (*m_last == command && since < kRepeatInterval))
            return false;
    }
    m_last = command;
    m_lastAt = now;
    return true;
}

}  // namespace mirovan
