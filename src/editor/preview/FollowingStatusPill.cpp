/*
 * Lays out a ring, a text and a cancel button in one row, and keeps the text current from a stored
 * status and a clock the caller passes in. A new status feeds the ring and rewrites the text at
 * once; between statuses a one-second timer rewrites only the text, so the ring stands still until
 * the next status. Both paths end in refreshText, which also resizes the capsule to the new
 * wording.
 */
#include "editor/preview/FollowingStatusPill.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "editor/model/MaskTrackingText.h"

namespace mirovan {

namespace {

// The progress ring: a faint circle and the arc done so far.
class ProgressRing : public QWidget {
public:
    explicit ProgressRing(QWidget* parent) : QWidget(parent) { setFixedSize(16, 16); }
    void setProgress(double progress) {
        m_progress = std::clamp(progress, 0.0, 1.0);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset of 1.5 exceeds half the 2.5 pen, so the stroke stays inside the 16-point
        // widget.
        const QRectF ring = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        painter.setPen(QPen(QColor(255, 255, 255, 64), 2.5));
        painter.drawEllipse(ring);
        painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. The start is
        // therefore the top and the negative span runs clockwise: progress 0.25 gives -1440, a
        // quarter turn.
        painter.drawArc(ring, 90 * 16, -int(m_progress * 360 * 16));
    }

private:
    double m_progress = 0;
};

}  // namespace

// The order of the tests matters: preparing hides everything else, the time included, and being
// away wins over the mode.
std::string FollowingStatusPill::statusText(const Status& status, double now) {
    if (status.isPreparing)
        return "Preparing smart masks\u2026";
    std::string part;
    if (status.isAway)
        part = "Mask is hidden while it's being followed";
    else if (status.isArea && status.tracking.mode == MaskMotionMode::shape)
        part = "Following area";
    else if (status.tracking.mode == MaskMotionMode::shape)
        part = "Following shape";
    else if (status.tracking.mode == MaskMotionMode::text)
        part = "Finding the text";
    else
        part = "Following content";
    return part + " \u00b7 " + remainingTimeText(status.tracking, now);
}

FollowingStatusPill::FollowingStatusPill(std::function<double()> now, std::function<void()> cancel, QWidget* parent)
    : PreviewCapsule(parent), m_now(std::move(now)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    m_ring = new ProgressRing(this);
    row->addWidget(m_ring);
    m_text = capsuleLabel(this);
    row->addWidget(m_text);
    m_cancel = capsuleButton(QStringLiteral("Cancel"), 0.6, std::move(cancel), this);
    row->addWidget(m_cancel);
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    // Ticks begin at construction, before any setStatus, so the clock must be callable from then
    // on.
    connect(m_timer, &QTimer::timeout, this, [this] { refreshText(); });
    m_timer->start();
}

void FollowingStatusPill::setStatus(const Status& status) {
    m_status = status;
    // The cast holds because the constructor puts a ProgressRing here and nothing reassigns it.
    static_cast<ProgressRing*>(m_ring)->setProgress(status.tracking.progress);
    refreshText();
}

QString FollowingStatusPill::text() const { return m_text->text(); }

void FollowingStatusPill::refreshText() {
    m_text->setText(QString::fromStdString(statusText(m_status, m_now())));
    adjustSize();
}

}  // namespace mirovan
