#pragma once

#include <optional>
#include <string>

#include "model/look/Appearance.h"

namespace mirovan {

// The reusable part of a stage look (background, phone placement, frame and touches), as
// saved in a look file ("*.mirovanlook"). Camera, recording, demo preparation, webcam,
// shots and cues are not part of it.
struct LookPreset {
    static constexpr const char* kFileExtension = "mirovanlook";
    static constexpr const char* kContentType = "app.mirovan.look";

    BackgroundKind backgroundKind = BackgroundKind::wallpaper;
    double wallpaperBlur = 0;
    double ambientIntensity = 0;
    AmbientStyle ambientStyle = AmbientStyle::glow;
    RGBAColor ambientBase;
    int gradientIndex = 0;
    std::optional<int> motionIndex;
    RGBAColor color;
    std::optional<std::string> imagePath;
    double stagePhoneScale = 0;
    Point stagePhoneOffset;
    double shadowIntensity = 0;
    CanvasAspect canvasAspect = CanvasAspect::free;
    FrameSelection frameSelection;
    GenericFrameStyle genericFrame;
    bool showsFrontCamera = true;
    bool showsTouches = true;
    TouchStyle touchStyle = TouchStyle::ring;
    RGBAColor touchColor;
    bool adaptsTouchColor = true;
    bool smoothsPointer = true;

    // The preset fields of `look`; the motion index is always present.
    static LookPreset from(const Appearance& look);
    // `look` with the preset's fields; an absent motion index becomes 0 and an absent
    // image path clears the look's.
    Appearance applied(Appearance look) const;

    friend bool operator==(const LookPreset&, const LookPreset&) = default;
};

// Strict: every key but "motionIndex" and "imagePath" is required and must decode
// (nested values follow their own rules); unknown keys are ignored.
template <>
struct JsonCoder<LookPreset> {
    static LookPreset decode(JsonNode json);
    static Json encode(const LookPreset& preset);
};

}  // namespace mirovan
