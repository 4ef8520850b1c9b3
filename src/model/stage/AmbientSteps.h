#pragma once

#include <optional>
#include <vector>

#include "model/look/LookEnums.h"
#include "model/look/RGBAColor.h"

namespace mirovan {

// One palette of the ambient background: what is drawn and what was last sampled.
// Fill palettes are 4 × 4 colours, glow palettes 6 × 12, rows top first; empty lists
// mean that nothing was sampled yet.
struct AmbientTrack {
    AmbientStyle style = AmbientStyle::fill;
    std::vector<RGBAColor> current;
    std::vector<RGBAColor> target;

    void clear() {
        current.clear();
        target.clear();
    }
};

// The steps the live ambient background and the offline renderer share; they carry their
// constants and keep no state.
namespace ambient {

constexpr int fillColumns = 4;
constexpr int fillRows = 4;
constexpr int glowColumns = 6;
constexpr int glowRows = 12;
// A sample's fade: one tick at 15 Hz plus a little, so fades join up.
constexpr double sampleFade = 1.0 / 15.0 + 0.01;
constexpr double styleCrossfade = 0.6;

// Per channel a + (b − a) × t over the shorter list, alpha 1.
std::vector<RGBAColor> mixColors(const std::vector<RGBAColor>& from, const std::vector<RGBAColor>& to, double t);
// Moves `current` toward `target` for `dt` seconds (time constant 0.45 s); answers
// whether some colour moved by more than 0.002 summed over its channels.
bool easeColor(AmbientTrack& track, double dt);
// The fill target: the boosted grid pulled toward `base` by `intensity`.
std::vector<RGBAColor> fillTarget(const std::vector<RGBAColor>& grid, const RGBAColor& base, double intensity);
// 0…1 strength of the glow for the look's ambient intensity.
double strength(double intensity);
// A role's layer opacity at `time` after a style change from `from` at `changedAt`: a
// 0.5 s smoothstep crossfade.
double roleOpacity(AmbientStyle role, AmbientStyle style, std::optional<AmbientStyle> from, double changedAt,
                   double time);

// Which picture a newly shown one fades from: nothing without an old picture, else the
// old one unless it was itself still less than half-way through its fade.
enum class FadeSource { none, oldImage, oldPrevious };
FadeSource fadeSource(bool hasOld, bool oldHasPrevious, double oldFade, double oldShownAt, double now);

}  // namespace ambient

}  // namespace mirovan
