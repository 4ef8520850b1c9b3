#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QImage>

#include "analysis/install/SmartMaskSetup.h"
#include "analysis/smartmask/SmartMaskSelector.h"
#include "editor/model/MaskTracking.h"
#include "media/project/ProjectContent.h"
#include "model/mask/MaskFollowing.h"
#include "model/mask/SmartMaskFrames.h"
#include "platform/core/Task.h"

namespace mirovan {

// How a selection is shown: a highlight over the preview and the outline of the object.
struct SelectionDrawing {
    std::optional<QImage> highlight;
    std::vector<Point> contour;
};

// What the editor's mask editing needs of the video analysis, behind one seam so that
// tests run it on virtual time. Calls may be awaited from the main thread; the heavy work
// runs elsewhere. Progress callbacks may come from any thread.
class MaskAnalysis {
public:
    using Progress = std::function<void(double)>;

    virtual ~MaskAnalysis() = default;

    // Whether this analysis can follow masks that way at all.
    virtual bool follows(MaskMotionMode mode) const = 0;

    // Setup: loads the installed models once; throws SmartMaskLoadError.
    virtual Task<void> loadModels() = 0;

    // Selector.
    virtual Task<PickedMask> select(const SmartMaskPrompt& prompt, const ProjectContent& content) = 0;
    // The share of the frame each candidate level (0, 1, 2) covers.
    virtual Task<std::array<double, 3>> levelCoverage(const SmartMaskPrompt& prompt,
                                                      const ProjectContent& content) = 0;
    // The text lines of the frame at `time`; failures answer no lines.
    virtual Task<std::vector<TextLine>> recognizeText(const ProjectContent& content, double time) = 0;
    // Highlight and outline of a selection on its frame; a prompt that `takesAway` is
    // highlighted by its refined mask, which keeps the cut, any other by its fitted outline.
    virtual Task<SelectionDrawing> drawSelection(const PickedMask& selection, const ProjectContent& content,
                                                 bool takesAway) = 0;

    // Tracker: one prompt followed over lower…upper and cleaned by the kind of prompt.
    virtual Task<SmartMaskFrames> trackPrompt(const SmartMaskPrompt& prompt, double lower, double upper,
                                              const ProjectContent& content, std::optional<double> giveUpAfter,
                                              Progress progress) = 0;

    // Template search: the keys found at each sample time; progress counts over `total`
    // samples, the backward search starting after `offset` of them. `then` are the sample
    // times of the search that comes next, whose first pictures may be read meanwhile.
    virtual Task<std::vector<MaskKey>> searchTemplate(const std::vector<double>& times,
                                                      const std::vector<double>& then, const Rect& rect,
                                                      const ProjectContent& content, std::size_t offset,
                                                      std::size_t total, Progress progress) = 0;

    // Text following: where `target` is seen on the recording's frames, starting near `hint`.
    virtual Task<std::vector<TextSighting>> trackText(const std::string& target, const Rect& hint, double time,
                                                      const ProjectContent& content, Progress progress) = 0;

    // Store: the decoded frames file `name` of the recording's bundle, or null when
    // unreadable or longer than the recording's movie.
    virtual std::shared_ptr<const SmartMaskFrames> frames(const std::string& name, const ProjectContent& content) = 0;
    // Drops what the store holds of the bundle's files, when its editor closes.
    virtual void forget(const std::filesystem::path& bundle) = 0;
    // Drops the decoded frames of files no edit of the open project names any more.
    virtual void forgetFrames(const std::vector<std::string>& names, const std::filesystem::path& bundle) = 0;
    // Frames-file writer: encodes and writes a new "<UUID>.smartmask" off the main thread.
    virtual Task<std::string> writeFrames(SmartMaskFrames frames, std::filesystem::path bundle) = 0;
    // Outline: the object's contour on frame `index`, from the recording picture near it.
    virtual Task<std::vector<Point>> outline(std::shared_ptr<const SmartMaskFrames> frames, std::size_t index,
                                             const ProjectContent& content) = 0;
};

}  // namespace mirovan
