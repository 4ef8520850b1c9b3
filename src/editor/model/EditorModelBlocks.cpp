// Adding and changing captions and webcam cues, and what the renderer reads of the layout.
#include "editor/model/EditorModel.h"

#include <algorithm>

#include "media/scene/WebcamPoseAt.h"

namespace mirovan {

namespace {

template <class Block>
std::vector<TimeSpan> spansOf(const std::vector<Block>& blocks) {
    std::vector<TimeSpan> spans;
    spans.reserve(blocks.size());
    for (const Block& block : blocks)
        spans.emplace_back(block.start, block.end);
    return spans;
}

template <class Block>
void insertSorted(std::vector<Block>& blocks, const Block& block) {
    blocks.push_back(block);
    std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.start < b.start; });
}

template <class Block>
std::optional<Block> selectedOf(const std::optional<EditorSelection>& selection, EditorSelection::Kind kind,
                                const std::vector<Block>& blocks) {
    if (!selection || selection->kind != kind)
        return std::nullopt;
    for (const Block& block : blocks)
        if (block.id == selection->id)
            return block;
    return std::nullopt;
}

}  // namespace

// --- Captions ------------------------------------------------------------------------------

void EditorModel::addCaptionAtPlayhead(double outputTime) {
    const double s = timeline().sourceTime(outputTime);
    const auto gap = freeGapAround(spansOf(m_storedEdits.captions), s, recordingDuration());
    if (!gap || !(gap->second - s > kShortestTimelineBlock))
        return;
    CaptionLine line;
    line.start = s;
    line.end = std::min(gap->second, s + 2);
    edit(std::nullopt, [&](ProjectEdits& e) { addCaption(e, line); });
    setPlayhead(outputTime);
    setSelection(EditorSelection::caption(line.id));
}

std::optional<CaptionLine> EditorModel::selectedCaption() const {
    return selectedOf(m_selection.get(), EditorSelection::Kind::caption, m_storedEdits.captions);
}

std::optional<CaptionLine> EditorModel::captionAtPlayhead() const {
    if (!m_storedEdits.showsCaptions)
        return std::nullopt;
    return CaptionLine::lineAt(m_storedEdits.captions, timeline().sourceTime(m_playhead.get()));
}

void EditorModel::setCaptionText(ProjectEdits& edits, const Uuid& id, const std::string& text) {
    for (CaptionLine& line : edits.captions)
        if (line.id == id) {
            line.text = text;
            return;
        }
}

void EditorModel::addCaption(ProjectEdits& edits, const CaptionLine& line) {
    insertSorted(edits.captions, line);
    edits.showsCaptions = true;
}

void EditorModel::removeCaption(ProjectEdits& edits, const Uuid& id) {
    std::erase_if(edits.captions, [&](const CaptionLine& line) { return line.id == id; });
}

// --- Renderer readings -------------------------------------------------------------------

std::optional<PhonePlacement> EditorModel::placement() const {
    return m_pipeline ? m_pipeline->placement() : std::nullopt;
}

std::optional<double> EditorModel::zoomLimit() const { return m_pipeline ? m_pipeline->zoomLimit() : std::nullopt; }

std::optional<Rect> EditorModel::captionFrameAtPlayhead() const {
    return m_pipeline ? m_pipeline->captionRect(m_playhead.get()) : std::nullopt;
}

// --- Webcam cues -------------------------------------------------------------------------------

void EditorModel::addWebcamCue(WebcamMode mode, double outputTime) {
    const double s = timeline().sourceTime(outputTime);
    const auto gap = freeGapAround(spansOf(m_storedEdits.webcamCues), s, recordingDuration());
    if (!gap || !(gap->second - s > 0.5))
        return;
    WebcamCue cue;
    cue.start = s;
    cue.end = std::min(gap->second, s + 3);
    cue.mode = mode;
    edit(std::nullopt, [&](ProjectEdits& e) { addWebcamCue(e, cue); });
    setPlayhead(outputTime);
    setSelection(EditorSelection::webcamCue(cue.id));
}

std::optional<WebcamCue> EditorModel::selectedWebcamCue() const {
    return selectedOf(m_selection.get(), EditorSelection::Kind::webcamCue, m_storedEdits.webcamCues);
}

WebcamBubble EditorModel::webcamBubbleAtPlayhead() const {
    const double t = m_playhead.get();
    return webcamPlacementAt(m_storedEdits, timeline().sourceTime(t), t);
}

std::optional<WebcamPose> EditorModel::webcamPoseAtPlayhead() const {
    if (!m_pipeline || !m_pipeline->placement())
        return std::nullopt;
    const double t = m_playhead.get();
    // The bubble as drawn in the preview: one that shrinks during zooms is as small as
    // the shown camera's zoom makes it.
    return webcamPoseAt(m_storedEdits, !m_content.webcam.empty(), timeline().sourceTime(t), t,
                        m_still.shownCamera().get().zoom, canvasSize());
}

void EditorModel::moveWebcamBubble(Point center) {
    const double t = m_playhead.get();
    const double s = timeline().sourceTime(t);
    const WebcamBubble current = webcamBubbleAtPlayhead();
    WebcamBubble wanted = current;
    wanted.center = center;
    ProjectEdits copy = m_storedEdits;
    if (!(wanted.center == current.center))
        moveWebcam(copy, wanted, s, t);
    commit("webcam-move", copy);
}

void EditorModel::addWebcamCue(ProjectEdits& edits, const WebcamCue& cue) {
    insertSorted(edits.webcamCues, cue);
    edits.webcam.isVisible = true;
}

void EditorModel::setWebcamCueMode(ProjectEdits& edits, const Uuid& id, WebcamMode mode) {
    for (WebcamCue& cue : edits.webcamCues)
        if (cue.id == id) {
            cue.mode = mode;
            return;
        }
}

}  // namespace mirovan
