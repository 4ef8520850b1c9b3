/*
 * Formats one reading of the app's state as the text the status tool returns. Small helpers turn
 * each enum or flag into a fixed word, and phoneStatusText puts them together in a fixed order,
 * adding the note and the recording warning only when they apply. Nothing here asks the host for
 * anything: the caller fills the reading first, so the output depends on that struct alone. The
 * connection word is also used by connect_phone to explain a connection that timed out.
 */
#include "agent/tools/phone/PhoneStatusText.h"

#include <cmath>
#include <fmt/format.h>

#include "agent/tools/phone/PhoneGuard.h"
#include "platform/core/Numeric.h"

namespace mirovan {
namespace {

std::string_view controlWord(ControlKind kind) {
    switch (kind) {
    case ControlKind::android: return "android";
    case ControlKind::simulator: return "simulator";
    case ControlKind::mirroring: return "mirroring";
    case ControlKind::iPhoneViewOnly: return "iphone_view_only";
    case ControlKind::none: return "none";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new kind is added without a word.
    return "none";
}

std::string_view flag(bool value) { return value ? "true" : "false"; }

std::string keysText(const std::vector<PhoneKey>& keys) {
    if (keys.empty())
        return "none";
    std::vector<std::string_view> names;
    for (const PhoneKey key : keys)
        names.push_back(phoneKeyName(key));
    return fmt::format("{}", fmt::join(names, ", "));
}

// The guard's refusal for a phone that cannot be driven at all.
std::optional<std::string> note(const InputCapabilities& capabilities) {
    // These three cases must stay in step with the ones phoneGuard answers with its own sentence.
    // A kind added there needs adding here, or its explanation won't show in the status.
    const bool undrivable = capabilities.control == ControlKind::iPhoneViewOnly ||
                            capabilities.control == ControlKind::none ||
                            (capabilities.control == ControlKind::mirroring && !capabilities.canTap);
    if (!undrivable)
        return std::nullopt;
    // Passing false makes the guard return a refusal in every case, so the dereference always has
    // a value. The caller's text is not used, since the test above lets through only kinds with
    // their own sentence.
    return phoneGuard(capabilities, false, "")->joinedText();
}

// The flag wins over the count: a rehearsal just begun reads "on, 0 steps", an ended one with 4
// steps "ready to replay, 4 steps", and an ended one without steps "none".
std::string rehearsalText(bool isRehearsing, size_t steps) {
    if (isRehearsing)
        return fmt::format("on, {} steps", steps);
    if (steps > 0)
        return fmt::format("ready to replay, {} steps", steps);
    return "none";
}

}  // namespace

std::string connectionStatusWord(const PhoneConnectionState& state) {
    using Kind = PhoneConnectionState::Kind;
    switch (state.kind) {
    case Kind::connecting: return "Connecting";
    case Kind::failed: return "Can't connect";
    case Kind::idle:
    case Kind::searching: return "Looking for a phone";
    case Kind::waiting: return "Connect a phone";
    case Kind::streaming: return state.text;
    }
    return "";
}

std::string recorderStatusWord(const RecorderStatus& status) {
    using Kind = RecorderStatus::Kind;
    switch (status.kind) {
    case Kind::countingDown: return fmt::format("counting down {}", status.count);
    case Kind::recording: return "recording";
    case Kind::paused: return "paused";
    case Kind::idle: return "idle";
    case Kind::starting: return "starting";
    case Kind::stopping: return "stopping";
    }
    return "";
}

std::string exporterStatusWord(const ExporterStatus& status) {
    using Kind = ExporterStatus::Kind;
    switch (status.kind) {
    // Rounded to the nearest whole percent: a progress of 0.456 gives "46% rendered".
    case Kind::exporting: return fmt::format("{}% rendered", saturatingCast<int64_t>(std::round(status.progress * 100)));
    case Kind::compressing: return "compressing";
    case Kind::finished: return "finished, " + status.detail;
    case Kind::failed: return "failed, " + status.detail;
    case Kind::idle: return "idle";
    }
    return "";
}

std::string phoneStatusText(const PhoneStatusReading& r) {
    const InputCapabilities& caps = r.capabilities;
    // A streaming phone without a known model reads "connected". Otherwise the reason goes in
    // brackets, so an idle viewer gives "not connected (Looking for a phone)".
    const std::string phone = r.connection.isStreaming()
                                  ? r.deviceModel.value_or("connected")
                                  : "not connected (" + connectionStatusWord(r.connection) + ")";
    std::vector<std::string> lines = {
        "phone: " + phone,
        fmt::format("control: {}", controlWord(caps.control)),
        fmt::format("screen: {}x{} device pixels", saturatingCast<int64_t>(r.videoSize.width),
                    saturatingCast<int64_t>(r.videoSize.height)),
        fmt::format("can_tap: {}", flag(caps.canTap)),
        fmt::format("can_type: {}", flag(caps.canType)),
        "keys: " + keysText(caps.keys),
        fmt::format("screen_reading: {}",
                    caps.readsScreenLayout ? "layout, text recognition as fallback" : "text recognition"),
    };
    // Placed right after the capability lines it explains, and left out when the phone can be
    // driven.
    if (const auto text = note(caps))
        lines.push_back("note: " + *text);
    lines.push_back(fmt::format("stage_visible: {}", flag(r.stageVisible)));
    lines.push_back(fmt::format("mac_screen_locked: {}", flag(r.screenLocked)));
    lines.push_back("recording: " + recorderStatusWord(r.recorder));
    if (r.recorderWarning)
        lines.push_back("recording_warning: " + *r.recorderWarning);
    lines.push_back("rehearsal: " + rehearsalText(r.isRehearsing, r.takeStepCount));
    lines.push_back("export: " + exporterStatusWord(r.exporter));
    lines.push_back("last_project: " + r.lastProjectPath.value_or("none"));
    // The line feeds stand between lines only, so the text ends without one.
    return fmt::format("{}", fmt::join(lines, "\n"));
}

}  // namespace mirovan
