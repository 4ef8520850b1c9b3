/*
 * Shows the hub's frames per second as text, read by polling: a timer calls refresh every half
 * second, and the show and hide events start and stop it.
 */
#include "stage/window/FrameRateLabel.h"

#include <QFontDatabase>

#include "video/VideoFrameHub.h"

namespace mirovan {

FrameRateLabel::FrameRateLabel(const VideoFrameHub& hub, QWidget* parent) : QLabel(parent), m_hub(hub) {
    setObjectName(QStringLiteral("frameRate"));
    setTextFormat(Qt::PlainText);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setForegroundRole(QPalette::PlaceholderText);
    setContentsMargins(10, 0, 10, 0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setToolTip(QStringLiteral("Frames received from the device per second. A still screen sends no frames."));
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, [this] { refresh(); });
    refresh();
}

void FrameRateLabel::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    // Reads the rate before the timer starts: the first tick comes 500 ms later, and until then
    // the label would show the figure from its last refresh.
    refresh();
    m_timer.start();
}

// A hidden readout costs nothing.
void FrameRateLabel::hideEvent(QHideEvent* event) {
    QLabel::hideEvent(event);
    m_timer.stop();
}

void FrameRateLabel::refresh() {
    setText(QStringLiteral("%1 fps").arg(m_hub.framesPerSecond()));
}

}  // namespace mirovan
