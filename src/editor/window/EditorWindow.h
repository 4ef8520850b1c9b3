#pragma once

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/ThreadPool.h"

class QCloseEvent;
class QLabel;

namespace mirovan {

class AnalyticsService;
class AppearanceSettings;
class DeviceFrameService;
class EditorCommands;
class EditorModel;
class MainExecutor;
class OpenEditors;
class SettingsStore;
class TimelineMedia;
class ProjectBundle;
class TakeRecorder;
class WallpaperProvider;
struct ExportSummary;

// Stand-in for an editor window until the editor's views are built: it opens its
// project's editor model, registers it with the open editors, carries the editor's menu
// bar, and closes the model (saving) when it closes.
class EditorWindow : public QWidget {
public:
    struct Services {
        MainExecutor& main;
        OpenEditors& openEditors;
        DeviceFrameService& frames;
        WallpaperProvider& wallpaper;
        AppearanceSettings& appearance;
        AnalyticsService& analytics;
        // Called after each successful export from this window.
        std::function<void(const ExportSummary&)> onExportFinished;
        // Where the timeline keeps its lane order; none: for this window only.
        SettingsStore* settings = nullptr;
        // Camera takes into the project's bundle (none: the editor records no takes).
        std::function<std::unique_ptr<TakeRecorder>(const ProjectBundle&)> makeTakeRecorder = nullptr;
    };

    // Throws std::invalid_argument when a procedure of `services` is missing. A project
    // that cannot be opened leaves the window showing why.
    EditorWindow(Services services, std::filesystem::path project, QWidget* parent = nullptr);
    ~EditorWindow() override;

    const Services services;
    const std::filesystem::path project;
    // The open project's model; none when opening failed.
    const std::shared_ptr<EditorModel>& model() const { return m_model; }
    EditorCommands& commands() { return *m_commands; }

protected:
    // A save that fails at closing keeps the window open with the sentence.
    void closeEvent(QCloseEvent* event) override;

private:
    ThreadPool m_workers{2, "Mirovan.Editor"};
    std::shared_ptr<EditorModel> m_model;
    std::unique_ptr<TimelineMedia> m_media;
    QWidget* m_timeline = nullptr;
    EditorCommands* m_commands = nullptr;
    QLabel* m_status = nullptr;
};

}  // namespace mirovan
