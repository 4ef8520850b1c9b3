#pragma once

#include <vector>

#include "media/scene/AmbientBackground.h"
#include "media/scene/AmbientOverlay.h"
#include "media/scene/RecordingScene.h"
#include "model/look/Appearance.h"

namespace mirovan {

// The live ambient fill and glow over the stage background of the ambient kind, as
// `ambient` shows them now; the glow is transparent while the phone is off the stage.
// Nothing for another kind. The stage and its screenshots draw the same layers.
std::vector<AmbientOverlay> liveAmbientOverlays(const Appearance& look, const RecordingScene& scene,
                                                const AmbientBackground& ambient, bool isPhonePresent);

// The motion background of the motion kind at the moment `secondsSinceReferenceDate`
// (its phase runs over an hour), over the scene's canvas at `scale` pixels a point;
// nothing for another kind.
std::vector<AmbientOverlay> liveMotionOverlays(const Appearance& look, const RecordingScene& scene,
                                               double secondsSinceReferenceDate, double scale = 2);

}  // namespace mirovan
