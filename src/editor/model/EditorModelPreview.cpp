// The still preview of the playhead while playback is stopped.
#include "editor/model/EditorModel.h"

namespace mirovan {

void EditorModel::rebuildRenderer(bool reusesLayers) {
    if (!m_pipeline || m_closed)
        return;
    m_pipeline->rebuild(renderedEdits(), m_previewDetail, reusesLayers);
    if (!m_isPlaying.get())
        schedulePreview();
}

void EditorModel::schedulePreview() {
    if (!m_pipeline || m_closed)
        return;
    m_needsPreview = true;
    if (!m_previewTask.isDone())
        return;
    m_previewTask = spawn(m_services.main, refreshPreview(weak_from_this()));
}

void EditorModel::cancelPreview() {
    m_previewTask = TaskHandle();
    m_needsPreview = false;
}

bool EditorModel::editingStateChanged() const {
    if (m_isPlaying.get())
        return false;
    const auto& selected = m_selection.get();
    return selected && (selected->kind == EditorSelection::Kind::zoom || selected->kind == EditorSelection::Kind::mask);
}

Task<void> EditorModel::refreshPreview(std::weak_ptr<EditorModel> weak) {
    for (;;) {
        std::shared_ptr<FramePlayer> player;
        double t = 0;
        {
            auto model = weak.lock();
            if (!model || !model->m_needsPreview || model->m_isPlaying.get() || !model->m_pipeline->hasRenderer())
                co_return;
            model->m_needsPreview = false;
            player = model->m_pipeline->makePlayer();
            t = model->m_playhead.get();
        }
        co_await player->prime(t);
        PlaybackFrame frame = co_await player->frame(t, 0);
        auto model = weak.lock();
        if (!model || model->m_isPlaying.get())
            co_return;
        model->showFrame(frame.image, frame.camera);
    }
}

}  // namespace mirovan
