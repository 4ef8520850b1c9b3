/*
 * Translates a capture mode into its stored word, title, symbol, help and presentation target, and
 * keeps the chosen mode in the settings. captureModeTarget() is the hinge: a mode without a target
 * is the recording one, and the others borrow their symbol and description from the target's
 * texts.
 */
#include "stage/window/CaptureMode.h"

#include "platform/core/SettingsStore.h"
#include "stage/window/PresentTargetActions.h"

namespace mirovan {

// These words are what the settings hold. Changing one makes a mode stored under the old word read
// as record.
std::string_view rawValue(CaptureMode mode) {
    switch (mode) {
    case CaptureMode::record: return "record";
    case CaptureMode::floatPhone: return "floatPhone";
    case CaptureMode::fullScreen: return "fullScreen";
    case CaptureMode::shareOnCall: return "shareOnCall";
    }
    return {};
}

QString captureModeTitle(CaptureMode mode) {
    switch (mode) {
    case CaptureMode::record: return QStringLiteral("Record");
    case CaptureMode::floatPhone: return QStringLiteral("Float");
    case CaptureMode::fullScreen: return QStringLiteral("Full Screen");
    case CaptureMode::shareOnCall: return QStringLiteral("Window");
    }
    return {};
}

std::string_view captureModeSymbol(CaptureMode mode) {
    if (const auto target = captureModeTarget(mode))
        return presentTargetTexts(*target).symbol;
    return "record.circle";
}

QString captureModeHelp(CaptureMode mode) {
    if (const auto target = captureModeTarget(mode))
        return presentTargetTexts(*target).description + QStringLiteral(". Nothing is saved");
    return QStringLiteral("Saves a project you can edit and export");
}

// Callers take an empty result to mean recording, so a new presenting mode needs its own case
// here.
std::optional<PresentationTarget> captureModeTarget(CaptureMode mode) {
    switch (mode) {
    case CaptureMode::record: return std::nullopt;
    case CaptureMode::floatPhone: return PresentationTarget::floatPhone;
    case CaptureMode::fullScreen: return PresentationTarget::fullScreen;
    case CaptureMode::shareOnCall: return PresentationTarget::shareOnCall;
    }
    return std::nullopt;
}

CaptureMode storedCaptureMode(const SettingsStore& settings) {
    const std::string raw = settings.stringValue(kCaptureModeKey, "record");
    // Compares with the same words that storeCaptureMode() writes. The match is exact:
    // "fullscreen" fits no mode and gives record.
    for (const CaptureMode mode : kCaptureModes)
        if (rawValue(mode) == raw)
            return mode;
    return CaptureMode::record;
}

void storeCaptureMode(SettingsStore& settings, CaptureMode mode) {
    settings.setString(kCaptureModeKey, std::string(rawValue(mode)));
}

}  // namespace mirovan
