#include "editor/window/EditorWindow.h"

#include <stdexcept>

namespace mirovan {

EditorWindow::EditorWindow(Services services, std::filesystem::path project, QWidget* parent)
    : QWidget(parent), services(std::move(services)), project(std::move(project)) {
    if (!this->services.onExportFinished)
        throw std::invalid_argument("EditorWindow needs an export-finished handler");
}

}  // namespace mirovan
