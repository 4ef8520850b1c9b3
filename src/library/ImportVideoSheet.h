#pragma once

#include <QDialog>

#include <optional>

#include "media/import/ImportedVideo.h"
#include "model/phone/IPhoneDisplay.h"
#include "platform/core/Signal.h"

class QButtonGroup;
class QLabel;
class QPushButton;

namespace mirovan {

class VideoImportFlow;

// The step between choosing a screen recording and importing it: a preview, a summary,
// the device the recording came from and whether zooms are suggested. Every choice goes
// straight into the flow's options; while the import runs nothing can be changed or
// closed. A window-modal sheet over the projects window.
class ImportVideoSheet : public QDialog {
public:
    ImportVideoSheet(VideoImportFlow& flow, ImportedVideo video, QWidget* parent = nullptr);

    // "demo.mov · 1:05 · 1206 × 2622 · 60 fps" (no fps part when the rate is unknown).
    static QString summary(const ImportedVideo& video);
    static QString deviceName(const std::optional<IPhoneDisplay>& iPhone);
    static QString sourceCaption(const ImportedVideo& video, const std::optional<IPhoneDisplay>& iPhone);

    // Closes after the flow let go of the video, without telling it again.
    void closeWithoutClearing();

    void reject() override;

private:
    void refresh();

    VideoImportFlow& m_flow;
    const ImportedVideo m_video;
    QWidget* m_preview;
    QLabel* m_deviceName;
    QLabel* m_sourceCaption;
    QButtonGroup* m_zooms;
    QWidget* m_progress;
    QLabel* m_progressText;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
    Connection m_flowWatch;
    bool m_closing = false;
};

}  // namespace mirovan
