#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QLocale>

#include "media/project/ExportSettings.h"
#include "model/project/edit/CompressionTarget.h"

namespace mirovan {

// The quality choices of the export sheet: two fixed settings and "whatever is set".
enum class ExportPreset { standard, master, custom };

constexpr std::array<ExportPreset, 3> kExportPresets{ExportPreset::standard, ExportPreset::master,
                                                     ExportPreset::custom};
constexpr std::array<RecordingResolution, 4> kRecordingResolutions{
    RecordingResolution::window, RecordingResolution::p1080, RecordingResolution::p1440, RecordingResolution::p2160};
constexpr std::array<RecordingFrameRate, 3> kRecordingFrameRates{RecordingFrameRate::thirty, RecordingFrameRate::sixty,
                                                                 RecordingFrameRate::oneTwenty};
constexpr std::array<RecordingFormat, 2> kRecordingFormats{RecordingFormat::hevc, RecordingFormat::h264};

// "standard", "master", "custom"; exactly those texts read back.
std::string_view rawValue(ExportPreset preset);
std::optional<ExportPreset> exportPresetNamed(std::string_view raw);

std::string title(ExportPreset preset);
std::string title(RecordingResolution resolution);
std::string title(RecordingFrameRate rate);
std::string title(RecordingFormat format);
std::string title(CompressionTarget target);

// The settings a preset stands for; `custom` keeps `settings`.
ExportSettings applied(ExportPreset preset, ExportSettings settings);
// The preset the settings correspond to (`custom` when neither fixed one).
ExportPreset matchingPreset(const ExportSettings& settings);
// "As Recorded · 60 fps · H.264 (.mp4)".
std::string summary(const ExportSettings& settings);

// What an export at these settings is expected to write.
struct ExportEstimate {
    int width = 0;
    int height = 0;
    int64_t bytes = 0;
};
// None without an output size. Bits per pixel: 0.07 for HEVC, 0.12 for H.264.
std::optional<ExportEstimate> exportEstimate(std::optional<PixelDimensions> size, const ExportSettings& settings,
                                             double outputDuration);
// "1920 × 1080 · 0:10.0 · about 18.7 MB" (decimal units); empty without an estimate.
std::string exportInfoLine(const std::optional<ExportEstimate>& estimate, double outputDuration);

// The sentence warning that masks lost their tracking data, naming them by `names`
// (labels of the masks; `count` may exceed them when a mask has no label), listed as
// `locale` writes a list.
std::string maskWarning(const std::vector<std::string>& names, std::size_t count, const QLocale& locale = QLocale());

}  // namespace mirovan
