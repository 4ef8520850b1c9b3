#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "media/project/ExportSettings.h"
#include "model/stage/SpringGlide.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"

class QAction;
class QBoxLayout;
class QFileDialog;
class QToolBar;
class QVBoxLayout;

namespace mirovan {

class CanvasAspectMenu;
class EditorModel;
class EditorPreview;
class EditorTimeline;
class ExportSheet;
class Executor;
class MainExecutor;
class ProjectExporter;
class SettingsStore;
class TimelineMedia;
class TimelineResizeHandle;
class TransportControl;
class WallpaperProvider;

// The whole content of an open editor window: the toolbar (aspect, undo, redo, export,
// inspector), the preview above the timeline, the inspector column beside them, the
// keyboard map, the export sheet, the music file chooser and the two error alerts. Keys
// go to the map unless a text field has the keyboard focus.
class EditorView : public QWidget {
public:
    struct Services {
        EditorModel& editor;
        ProjectExporter& exporter;
        // Where the export sheet's status works out its choices.
        MainExecutor& main;
        Executor& background;
        // May be null: no thumbnails or waveforms.
        TimelineMedia* media = nullptr;
        // Where the timeline height and lane order are kept; null: this window only.
        SettingsStore* settings = nullptr;
        // The settings an export sheet starts from, read when it opens.
        std::function<ExportSettings()> defaultExport;
        // Called with the chosen settings each time an export starts, before it starts.
        std::function<void(const ExportSettings&)> rememberExport;
        // Starts the export of the current edits.
        std::function<void(const ExportSettings&)> startExport;
        // Says in the Look tab when the wallpaper is a stand-in; null: nothing is said.
        WallpaperProvider* wallpaper = nullptr;
    };

    explicit EditorView(Services services, QWidget* parent = nullptr);
    ~EditorView() override;

    // "Demo — Editing a recording · 2:07".
    QString windowTitleText() const;
    // The column the inspector fills; shown while the Inspector button is on.
    QWidget* inspectorColumn() const { return m_inspector; }
    // The preview's place above the timeline, and the preview in it.
    QWidget* previewArea() const { return m_previewArea; }
    EditorPreview& preview() const { return *m_preview; }
    EditorTimeline& timeline() const { return *m_timeline; }
    TimelineResizeHandle& resizeHandle() const { return *m_handle; }
    TransportControl& transport() const { return *m_transport; }
    QToolBar& toolbar() const { return *m_toolbar; }
    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }
    QAction* exportAction() const { return m_export; }
    QAction* inspectorAction() const { return m_inspectorToggle; }
    // The export sheet while it is presented, else null.
    ExportSheet* exportSheet() const { return m_sheet; }
    // The music file chooser while it is presented, else null.
    QFileDialog* musicChooser() const { return m_musicChooser; }
    // Runs a key press through the map; false when the map leaves it to the window.
    bool handleKey(const QKeyEvent& event);

    static constexpr int kInspectorWidth = 340;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolbar();
    void refreshHistory();
    void layoutTimeline();
    // Shows the timeline's height where its spring stands, frame by frame until it rests.
    void stepTimelineHeight();
    void showAlert(const char* title, const std::optional<std::string>& message, bool isTake);
    void presentExportSheet(bool requested);
    void presentMusicChooser(bool choosing);

    Services m_services;
    EditorModel& m_editor;
    QToolBar* m_toolbar = nullptr;
    CanvasAspectMenu* m_aspect = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_export = nullptr;
    QAction* m_inspectorToggle = nullptr;
    QWidget* m_previewArea = nullptr;
    EditorPreview* m_preview = nullptr;
    TimelineResizeHandle* m_handle = nullptr;
    EditorTimeline* m_timeline = nullptr;
    TransportControl* m_transport = nullptr;
    QWidget* m_inspector = nullptr;
    ExportSheet* m_sheet = nullptr;
    QFileDialog* m_musicChooser = nullptr;
    double m_memoryTimelineHeight = 0;
    // Mask lanes change the timeline's height: a change of the mask count springs to it.
    SpringGlide m_timelineHeight{0, 0, 0, 0.3, 0.85};
    std::size_t m_maskCount = 0;
    bool m_hasTimelineHeight = false;
    DelayedCall m_timelineFrame;
    std::vector<Connection> m_observers;
};

}  // namespace mirovan
