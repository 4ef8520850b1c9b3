/*
 * Maps export choices to settings and to the texts shown for them, and estimates the size of the
 * resulting file. Presets translate both ways: one function turns a preset into settings, another
 * finds the preset for given settings. The summary and info lines are assembled from the titles
 * and from the estimate, which has to be computed first and passed in. The functions keep no
 * state, so they can be called in any order.
 */
#include "editor/model/ExportPresets.h"

#include <cmath>

#include "analysis/install/SmartMaskSetup.h"
#include "editor/model/ClockText.h"
#include "editor/model/ConjunctionList.h"
#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

constexpr const char* kSeparator = " \u00b7 ";

}  // namespace

std::string_view rawValue(ExportPreset preset) {
    switch (preset) {
    case ExportPreset::standard: return "standard";
    case ExportPreset::master: return "master";
    case ExportPreset::custom: return "custom";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn when a new preset is left out.
    return "custom";
}

// Searches by way of rawValue, so the two directions can't drift apart. The match is exact and
// case-sensitive: "Master" gives nullopt.
std::optional<ExportPreset> exportPresetNamed(std::string_view raw) {
    for (ExportPreset preset : kExportPresets)
        if (rawValue(preset) == raw)
            return preset;
    return std::nullopt;
}

std::string title(ExportPreset preset) {
    switch (preset) {
    case ExportPreset::standard: return "1080p \u00b7 60 fps";
    case ExportPreset::master: return "4K \u00b7 60 fps";
    case ExportPreset::custom: return "Custom";
    }
    return "Custom";
}

std::string title(RecordingResolution resolution) {
    switch (resolution) {
    case RecordingResolution::window: return "As Recorded";
    case RecordingResolution::p1080: return "1080p";
    case RecordingResolution::p1440: return "1440p";
    case RecordingResolution::p2160: return "4K";
    }
    return "As Recorded";
}

// The enumerator's numeric value is the rate itself, so a new rate needs no extra case here.
std::string title(RecordingFrameRate rate) { return std::to_string(static_cast<int>(rate)) + " fps"; }

std::string title(RecordingFormat format) {
    return format == RecordingFormat::hevc ? "HEVC 10-bit (.mov)" : "H.264 (.mp4)";
}

std::string title(CompressionTarget target) {
    switch (target.kind) {
    case CompressionTarget::Kind::sharing: return "For Sharing \u00b7 Up to 1080p";
    case CompressionTarget::Kind::half: return "Smaller \u00b7 Half the Size";
    case CompressionTarget::Kind::limit: return "Fit Under " + std::to_string(target.megabytes) + " MB";
    }
    return {};
}

// The fixed presets ignore the incoming settings completely; nothing of a custom choice survives
// in the result, so a caller that wants it back must keep its own copy.
ExportSettings applied(ExportPreset preset, ExportSettings settings) {
    switch (preset) {
    case ExportPreset::standard:
        return {RecordingFrameRate::sixty, RecordingResolution::p1080, RecordingFormat::h264};
    case ExportPreset::master:
        return {RecordingFrameRate::sixty, RecordingResolution::p2160, RecordingFormat::hevc};
    case ExportPreset::custom: return settings;
    }
    return settings;
}

ExportPreset matchingPreset(const ExportSettings& settings) {
    // Both fixed presets run at 60 fps, so 30 or 120 fps is custom whatever the resolution and
    // format.
    if (settings.frameRate != RecordingFrameRate::sixty)
        return ExportPreset::custom;
    if (settings.resolution == RecordingResolution::p1080)
        return ExportPreset::standard;
    // 4K at 60 fps counts as master only in HEVC; the same size in H.264 falls through to custom.
    if (settings.resolution == RecordingResolution::p2160 && settings.format == RecordingFormat::hevc)
        return ExportPreset::master;
    return ExportPreset::custom;
}

std::string summary(const ExportSettings& settings) {
    return title(settings.resolution) + kSeparator + title(settings.frameRate) + kSeparator + title(settings.format);
}

std::optional<ExportEstimate> exportEstimate(std::optional<PixelDimensions> size, const ExportSettings& settings,
                                             double outputDuration) {
    if (!size)
        return std::nullopt;
    const double bitsPerPixel = settings.format == RecordingFormat::hevc ? 0.07 : 0.12;
    // Widened before multiplying, since the product can pass the int range: 7680 × 4320 at 120 fps
    // is about 3.98 billion.
    const int64_t pixelsPerSecond =
        int64_t(size->width) * int64_t(size->height) * int64_t(settings.framesPerSecond());
    // The factor 0.125 turns bits into bytes. Ten seconds of 1920 × 1080 at 60 fps in H.264:
    // 124,416,000 pixels per second × 0.12 × 10 × 0.125 = 18,662,400 bytes.
    const double bytes = outputDuration * (bitsPerPixel * double(pixelsPerSecond)) * 0.125;
    return ExportEstimate{size->width, size->height, saturatingCast<int64_t>(std::trunc(bytes))};
}

// The duration has to be the one the estimate was made with, as the estimate doesn't carry it and
// the line shows both.
std::string exportInfoLine(const std::optional<ExportEstimate>& estimate, double outputDuration) {
    if (!estimate)
        return {};
    return std::to_string(estimate->width) + " \u00d7 " + std::to_string(estimate->height) + kSeparator +
           formatClock(outputDuration) + " \u00b7 about " + formatFileSize(estimate->bytes);
}

std::string maskWarning(const std::vector<std::string>& names, std::size_t count, const QLocale& locale) {
    std::vector<std::string> quoted;
    // Each name is quoted before joining, so the list's separators and conjunction stay outside
    // the quotation marks.
    for (const std::string& name : names)
        quoted.push_back("\u201c" + name + "\u201d");
    const std::string list = conjunctionList(quoted, locale);
    // The wording follows `count`, not the number of names: one label with a count of 2 still
    // reads "The masks".
    std::string text = count == 1 ? "The mask " + list +
                                        " lost its tracking data. It covers the box where the object was picked "
                                        "and doesn't follow it"
                                  : "The masks " + list +
                                        " lost their tracking data. They cover the boxes where the objects were "
                                        "picked and don't follow them";
    return text + ", so check that moving objects stay hidden. To get the shape back, select the mask and Follow Again.";
}

}  // namespace mirovan
