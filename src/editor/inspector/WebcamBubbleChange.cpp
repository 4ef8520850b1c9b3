/*
 * Splits a bubble change into style, visibility and placement; style and placement are written
 * only when they differ, visibility every time.
 */
#include "editor/inspector/WebcamBubbleChange.h"

#include "model/project/edit/EditOperations.h"

namespace mirovan {

void changeWebcamBubble(ProjectEdits& edits, const WebcamBubble& before, const WebcamBubble& after,
                        double sourceTime, double outputTime) {
    if (!(after.style() == before.style())) {
        // Clearing each move's own style leaves the project bubble's style, applied below, in
        // charge.
        for (WebcamKeyframe& move : edits.webcamMoves)
            move.style.reset();
        for (CameraTake& take : edits.cameraTakes)
            for (WebcamKeyframe& move : take.moves)
                move.style.reset();
        edits.webcam.applyStyle(after.style());
    }
    edits.webcam.isVisible = after.isVisible;
    const bool placed = after.center == before.center && after.size == before.size && after.stretch == before.stretch;
    if (!placed)
        moveWebcam(edits, after, sourceTime, outputTime);
}

}  // namespace mirovan
