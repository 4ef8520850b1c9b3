#pragma once

#include <QWidget>

#include <filesystem>

namespace mirovan {

class AppModel;

// Stand-in for an editor window's content until the editor is built: it knows its
// project and opens nothing yet.
class EditorWindow : public QWidget {
public:
    EditorWindow(AppModel& model, std::filesystem::path project, QWidget* parent = nullptr)
        : QWidget(parent), model(model), project(std::move(project)) {}
    AppModel& model;
    const std::filesystem::path project;
};

}  // namespace mirovan
