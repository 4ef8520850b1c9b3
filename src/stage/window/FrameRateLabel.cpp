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
    m_timer.start();
    refresh();
}

void FrameRateLabel::refresh() {
    setText(QStringLiteral("%1 fps").arg(m_hub.framesPerSecond()));
}

}  // namespace mirovan
