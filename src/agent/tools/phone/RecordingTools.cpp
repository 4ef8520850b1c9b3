// Recording on the stage and rehearsing a take: start_recording, stop_recording,
// start_rehearsal, end_rehearsal and mark.
#include <fmt/format.h>

#include "agent/tools/phone/PhoneGuard.h"
#include "agent/tools/phone/PhoneTools.h"
#include "platform/core/NumberFormat.h"

namespace mirovan {
namespace {

constexpr Seconds kStartLimit{20};
// Stopping gets longer than starting, since the wait lasts until the recorder is idle again, not
// just until it leaves the recording state.
constexpr Seconds kStopLimit{60};

}  // namespace

Task<MCPToolResult> PhoneTools::startRecording(JSONValue) {
    if (!m_host.connectionState().isStreaming())
        co_return MCPToolResult::error("Connect a phone before recording.");
    if (!m_host.isStageVisible())
        co_return MCPToolResult::error("Open the Mirovan stage to record.");
    if (m_host.isScreenLocked())
        co_return MCPToolResult::error(
            "The computer's screen is locked, so the stage can't draw touches and zooms. Ask the user to unlock the "
            "computer.");
    // The record control is a toggle: pressed during a running recording it would stop it.
    // Starting, counting down and stopping are refused as well.
    if (m_host.recorderStatus().kind != RecorderStatus::Kind::idle)
        co_return MCPToolResult::error("A recording is already running.");
    // A failure left from an earlier recording would end the wait below at once and be reported as
    // this one's, so it is cleared before the start.
    m_host.clearRecorderFailure();
    m_host.toggleRecording();
    const auto runningOrFailed = [this] {
        return m_host.recorderStatus().isRunning() || m_host.recorderFailure().has_value();
    };
    // The answer of the poll is not needed, since the checks below tell the outcomes apart: a
    // failure first, then a recorder that still isn't running after 20 s. A countdown counts as
    // not running yet.
    co_await pollUntil(runningOrFailed, kStartLimit);
    if (const auto failure = m_host.recorderFailure())
        co_return MCPToolResult::error("Recording failed: " + *failure);
    if (!m_host.recorderStatus().isRunning())
        co_return MCPToolResult::error("Recording did not start in time.");
    co_return MCPToolResult::text("Recording. Perform the demo, then call stop_recording.");
}

Task<MCPToolResult> PhoneTools::stopRecording(JSONValue) {
    // Also refuses during the countdown, because only recording and paused count as running. This
    // keeps the toggle below from being pressed in a state where it would start a recording.
    if (!m_host.recorderStatus().isRunning())
        co_return MCPToolResult::error("Nothing is recording.");
    m_host.toggleRecording();
    // Waits for idle rather than for the end of running: a stopping recorder is no longer running
    // but has not finished either.
    const auto idle = [this] { return m_host.recorderStatus().kind == RecorderStatus::Kind::idle; };
    const bool finished = co_await pollUntil(idle, kStopLimit);
    // Looked at before the timeout and the saved project, so a failure is reported with its own
    // message instead of as a recording that was too short.
    if (const auto failure = m_host.recorderFailure()) {
        // What was written before the failure still opens: the agent can go on with it.
        if (const auto kept = m_host.keptAfterFailure())
            co_return MCPToolResult::text("Saved project: " + kept->path + "\nDuration: " +
                                          formatFixed(kept->duration, 1) + " s\nWarning: the recording stopped early (" +
                                          *failure + "); what was recorded until then is kept.");
        co_return MCPToolResult::error("Recording failed: " + *failure);
    }
    const auto clip = m_host.lastRecording();
    // A project alone is not enough: when the wait ran out, lastRecording may still be the one of
    // an earlier recording.
    if (!finished || !clip)
        co_return MCPToolResult::error("The recording did not finish. It may have been too short.");
    co_return MCPToolResult::text("Saved project: " + clip->path + "\nDuration: " + formatFixed(clip->duration, 1) +
                                  " s");
}

Task<MCPToolResult> PhoneTools::startRehearsal(JSONValue) {
    if (!m_host.connectionState().isStreaming())
        co_return MCPToolResult::error("Connect a phone before rehearsing.");
    const InputCapabilities capabilities = m_host.inputCapabilities();
    // Taps are what a rehearsal needs at the least, so a view only phone is turned away here with
    // the guard's explanation.
    if (auto refusal = phoneGuard(capabilities, capabilities.canTap, "This phone cannot be driven."))
        co_return std::move(*refusal);
    // The previous take is dropped only once both checks have passed, so a refused start leaves it
    // ready to replay.
    m_tools.takeSteps.clear();
    m_tools.isRehearsing = true;
    // Remembers how the screen looked when the take began. It is empty when there is no frame yet,
    // which does not stop the rehearsal.
    m_tools.rehearsalStart = currentSignature();
    co_return MCPToolResult::text(
        "Rehearsing. Perform the scenario now; nothing is recorded. Call mark after each result worth reading, then "
        "replay_take.");
}

Task<MCPToolResult> PhoneTools::endRehearsal(JSONValue) {
    if (!m_tools.isRehearsing)
        co_return MCPToolResult::error("No rehearsal is running.");
    // Only the flag is lowered. The steps stay for replay_take, and the status then reads, for
    // example, "ready to replay, 4 steps".
    m_tools.isRehearsing = false;
    co_return MCPToolResult::text(fmt::format(
        "Rehearsal saved with {} steps. Actions from now on are not remembered, so you can undo what the rehearsal "
        "changed in the app (delete created items) before replay_take.",
        m_tools.takeSteps.size()));
}

Task<MCPToolResult> PhoneTools::mark(JSONValue) {
    // A running recording comes first. When a rehearsal is on at the same time, recordStep adds
    // the mark to the take too; without one it does nothing, so the call needs no check.
    if (m_host.recorderStatus().isRunning()) {
        m_host.flagMoment();
        recordStep(TakeStep{TakeStep::Mark{}});
        co_return MCPToolResult::text("Marked this moment in the recording.");
    }
    // Without a recording there is no moment to flag now, so the mark is only stored as a step of
    // the take.
    if (m_tools.isRehearsing) {
        recordStep(TakeStep{TakeStep::Mark{}});
        co_return MCPToolResult::text("Marked. The take will hold here and flag the moment.");
    }
    co_return MCPToolResult::error("Nothing to mark: start_rehearsal or start_recording first.");
}

}  // namespace mirovan
