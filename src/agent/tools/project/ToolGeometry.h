#pragma once

#include "media/project/ProjectRenderer.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// A recorded touch point (a fraction of the phone's rectangle) as a fraction of the
// renderer's stage.
Point stageRelativePoint(const ProjectRenderer& renderer, Point phoneRelative);
// The same point as a fraction of the screen video.
Point videoRelativePoint(const ProjectRenderer& renderer, Point phoneRelative);

}  // namespace mirovan
