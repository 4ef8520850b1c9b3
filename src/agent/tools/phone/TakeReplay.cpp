// replay_take: a rehearsed take performed again at a presenter's pace while recording.
#include <algorithm>
#include <fmt/format.h>

#include "agent/server/ToolArguments.h"
#include "agent/tools/phone/PhoneGuard.h"
#include "agent/tools/phone/PhoneTools.h"

namespace mirovan {
namespace {

constexpr Seconds kSettleAfterRestart{6};
constexpr Seconds kSettleAfterStart{2.5};
constexpr Seconds kPauseAfterStart{0.7};
constexpr Seconds kSettleBeforeStep{2.5};
constexpr Seconds kSettleAfterStep{3};
constexpr Seconds kPauseAfterStep{0.45};
constexpr Seconds kHoldOnMark{2};
constexpr Seconds kPauseBeforeStop{1.5};
constexpr double kDifferentStartScreen = 0.06;

bool isWaitOrMark(const TakeStep& step) {
    return std::holds_alternative<TakeStep::WaitFor>(step.action) ||
           std::holds_alternative<TakeStep::Mark>(step.action);
}

}  // namespace

// Answers whether a text step can expect to find its label. Without a frame the answer is no; with
// a readable layout it is yes without any search, which saves reading the screen twice.
Task<bool> PhoneTools::textIsOnScreen(std::string text) {
    if (!m_host.latestFrame())
        co_return false;
    if (m_host.inputCapabilities().readsScreenLayout)
        co_return true;  // performing the step searches the layout itself
    const std::vector<UIElement> recognized = co_await readFrameText();
    co_return !findElements(recognized, text).empty();
}

Task<MCPToolResult> PhoneTools::replayTake(JSONValue arguments) {
    // A copy, so the loop below works through one fixed list even if the stored steps change while
    // this coroutine is suspended.
    const std::vector<TakeStep> steps = m_tools.takeSteps;
    // all_of is true for an empty list, so this refuses both a missing take and one made only of
    // waits and marks.
    if (std::all_of(steps.begin(), steps.end(), isWaitOrMark))
        co_return MCPToolResult::error("Nothing to replay. Call start_rehearsal and perform the scenario first.");
    const InputCapabilities capabilities = m_host.inputCapabilities();
    if (auto refusal = phoneGuard(capabilities, capabilities.canTap, "This phone cannot be driven."))
        co_return std::move(*refusal);
    // Cleared once the take and the phone have passed their checks, and left cleared by every
    // later return, failed ones included.
    m_tools.isRehearsing = false;

    // Without the argument the app is restarted, except when the phone is controlled by mirroring.
    // An explicit value wins in both cases.
    const bool restart = flagArgument(arguments, "restart_app").value_or(capabilities.control != ControlKind::mirroring);
    if (restart) {
        const std::optional<std::string> package = co_await restartTarget(arguments);
        if (!package)
            co_return MCPToolResult::error(
                "Mirovan does not know which app to restart. Call open_app first, pass package, or set restart_app "
                "to false.");
        if (auto refusal = packageRefusal(*package))
            co_return std::move(*refusal);
        co_await m_host.restartApp(*package);
        co_await waitForSettle(kSettleAfterRestart);
    }
    if (m_tools.rehearsalStart) {
        // The comparison runs before the recorder starts, so a mismatch leaves no recording
        // behind. It is skipped when there is no current signature, and a distance of exactly 0.06
        // still passes.
        const auto current = currentSignature();
        if (current && FrameSignature::distance(*m_tools.rehearsalStart, *current) > kDifferentStartScreen)
            co_return MCPToolResult::error(
                "The screen does not match where the rehearsal started, so nothing was recorded. Bring the app back "
                "to that screen (screenshot to compare) and call replay_take with restart_app false, or rehearse "
                "again.");
    }

    JSONValue noArguments = JSONValue::Object{};
    MCPToolResult started = co_await startRecording(noArguments);
    if (started.isError)
        co_return started;
    // The recorder runs from here on, so this settling and the pause after it become the opening
    // of the video.
    co_await waitForSettle(kSettleAfterStart);
    co_await pause(kPauseAfterStart);

    std::vector<std::string> notes;
    for (size_t n = 1; n <= steps.size(); ++n) {
        const TakeStep& step = steps[n - 1];
        // Asked again before each step, because the state may have changed during the waits of the
        // step before. Once the recorder no longer runs, no further touches are sent.
        if (!m_host.recorderStatus().isRunning())
            break;
        // A wait for text does its own waiting and a mark touches nothing, so neither needs a calm
        // screen first.
        if (!isWaitOrMark(step))
            co_await waitForSettle(kSettleBeforeStep);
        if (const auto* tapText = std::get_if<TakeStep::TapText>(&step.action)) {
            // Checked before the step is performed, since the tap may change the screen and take
            // the label away. A missing label only adds a note; the replay goes on.
            if (!co_await textIsOnScreen(tapText->text))
                notes.push_back(fmt::format("Step {}: \"{}\" was not on screen, tapped where it was during the "
                                            "rehearsal.",
                                            n, escapedScreenText(tapText->text)));
        }
        co_await perform(step);
        // A mark rests on the picture for 2 seconds. A finished wait for text goes straight on to
        // the next step, while the other actions get time to settle plus a short pause.
        if (std::holds_alternative<TakeStep::Mark>(step.action)) {
            co_await pause(kHoldOnMark);
        } else if (!std::holds_alternative<TakeStep::WaitFor>(step.action)) {
            co_await waitForSettle(kSettleAfterStep);
            co_await pause(kPauseAfterStep);
        }
    }
    // Gives the last picture another 1.5 seconds in the recording before it is stopped.
    co_await pause(kPauseBeforeStop);
    MCPToolResult stopped = co_await stopRecording(noArguments);
    if (stopped.isError)
        co_return stopped;
    std::string answer = fmt::format("Replayed {} steps.\n", steps.size());
    for (const auto& note : notes)
        answer += note + "\n";
    answer += stopped.joinedText() + "\nNext: polish, then scenes to check the take.";
    co_return MCPToolResult::text(std::move(answer));
}

}  // namespace mirovan
