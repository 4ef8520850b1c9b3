#pragma once

#include <memory>
#include <optional>

#include <QImage>

#include "media/project/PlaybackWorker.h"
#include "model/project/edit/ProjectEdits.h"
#include "model/project/recording/PhonePlacement.h"
#include "model/project/recording/ProjectMeta.h"
#include "platform/core/Task.h"

namespace mirovan {

// Draws the frames of one playback; made when play starts and dropped when it ends. It
// draws with the pipeline's newest renderer, so an edit during playback shows at once.
class FramePlayer {
public:
    virtual ~FramePlayer() = default;
    // Settles the drawing at edited time t before the first frame.
    virtual Task<void> prime(double t) = 0;
    // The frame at edited time t, `dt` seconds after the previous one.
    virtual Task<PlaybackFrame> frame(double t, double dt) = 0;
    // The masks the following frames treat apart (none at first).
    virtual void setEditingOverrides(const EditingOverrides&) {}
    // How far from the asked time the following frames' screen picture may be (0 at
    // first: exactly the recorded picture showing then).
    virtual void setTimeTolerance(double) {}
    // Blocks until the priming and frames it has started have ended; a player that draws
    // on its awaiter's thread has nothing to wait for.
    virtual void waitUntilIdle() {}
};

// What draws the edit for an editor: the renderer of the current document and the
// players of its playbacks.
class FramePipeline {
public:
    virtual ~FramePipeline() = default;
    // Replaces the renderer with one for `edits` at 1280 × 720 times `detail`.
    virtual void rebuild(const ProjectEdits& edits, double detail, bool reusesLayers) = 0;
    virtual bool hasRenderer() const = 0;
    virtual std::shared_ptr<FramePlayer> makePlayer() = 0;
    // The stage and the phone on it as the current renderer lays them out; none without
    // a renderer.
    virtual std::optional<PhonePlacement> placement() const { return std::nullopt; }
    // The phone in its frame at edited time t over the screen picture `video`, and the
    // share of the picture's width and height its clear margin takes on each side.
    struct FramedPhone {
        QImage image;
        double insetX = 0;
        double insetY = 0;
    };
    virtual std::optional<FramedPhone> phoneImage(const std::optional<QImage>&, double) const { return std::nullopt; }
    // The renderer's output picture size in pixels; none without a renderer.
    virtual std::optional<PixelDimensions> outputSize() const { return std::nullopt; }
    // The renderer's largest zoom of a block that does not crop; none without a renderer.
    virtual std::optional<double> zoomLimit() const { return std::nullopt; }
    // The caption's box at edited time t, normalised to the output with a top-left
    // origin; none without a renderer or without words shown then.
    virtual std::optional<Rect> captionRect(double) const { return std::nullopt; }
    // The phone screen's corner radius as a share of the stage width; none without a
    // renderer.
    virtual std::optional<double> screenCornerShare() const { return std::nullopt; }
    // The phone rectangle normalised to a canvas of `aspect`; none without a renderer.
    virtual std::optional<Rect> phoneRectForAspect(double) const { return std::nullopt; }
    // Mask rectangles are stored relative to the phone's video; the preview and its
    // clicks work on the stage. Without a renderer the two are taken as one.
    virtual Rect canvasRelativeRect(const Rect& videoRelative) const { return videoRelative; }
    virtual Rect videoRelativeRect(const Rect& canvasRelative) const { return canvasRelative; }
};

}  // namespace mirovan
