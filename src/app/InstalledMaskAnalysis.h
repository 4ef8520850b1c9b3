#pragma once

#include <memory>
#include <optional>

#include "analysis/smartmask/FrameTemplateSearch.h"
#include "editor/model/MaskAnalysis.h"

namespace mirovan {

class Executor;
class SmartMaskModelFolder;

// The editor's mask analysis on the installed smart-mask networks: one selector per open
// editor, the tracker, the template search, the store of frames files and the English
// text reader. Follows and writes run on `workers`, picks on threads of their own
// (`picks`), so a pick never queues behind a follow that holds a worker for its whole
// run; network runs of picks also take priority over those of follows through the
// process's inference gate. Text following reads the frames with the
// English text reader.
class InstalledMaskAnalysis final : public MaskAnalysis {
public:
    InstalledMaskAnalysis(std::shared_ptr<SmartMaskSetup> setup, Executor& workers, Executor& picks,
                          SmartMaskModelFolder& models);

    bool follows(MaskMotionMode mode) const override;
    Task<void> loadModels() override;
    Task<PickedMask> select(const SmartMaskPrompt& prompt, const ProjectContent& content) override;
    Task<std::array<double, 3>> levelCoverage(const SmartMaskPrompt& prompt, const ProjectContent& content) override;
    Task<std::vector<TextLine>> recognizeText(const ProjectContent& content, double time) override;
    Task<SelectionDrawing> drawSelection(const PickedMask& selection, const ProjectContent& content,
                                         bool takesAway) override;
    Task<SmartMaskFrames> trackPrompt(const SmartMaskPrompt& prompt, double lower, double upper,
                                      const ProjectContent& content, std::optional<double> giveUpAfter,
                                      Progress progress) override;
    Task<std::vector<MaskKey>> searchTemplate(const std::vector<double>& times, const std::vector<double>& then,
                                              const Rect& rect, const ProjectContent& content, std::size_t offset,
                                              std::size_t total, Progress progress) override;
    Task<std::vector<TextSighting>> trackText(const std::string& target, const Rect& hint, double time,
                                              const ProjectContent& content, Progress progress) override;
    std::shared_ptr<const SmartMaskFrames> frames(const std::string& name, const ProjectContent& content) override;
    void forget(const std::filesystem::path& bundle) override;
    void forgetFrames(const std::vector<std::string>& names, const std::filesystem::path& bundle) override;
    Task<std::string> writeFrames(SmartMaskFrames frames, std::filesystem::path bundle) override;
    Task<std::vector<Point>> outline(std::shared_ptr<const SmartMaskFrames> frames, std::size_t index,
                                     const ProjectContent& content) override;

    // The selection's highlight and outline on its picture (nothing without one): the
    // highlight of the refined mask for a prompt that `takesAway`, else the fitted one.
    static SelectionDrawing drawingOf(const PickedMask& selection, bool takesAway);
    // The outline of frame `index` of followed frames over the picture shown then, as the
    // points of its first polygon, normalised to the picture.
    static std::vector<Point> outlineOn(const SmartMaskFrames& frames, std::size_t index, const QImage& picture);

private:
    std::shared_ptr<SmartMaskSetup> m_setup;
    Executor* m_workers;
    Executor* m_picks;
    SmartMaskModelFolder* m_models;
    std::shared_ptr<SmartMaskSelector> m_selector;
    // The pictures of a content follow's forward search, kept for its backward search: one
    // decoder and one set of gray cells serve both.
    struct ContentPictures {
        ProjectBundle bundle;
        std::vector<VideoSegment> segments;
        FrameTemplateSearch::FramePictures pictures;
    };
    std::optional<ContentPictures> m_contentPictures;
};

}  // namespace mirovan
