#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include <QWidget>

#include "media/project/ProjectExporter.h"
#include "model/project/edit/CompressionTarget.h"
#include "platform/core/Signal.h"

class QLabel;
class QMenu;
class QProgressBar;
class QStackedLayout;
class QToolButton;

namespace mirovan {

class Executor;
class MainExecutor;

// What an exporter is doing and, once a movie is written, what can be done with it:
// compress a copy, open it, show it in the file manager. The compress choices are worked
// out from the file's size and picture on `background`; until they arrive (and for a
// file that cannot be read) only "Smaller · Half the Size" is offered.
class ExportStatusView : public QWidget {
public:
    ExportStatusView(ProjectExporter& exporter, MainExecutor& main, Executor& background, QWidget* parent = nullptr);
    ~ExportStatusView() override;

    const std::vector<CompressionTarget>& options() const { return m_options; }
    QMenu* compressMenu() const { return m_compressMenu; }
    QToolButton* openButton() const { return m_open; }
    QToolButton* revealButton() const { return m_reveal; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* failureLabel() const { return m_failure; }
    QLabel* warningLabel() const { return m_warning; }
    QProgressBar* progress() const { return m_progress; }

private:
    void show(const ProjectExporter::State& state);
    void loadChoices(const std::filesystem::path& url);
    void fillCompressMenu();

    ProjectExporter& m_exporter;
    MainExecutor& m_main;
    Executor& m_background;
    std::vector<CompressionTarget> m_options{CompressionTarget::half()};
    std::filesystem::path m_loadedURL;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    QStackedLayout* m_pages = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_fileName = nullptr;
    QToolButton* m_compress = nullptr;
    QMenu* m_compressMenu = nullptr;
    QToolButton* m_open = nullptr;
    QToolButton* m_reveal = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_failure = nullptr;
    QLabel* m_warning = nullptr;
    Connection m_observer;
};

}  // namespace mirovan
