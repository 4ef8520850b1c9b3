#pragma once

#include <array>
#include <string_view>

#include "platform/core/EnumCoding.h"

namespace mirovan {

// The recording and export settings the stage look carries. The recorder and exporter
// give them their meaning.

// Frames per second; JSON is the number 30, 60 or 120.
enum class RecordingFrameRate { thirty = 30, sixty = 60, oneTwenty = 120 };
enum class RecordingFormat { hevc, h264 };
enum class RecordingResolution { window, p1080, p1440, p2160 };

template <>
struct JsonCoder<RecordingFrameRate> {
    static RecordingFrameRate decode(JsonNode json);
    static Json encode(RecordingFrameRate rate) { return static_cast<int>(rate); }
};

template <>
struct EnumTexts<RecordingFormat> {
    static constexpr std::string_view name = "RecordingFormat";
    static constexpr std::array<EnumText<RecordingFormat>, 2> table{{
        {RecordingFormat::hevc, "hevc"},
        {RecordingFormat::h264, "h264"},
    }};
};

template <>
struct EnumTexts<RecordingResolution> {
    static constexpr std::string_view name = "RecordingResolution";
    static constexpr std::array<EnumText<RecordingResolution>, 4> table{{
        {RecordingResolution::window, "window"},
        {RecordingResolution::p1080, "p1080"},
        {RecordingResolution::p1440, "p1440"},
        {RecordingResolution::p2160, "p2160"},
    }};
};

}  // namespace mirovan
