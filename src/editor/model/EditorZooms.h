#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "editor/model/EditorCore.h"
#include "editor/model/EditorServices.h"
#include "editor/model/FramePipeline.h"
#include "model/project/recording/TapEvent.h"
#include "platform/core/Task.h"

namespace mirovan {

// Zoom blocks: added at the playhead, aimed at the taps under them or framed on a part
// of the stage, and the zooms suggested from the recorded touches.
class EditorZooms {
public:
    EditorZooms(EditorCore& core, const std::unique_ptr<FramePipeline>& pipeline, const std::vector<TapEvent>& taps);
    EditorZooms(const EditorZooms&) = delete;
    EditorZooms& operator=(const EditorZooms&) = delete;

    void addZoomAtPlayhead();
    std::optional<ZoomBlock> selectedZoom() const;
    void aimZoomAtTaps(const Uuid& id);
    // Aims and sizes the zoom to show `rect`, given in normalised stage coordinates.
    void frameZoom(const Uuid& id, const Rect& rect);
    void removeZoom(const Uuid& id);
    void removeSuggestedZooms();
    int suggestionCount() const;

    // Replaces the suggested zooms with fresh ones from the recorded touches.
    void suggestZooms();
    // As the editor closes: a suggestion still on its way reaches the document no more.
    void endForClosing();

    // The specialised edits.
    void editKeepSuggestedZooms();
    void editRemoveSuggestions();
    void editReplaceZooms(std::vector<ZoomBlock> zooms);

    // Changes of a document, for edit().
    static void addZoom(ProjectEdits& edits, const ZoomBlock& zoom);
    static void updateZoom(ProjectEdits& edits, const Uuid& id, const std::function<void(ZoomBlock&)>& change);
    static void keepZoom(ProjectEdits& edits, const Uuid& id);
    static void replaceSuggestions(ProjectEdits& edits, const std::vector<ZoomBlock>& suggestions);

private:
    static Task<void> runZoomSuggestion(EditorPartRef<EditorZooms> self, EditorServices::GrabEventFrames grab,
                                        ProjectContent content);

    EditorCore& m_core;
    const std::unique_ptr<FramePipeline>& m_pipeline;
    const std::vector<TapEvent>& m_taps;
    TaskHandle m_zoomSuggestion;
};

}  // namespace mirovan
