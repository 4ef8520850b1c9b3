#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/speech/Transcriber.h"
#include "editor/model/EditorCore.h"
#include "editor/model/FramePipeline.h"
#include "media/project/ProjectContent.h"
#include "model/project/edit/CaptionLine.h"
#include "platform/core/Geometry.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

namespace mirovan {

// The captions of the edit: lines added and changed on the timeline, their style, and
// lines made from the recorded speech, one transcription at a time.
class EditorCaptions {
public:
    EditorCaptions(EditorCore& core, const std::unique_ptr<FramePipeline>& pipeline);
    EditorCaptions(const EditorCaptions&) = delete;
    EditorCaptions& operator=(const EditorCaptions&) = delete;

    void addCaptionAtPlayhead(double outputTime);
    std::optional<CaptionLine> selectedCaption() const;
    std::optional<CaptionLine> captionAtPlayhead() const;
    // The drawn caption's box at the playhead (normalised to the output, top-left
    // origin); none without a renderer or without words shown there.
    std::optional<Rect> captionFrameAtPlayhead() const;
    static void setCaptionText(ProjectEdits& edits, const Uuid& id, const std::string& text);
    static void addCaption(ProjectEdits& edits, const CaptionLine& line);
    static void removeCaption(ProjectEdits& edits, const Uuid& id);

    // The specialised edits of captions.
    void editCaptionStyle(const EditorCore::Key& key, const std::function<void(CaptionStyle&)>& change);
    void editShowsCaptions(bool shows);
    void editSetCaptions(std::vector<CaptionLine> captions);

    // Captions from speech.
    void transcribeCaptions();
    const Observed<bool>& isTranscribing() const { return m_isTranscribing; }
    const Observed<std::optional<std::string>>& transcriptionError() const { return m_transcriptionError; }
    // As the editor closes: a transcription under way is dropped and changes nothing.
    void endForClosing();

private:
    static Task<void> runTranscription(EditorPartRef<EditorCaptions> self, std::shared_ptr<Transcriber> transcriber,
                                       ProjectContent content);

    EditorCore& m_core;
    const std::unique_ptr<FramePipeline>& m_pipeline;
    Observed<bool> m_isTranscribing{false};
    Observed<std::optional<std::string>> m_transcriptionError;
    TaskHandle m_transcription;
};

}  // namespace mirovan
