#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include <QFileDialog>

class QFileInfo;

namespace mirovan {

// The "Open Project…" panel: Qt's own file dialog (the desktop's cannot filter) listing
// folders and project bundles only. A bundle is one item: choosing it, by the button or
// by opening it, chooses the project instead of browsing into the folder; a plain
// folder is browsed into and can never be chosen.
class OpenProjectPanel : public QFileDialog {
public:
    OpenProjectPanel(const std::filesystem::path& startFolder, QWidget* parent = nullptr);

    // The bundle chosen when the panel was accepted.
    const std::optional<std::filesystem::path>& chosenProject() const { return m_chosen; }

    void accept() override;

    static bool isProjectBundle(const QFileInfo& entry);

private:
    void choose(const QString& bundle);

    std::optional<std::filesystem::path> m_chosen;
};

// Runs the panel modally over `projectsFolder` and hands a chosen bundle to `open`.
void openProjectPanel(const std::filesystem::path& projectsFolder,
                      const std::function<void(const std::filesystem::path&)>& open, QWidget* parent = nullptr);

}  // namespace mirovan
