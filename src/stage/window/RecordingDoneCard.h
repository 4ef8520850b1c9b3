#pragma once

#include <QFrame>
#include <QImage>

#include <functional>
#include <optional>

#include "editor/model/ExportPresets.h"
#include "media/project/ProjectExporter.h"
#include "media/recording/RecordingSettings.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

class QLabel;
class QToolButton;

namespace mirovan {

// The card shown once a recording is saved: its thumbnail, "Recording saved" with the
// duration and bundle name, and what can be done with it: edit it, show it in the file
// manager, browse all projects, move it to the trash, or close the card. The thumbnail
// is decoded off the main thread; a card closed first never receives it. Its Export
// saves a video at the look's export settings, or at a preset from its menu, and waits
// while the exporter is busy; the export's status shows below.
class RecordingDoneCard : public QFrame {
public:
    struct Actions {
        std::function<void()> edit;
        // None: the look's own export settings.
        std::function<void(std::optional<ExportPreset>)> exportClip;
        std::function<void()> reveal;
        std::function<void()> library;
        std::function<void()> trash;
        std::function<void()> dismiss;
    };

    RecordingDoneCard(RecordedClip clip, ProjectExporter& exporter, ExportSettings exportSettings, Actions actions,
                      MainExecutor& main, Executor& background, QWidget* parent = nullptr);
    ~RecordingDoneCard() override;

    const RecordedClip& clip() const { return m_clip; }
    const std::optional<QImage>& thumbnail() const { return m_thumbnail; }
    QString subtitle() const;
    QToolButton& exportButton() const { return *m_export; }
    // The presets the Export menu lists, in order.
    static constexpr std::array<ExportPreset, 2> exportMenuPresets{ExportPreset::standard, ExportPreset::master};

    static constexpr int cardWidth = 260;


private:
    void showThumbnail(std::optional<QImage> image);
    void followExporter(const ProjectExporter::State& state);

    RecordedClip m_clip;
    Actions m_actions;
    std::optional<QImage> m_thumbnail;
    QLabel* m_picture = nullptr;
    QLabel* m_subtitle = nullptr;
    QToolButton* m_export = nullptr;
    Connection m_exporterWatch;
    TaskHandle m_loading;
};

}  // namespace mirovan
