#pragma once

#include <QLabel>
#include <QTimer>

namespace mirovan {

class VideoFrameHub;

// How many frames reached the stage from the phone during the last second, refreshed
// twice a second while it is shown. A still screen sends no frames, so it falls to 0
// without a fault.
class FrameRateLabel : public QLabel {
public:
    explicit FrameRateLabel(const VideoFrameHub& hub, QWidget* parent = nullptr);

    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    const VideoFrameHub& m_hub;
    QTimer m_timer;
};

}  // namespace mirovan
