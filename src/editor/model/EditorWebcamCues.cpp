// Adding and changing webcam cues, and moving the bubble.
#include "editor/model/EditorWebcamCues.h"

#include <algorithm>

#include "editor/model/TimedBlockLists.h"
#include "media/scene/WebcamPoseAt.h"
#include "model/project/edit/BlockClipboard.h"
#include "model/project/edit/EditOperations.h"

namespace mirovan {

// Places webcam cues on the timeline, and reads or moves the bubble at the playhead. Cues lie in
// source time while the playhead runs in output time, so the core's timeline converts between them
// before a cue or a bubble is looked up. Changes go into the document through the core's edit or
// commit. The two static helpers only alter the ProjectEdits they are given, so they can also
// serve inside a larger edit.
void EditorWebcamCues::addWebcamCue(WebcamMode mode, double outputTime) {
    EditorCore& core = m_view.core;
    const double s = core.timeline().sourceTime(outputTime);
    const auto gap = freeGapAround(spansOf(core.edits().webcamCues), s, core.recordingDuration());
    // More than half a second must be free after s. With s at 10, a gap ending at 10.4 adds
    // nothing, one ending at 12 gives a cue from 10 to 12, and a longer one a cue from 10 to 13.
    if (!gap || !(gap->second - s > 0.5))
        return;
    WebcamCue cue;
    cue.start = s;
    cue.end = std::min(gap->second, s + 3);
    cue.mode = mode;
    core.edit(std::nullopt, [&](ProjectEdits& e) { addWebcamCue(e, cue); });
    core.setPlayhead(outputTime);
    core.setSelection(EditorSelection::webcamCue(cue.id));
}

std::optional<WebcamCue> EditorWebcamCues::selectedWebcamCue() const {
    return selectedOf(m_view.core.selection().get(), EditorSelection::Kind::webcamCue, m_view.core.edits().webcamCues);
}

WebcamBubble EditorWebcamCues::webcamBubbleAtPlayhead() const {
    const double t = m_view.core.playhead().get();
    return webcamPlacementAt(m_view.core.edits(), m_view.core.timeline().sourceTime(t), t);
}

std::optional<WebcamPose> EditorWebcamCues::webcamPoseAtPlayhead() const {
    if (!m_view.pipeline || !m_view.pipeline->placement())
        return std::nullopt;
    const EditorCore& core = m_view.core;
    const double t = core.playhead().get();
    // The bubble as drawn in the preview: one that shrinks during zooms is as small as
    // the shown camera's zoom makes it.
    return webcamPoseAt(core.edits(), !core.content().webcam.empty(), core.timeline().sourceTime(t), t,
                        m_view.shownCamera.get().zoom, m_view.canvasSize());
}

void EditorWebcamCues::moveWebcamBubble(Point center) {
    EditorCore& core = m_view.core;
    const double t = core.playhead().get();
    const double s = core.timeline().sourceTime(t);
    const WebcamBubble current = webcamBubbleAtPlayhead();
    // Starting from the bubble in force at the playhead keeps its size and style; only the centre
    // differs.
    WebcamBubble wanted = current;
    wanted.center = center;
    ProjectEdits copy = core.edits();
    if (!(wanted.center == current.center))
        moveWebcam(copy, wanted, s, t);
    core.commit("webcam-move", copy);
}

void EditorWebcamCues::addWebcamCue(ProjectEdits& edits, const WebcamCue& cue) {
    insertSorted(edits.webcamCues, cue);
    // Adding a cue also turns the webcam on, even if the document had it hidden.
    edits.webcam.isVisible = true;
}

void EditorWebcamCues::setWebcamCueMode(ProjectEdits& edits, const Uuid& id, WebcamMode mode) {
    for (WebcamCue& cue : edits.webcamCues)
        if (cue.id == id) {
            cue.mode = mode;
            return;
        }
}

double EditorWebcamCues::bubbleCanvasAspect() const {
    // A 1920 × 1080 output gives about 1.78; the floor of 1 on the height avoids dividing by zero.
    if (const auto size = m_view.pipeline ? m_view.pipeline->outputSize() : std::nullopt)
        return double(size->width) / std::max(size->height, 1);
    return m_view.canvasAspect();
}

}  // namespace mirovan
