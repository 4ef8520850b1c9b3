#include "stage/window/StageView.h"

#include "app/AppModel.h"
#include "app/SceneOpener.h"

namespace mirovan {

StageView::StageView(AppModel& model, SceneOpener& scenes, QWidget* parent) : QWidget(parent) {
    model.editorOpener = [&scenes](const std::filesystem::path& project) { scenes.openEditor(project); };
    model.libraryOpener = [&scenes] { scenes.openWindow("library"); };
    const auto pending = std::exchange(model.pendingProjects, {});
    for (const auto& project : pending)
        scenes.openEditor(project);
}

}  // namespace mirovan
