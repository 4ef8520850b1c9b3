#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string_view>

#include "stage/model/PresentationTarget.h"

namespace mirovan {

class SettingsStore;

// What the stage toolbar's big button does while nothing runs: record a project, or
// present in one of the three ways. Kept in the settings under "capture.mode".
enum class CaptureMode { record, floatPhone, fullScreen, shareOnCall };

inline constexpr std::array<CaptureMode, 4> kCaptureModes{CaptureMode::record, CaptureMode::floatPhone,
                                                          CaptureMode::fullScreen, CaptureMode::shareOnCall};
inline constexpr std::string_view kCaptureModeKey = "capture.mode";

std::string_view rawValue(CaptureMode mode);
QString captureModeTitle(CaptureMode mode);
std::string_view captureModeSymbol(CaptureMode mode);
QString captureModeHelp(CaptureMode mode);
std::optional<PresentationTarget> captureModeTarget(CaptureMode mode);

// The stored mode; anything that is no mode reads as record.
CaptureMode storedCaptureMode(const SettingsStore& settings);
void storeCaptureMode(SettingsStore& settings, CaptureMode mode);

}  // namespace mirovan
