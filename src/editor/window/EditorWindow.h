#pragma once

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>

#include "media/project/ExportSettings.h"
#include "media/project/ProjectExporter.h"
#include "media/scene/BackgroundPictureSource.h"
#include "platform/core/ThreadPool.h"

class QCloseEvent;
class QLabel;

namespace mirovan {

class AnalyticsService;
class AppearanceSettings;
class DeviceFrameService;
class EditorCommands;
class EditorModel;
class EditorView;
class FramePipeline;
class MainExecutor;
class OpenEditors;
class SettingsStore;
class SmartMaskSetup;
class MaskAnalysis;
class TimelineMedia;
class ProjectBundle;
struct ProjectContent;
class TakeRecorder;
class WallpaperProvider;
struct ExportSummary;

// One editor window: it opens its project's editor model, registers it with the open
// editors under the bundle's resolved path, and shows the editor view, or "Can't Open
// Project" with the reason. It owns the model and the project's exporter; closing
// commits the field being typed in, saves (a failed save keeps the window open with
// "Can't Save"), and cancels the window's own export, whose partial file goes with it.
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
        // What the window's exporter uses (main executor, workers, export folder, …).
        ProjectExporter::Services exporting;
        // Where the timeline keeps its height and lane order; none: for this window only.
        SettingsStore* settings = nullptr;
        // Camera takes into the project's bundle (none: the editor records no takes).
        std::function<std::unique_ptr<TakeRecorder>(const ProjectBundle&)> makeTakeRecorder = nullptr;
        // The program's smart-mask installer (none: smart masks are not offered).
        std::shared_ptr<SmartMaskSetup> smartMaskSetup = nullptr;
        // The video analysis of one editor's masks (none: masks are neither picked nor followed).
        std::function<std::shared_ptr<MaskAnalysis>()> makeMaskAnalysis = nullptr;
        // What draws the project's pictures (none: its renderer over `frames`).
        std::function<std::unique_ptr<FramePipeline>(const ProjectContent&)> makePipeline = nullptr;
    };

    static constexpr int kMinimumWidth = 900;
    static constexpr int kMinimumHeight = 620;

    // Throws std::invalid_argument when a procedure of `services` is missing. A project
    // that cannot be opened leaves the window showing why.
    EditorWindow(Services services, std::filesystem::path project, QWidget* parent = nullptr);
    ~EditorWindow() override;

    const Services services;
    const std::filesystem::path project;
    // The open project's model; none when opening failed.
    const std::shared_ptr<EditorModel>& model() const { return m_model; }
    // The view of the open project; null when opening failed.
    EditorView* view() const { return m_view; }
    // The timeline's thumbnails and waveforms; null when opening failed.
    TimelineMedia* media() const { return m_media.get(); }
    ProjectExporter& exporter() { return *m_exporter; }
    EditorCommands& commands() { return *m_commands; }
    // The export settings a new export sheet starts from: the stage look's.
    ExportSettings defaultExport() const;
    // Writes an export's settings back into the stage look (saving it even unchanged).
    void rememberExport(const ExportSettings& settings);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ThreadPool m_workers{2, "Mirovan.Editor"};
    // The wallpaper and custom pictures of this window's preview and exports.
    BackgroundPictureSource m_backgroundPictures;
    std::shared_ptr<EditorModel> m_model;
    std::unique_ptr<ProjectExporter> m_exporter;
    std::unique_ptr<TimelineMedia> m_media;
    EditorView* m_view = nullptr;
    EditorCommands* m_commands = nullptr;
    QWidget* m_failure = nullptr;
};

}  // namespace mirovan
