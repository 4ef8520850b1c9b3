#pragma once

#include <array>
#include <optional>
#include <string>

#include "model/phone/DisplayCutout.h"
#include "model/project/recording/Date.h"
#include "model/project/recording/PhonePlacement.h"
#include "platform/core/EnumCoding.h"

namespace mirovan {

// Where a project came from; a live recording stores none.
enum class ProjectSource { recorded, imported };

template <>
struct EnumTexts<ProjectSource> {
    static constexpr std::string_view name = "project source";
    static constexpr std::array<EnumText<ProjectSource>, 2> table{{
        {ProjectSource::recorded, "recorded"},
        {ProjectSource::imported, "imported"},
    }};
};

// "meta.json": what was recorded, on which phone, where it stood and for how long.
struct ProjectMeta {
    // The document version this program writes and the newest it reads.
    static constexpr int kNewestVersion = 1;

    int version = kNewestVersion;
    Date createdAt;
    std::optional<std::string> deviceModel;
    std::optional<DisplayCutout> displayCutout;
    std::optional<ScreenRotation> displayRotation;
    bool isIPhone = false;
    Size videoSize;
    PhonePlacement placement;
    double backingScale = 2;
    double duration = 0;
    std::optional<ProjectSource> source;

    bool isImported() const { return source == ProjectSource::imported; }

    friend bool operator==(const ProjectMeta&, const ProjectMeta&) = default;
};

template <>
struct JsonCoder<ProjectMeta> {
    static ProjectMeta decode(JsonNode json);
    static Json encode(const ProjectMeta& meta);
};

struct PixelDimensions {
    int width = 2;
    int height = 2;
    friend bool operator==(const PixelDimensions&, const PixelDimensions&) = default;
};

// `size` scaled to fit `bounds`, both sides even and at least 2.
PixelDimensions evenPixelSize(Size size, Size bounds);

}  // namespace mirovan
