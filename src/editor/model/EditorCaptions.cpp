// Adding and changing captions, and captions from speech.
#include "editor/model/EditorCaptions.h"

#include <algorithm>
#include <cmath>

#include "editor/model/TimedBlockLists.h"
#include "model/project/edit/BlockClipboard.h"
#include "model/project/edit/EditOperations.h"

namespace mirovan {

// Holds a reference to the owner's pointer, not to the pipeline itself, so a pipeline made or
// swapped later is seen here. Both arguments must outlive this object.
EditorCaptions::EditorCaptions(EditorCore& core, const std::unique_ptr<FramePipeline>& pipeline)
    : m_core(core), m_pipeline(pipeline) {}

// --- Captions ------------------------------------------------------------------------------

void EditorCaptions::addCaptionAtPlayhead(double outputTime) {
    const double s = m_core.timeline().sourceTime(outputTime);
    // Captions are stored in recording time, so the free gap is searched around the source time,
    // up to the recording's end. No caption is added when s has no gap or no more than the
    // shortest block length is left after it.
    const auto gap = freeGapAround(spansOf(m_core.edits().captions), s, m_core.recordingDuration());
    if (!gap || !(gap->second - s > kShortestTimelineBlock))
        return;
    CaptionLine line;
    line.start = s;
    // Two seconds unless the next obstacle comes sooner: with s = 10, a gap ending at 20 gives 10
    // to 12, one ending at 11.2 gives 10 to 11.2.
    line.end = std::min(gap->second, s + 2);
    m_core.edit(std::nullopt, [&](ProjectEdits& e) { addCaption(e, line); });
    m_core.setPlayhead(outputTime);
    // Selected only after the edit, since selectedCaption() looks the selection up among the
    // stored captions.
    m_core.setSelection(EditorSelection::caption(line.id));
}

std::optional<CaptionLine> EditorCaptions::selectedCaption() const {
    return selectedOf(m_core.selection().get(), EditorSelection::Kind::caption, m_core.edits().captions);
}

std::optional<CaptionLine> EditorCaptions::captionAtPlayhead() const {
    if (!m_core.edits().showsCaptions)
        return std::nullopt;
    return CaptionLine::lineAt(m_core.edits().captions, m_core.timeline().sourceTime(m_core.playhead().get()));
}

std::optional<Rect> EditorCaptions::captionFrameAtPlayhead() const {
    // The pipeline takes the output time as it is, unlike lineAt() above, which needs recording
    // time.
    return m_pipeline ? m_pipeline->captionRect(m_core.playhead().get()) : std::nullopt;
}

// An unknown id changes nothing, and edit() then drops the unchanged copy without an undo step.
void EditorCaptions::setCaptionText(ProjectEdits& edits, const Uuid& id, const std::string& text) {
    for (CaptionLine& line : edits.captions)
        if (line.id == id) {
            line.text = text;
            return;
        }
}

void EditorCaptions::addCaption(ProjectEdits& edits, const CaptionLine& line) {
    insertSorted(edits.captions, line);
    // Without this a caption added while captions are hidden would stay invisible.
    edits.showsCaptions = true;
}

void EditorCaptions::removeCaption(ProjectEdits& edits, const Uuid& id) {
    std::erase_if(edits.captions, [&](const CaptionLine& line) { return line.id == id; });
}

// --- Specialised edits ---------------------------------------------------------------------

void EditorCaptions::editCaptionStyle(const EditorCore::Key& key, const std::function<void(CaptionStyle&)>& change) {
    m_core.edit(key, [&](ProjectEdits& e) {
        CaptionStyle& style = e.captionStyle;
        change(style);
        // Limits are applied after the callback, so it may write any value. The horizontal
        // position also snaps to the centre: 0.515 becomes 0.5, while 0.53 stays.
        style.size = std::clamp(style.size, CaptionStyle::kSmallestSize, CaptionStyle::kLargestSize);
        style.position = std::clamp(style.position, 0.06, 0.94);
        style.horizontal = std::clamp(style.horizontal, 0.1, 0.9);
        if (std::abs(style.horizontal - 0.5) <= 0.02)
            style.horizontal = 0.5;
    });
}
void EditorCaptions::editShowsCaptions(bool shows) {
    m_core.edit(std::nullopt, [&](ProjectEdits& e) { e.showsCaptions = shows; });
}
void EditorCaptions::editSetCaptions(std::vector<CaptionLine> captions) {
    m_core.edit(std::nullopt, [&](ProjectEdits& e) {
        // Replaces the whole list, captions typed by hand included; an empty list clears it.
        e.captions = captions;
        e.showsCaptions = true;
    });
}

// --- Captions from speech --------------------------------------------------------------

void EditorCaptions::transcribeCaptions() {
    if (m_core.isClosed() || m_isTranscribing.get() || !m_core.services().transcriber)
        return;
    m_isTranscribing.set(true);
    m_transcriptionError.set(std::nullopt);
    // The task gets a weak reference to this part and its own copy of the content, so it does not
    // keep the editor alive while it waits.
    m_transcription = spawn(m_core.services().main,
                            runTranscription(m_core.weak(this), m_core.services().transcriber, m_core.content()));
}

Task<void> EditorCaptions::runTranscription(EditorPartRef<EditorCaptions> self,
                                            std::shared_ptr<Transcriber> transcriber, ProjectContent content) {
    std::vector<CaptionLine> lines;
    std::optional<std::string> failure;
    try {
        lines = co_await transcriber->captions(content);
    } catch (const CancelledError&) {
        // Passed on so that a cancelled transcription is not reported as an error.
        throw;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // The editor may have gone or closed during the wait, so both are checked before any member is
    // touched. A failure leaves the existing captions as they were.
    auto captions = self.lock();
    if (!captions || captions->m_core.isClosed())
        co_return;
    if (failure)
        captions->m_transcriptionError.set(failure);
    else
        captions->editSetCaptions(std::move(lines));
    captions->m_isTranscribing.set(false);
}

void EditorCaptions::endForClosing() { m_transcription = TaskHandle(); }

}  // namespace mirovan
