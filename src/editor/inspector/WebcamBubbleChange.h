#pragma once

#include "model/project/edit/ProjectEdits.h"

namespace mirovan {

// Applies a change of the camera bubble made at the playhead (source time `sourceTime`,
// edited time `outputTime`) to the whole project: a new style replaces the style of
// every camera move (takes included) and of the project's bubble, visibility is the
// project's, and a new placement moves and scales every move alike.
void changeWebcamBubble(ProjectEdits& edits, const WebcamBubble& before, const WebcamBubble& after,
                        double sourceTime, double outputTime);

}  // namespace mirovan
