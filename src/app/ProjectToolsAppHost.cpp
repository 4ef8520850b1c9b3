/*
 * Passes each request on to the part of AppModel that handles it. Objects are looked up at each
 * call, so answers follow the current recorder and editors. The AppModel is held by reference and
 * must outlive this host.
 */
#include "app/ProjectToolsAppHost.h"

#include "app/AppModel.h"
#include "editor/model/EditorModel.h"
#include "media/recording/ProjectSession.h"

namespace mirovan {

MainExecutor& ProjectToolsAppHost::main() { return m_app.executor(); }

Executor& ProjectToolsAppHost::workers() { return m_app.background(); }

std::optional<std::filesystem::path> ProjectToolsAppHost::lastRecording() {
    const auto& clip = m_app.stage().recorder().lastClip.get();
    if (!clip)
        return std::nullopt;
    return clip->url;
}

std::optional<std::filesystem::path> ProjectToolsAppHost::recordingInProgress() {
    const ProjectSession* session = m_app.stage().recorder().session();
    if (!session)
        return std::nullopt;
    return session->bundle().url();
}

// Nothing means that no editor is open for this bundle, not that its edits are empty.
std::optional<ProjectEdits> ProjectToolsAppHost::editorEdits(const ProjectBundle& bundle) {
    if (auto editor = m_app.openEditors().editor(bundle.url()))
        return editor->edits();
    return std::nullopt;
}

// False means that no editor is open for the bundle and nothing was committed, so the caller still
// holds the only copy of the change.
bool ProjectToolsAppHost::commitToEditor(const ProjectBundle& bundle, const ProjectEdits& edits) {
    auto editor = m_app.openEditors().editor(bundle.url());
    if (!editor)
        return false;
    // No coalescing key: every tool change is an undo step of its own.
    editor->commit(std::nullopt, edits);
    return true;
}

void ProjectToolsAppHost::openEditor(const std::filesystem::path& bundle) { m_app.sceneRequests().openEditor(bundle); }

DeviceFrameService& ProjectToolsAppHost::frames() { return m_app.frames(); }

BackgroundPictureSource& ProjectToolsAppHost::backgroundPictures() { return m_app.stage().backgroundPictures(); }

Appearance ProjectToolsAppHost::stageLook() { return m_app.appearance().value(); }

ProjectExporter& ProjectToolsAppHost::stageExporter() { return m_app.stage().exporter(); }

std::filesystem::path ProjectToolsAppHost::projectsFolder() { return m_app.projectsFolder(); }

void ProjectToolsAppHost::reloadLibrary() { m_app.library().reload(); }

// The reader is a member of this host: the caller must not delete it or use it after the host is
// gone.
TextPlaceReader* ProjectToolsAppHost::textReader() { return &m_textPlaces; }

}  // namespace mirovan
