#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "editor/model/EditorCore.h"
#include "editor/model/FramePipeline.h"
#include "model/look/StageCamera.h"
#include "model/project/webcam/WebcamBubble.h"
#include "model/project/webcam/WebcamCue.h"
#include "model/project/webcam/WebcamKeyframe.h"
#include "platform/core/Geometry.h"
#include "platform/core/Signal.h"

namespace mirovan {

// The webcam's cues on the timeline and its bubble at the playhead, as the document has
// them: a handle the editor makes for each use, with no state of its own.
class EditorWebcamCues {
public:
    struct View {
        EditorCore& core;
        const std::unique_ptr<FramePipeline>& pipeline;
        const Observed<StageCamera>& shownCamera;
        // The output canvas in stage points, and its aspect (width ÷ height).
        std::function<Size()> canvasSize;
        std::function<double()> canvasAspect;
    };

    explicit EditorWebcamCues(View view) : m_view(std::move(view)) {}

    void addWebcamCue(WebcamMode mode, double outputTime);
    std::optional<WebcamCue> selectedWebcamCue() const;
    WebcamBubble webcamBubbleAtPlayhead() const;
    // The bubble as the renderer draws it at the playhead (normalised to the canvas);
    // none without a renderer, a webcam picture or a shown bubble.
    std::optional<WebcamPose> webcamPoseAtPlayhead() const;
    void moveWebcamBubble(Point center);
    static void addWebcamCue(ProjectEdits& edits, const WebcamCue& cue);
    static void setWebcamCueMode(ProjectEdits& edits, const Uuid& id, WebcamMode mode);

    // The canvas aspect a camera bubble gesture works in: the drawn picture's, so the
    // bubble stays under the pointer; the canvas's until there is a renderer.
    double bubbleCanvasAspect() const;

private:
    View m_view;
};

}  // namespace mirovan
