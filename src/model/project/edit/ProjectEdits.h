#pragma once

#include <vector>

#include "model/look/Appearance.h"
#include "model/look/CameraSettings.h"
#include "model/mask/MaskRegion.h"
#include "model/project/audio/AudioMix.h"
#include "model/project/edit/CameraMode.h"
#include "model/project/edit/CameraTake.h"
#include "model/project/edit/CaptionLine.h"
#include "model/project/edit/ClipSlice.h"
#include "model/project/webcam/WebcamCue.h"
#include "model/project/webcam/WebcamKeyframe.h"
#include "model/project/zoom/ZoomBlock.h"
#include "platform/core/EnumCoding.h"
#include "platform/core/UnknownKeys.h"

namespace mirovan {

// The editable state of one project ("project.json"): how the recording is cut,
// zoomed, masked, captioned, mixed and decorated. A plain value: the editor copies it
// for every change and compares the copy with the original.
struct ProjectEdits {
    CanvasAspect aspect = CanvasAspect::free;
    Appearance look;
    std::vector<ClipSlice> slices;
    std::vector<ZoomBlock> zooms;
    CameraMode cameraMode = CameraMode::zoomBlocks;
    std::vector<MaskRegion> masks;
    bool motionBlur = false;
    std::vector<CaptionLine> captions;
    bool showsCaptions = true;
    CaptionStyle captionStyle;
    WebcamBubble webcam;
    std::vector<WebcamCue> webcamCues;
    std::vector<WebcamKeyframe> webcamMoves;  // recording seconds
    std::vector<CameraTake> cameraTakes;      // edited seconds
    AudioMix audio;
    std::vector<double> removedFlags;
    // Top-level keys written by another version; they take part in equality.
    UnknownKeys unknownKeys;

    // The recorded flags, in order, that no removed flag lies within 0.0001 s of.
    std::vector<double> visibleFlags(const std::vector<double>& flags) const;

    friend bool operator==(const ProjectEdits&, const ProjectEdits&) = default;
};

template <>
struct JsonCoder<ProjectEdits> {
    // Five keys are required; the rest fall back to their defaults when absent or
    // null. A malformed value anywhere fails the whole document, and so does a cut beyond
    // the edit limits. Unknown keys are kept, here and in the nested records. A block or
    // slice repeating an earlier id gets a fresh one.
    static ProjectEdits decode(JsonNode json);
    // Writes the kept unknown keys first, then all 16 known keys.
    static Json encode(const ProjectEdits& edits);
};

}  // namespace mirovan
