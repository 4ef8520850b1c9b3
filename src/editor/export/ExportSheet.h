#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "media/project/ExportSettings.h"
#include "platform/core/Signal.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QBoxLayout;
class QPushButton;

namespace mirovan {

class EditorModel;
class ExportStatusView;
class Executor;
class MainExecutor;
class ProjectExporter;

// The window-modal sheet where the quality of the video is chosen and its export started,
// followed, cancelled and reached. It stays open while the export runs and after it
// ends; only "Close" (or Escape) dismisses it. Settings changed without exporting are
// forgotten with the sheet.
class ExportSheet : public QDialog {
public:
    struct Services {
        EditorModel& editor;
        ProjectExporter& exporter;
        MainExecutor& main;
        Executor& background;
        // Called with the chosen settings each time an export starts, before it starts.
        std::function<void(const ExportSettings&)> onExport;
        // Starts the export of the editor's current edits.
        std::function<void(const ExportSettings&)> startExport;
    };

    ExportSheet(Services services, ExportSettings settings, QWidget* parent);

    const ExportSettings& settings() const { return m_settings; }
    void setSettings(const ExportSettings& settings);
    bool isBusy() const;
    // The size and duration line, and the lost-tracking warning (empty when none).
    QString infoLine() const;
    QString maskWarningText() const;

    void startExport();
    void cancelExport();
    // Clears a finished or failed result (a running one goes on), then dismisses.
    void closeSheet();

    QPushButton* exportButton() const { return m_export; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* presetButton(int index) const;
    QComboBox* resolutionPicker() const { return m_resolution; }
    QComboBox* frameRatePicker() const { return m_frameRate; }
    QComboBox* formatPicker() const { return m_format; }
    ExportStatusView& status() const { return *m_status; }

    // Whether the info line stands beside the buttons (else above them).
    bool showsFooterInOneRow() const;

    static constexpr int kWidth = 460;

protected:
    void reject() override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void arrangeFooter();
    void fitHeight();

    Services m_services;
    ExportSettings m_settings;
    QWidget* m_form = nullptr;
    QButtonGroup* m_presets = nullptr;
    QComboBox* m_resolution = nullptr;
    QComboBox* m_frameRate = nullptr;
    QComboBox* m_format = nullptr;
    QWidget* m_warningSection = nullptr;
    QLabel* m_warning = nullptr;
    ExportStatusView* m_status = nullptr;
    QLabel* m_info = nullptr;
    QBoxLayout* m_footer = nullptr;
    QBoxLayout* m_footerRow = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_cancel = nullptr;
    std::vector<Connection> m_observers;
};

}  // namespace mirovan
