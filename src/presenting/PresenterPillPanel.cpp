#include "presenting/PresenterPillPanel.h"

#include <QMouseEvent>
#include <QPainterPath>
#include <QWindow>

#include "presenting/PresenterPill.h"
#include "presenting/PresenterPillHostingView.h"

namespace mirovan {

PresenterPillPanel::PresenterPillPanel()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::NoDropShadowWindowHint),
      m_surface(currentFloatingSurface()) {
    setWindowTitle(QStringLiteral("Mirovan Presenter Controls"));
    // Showing it must not take the keyboard from the call or the presentation window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    prepareFloatingWindow(*this, m_surface);
    resize(0, 0);
}

void PresenterPillPanel::setContentView(PresenterPillHostingView* content) {
    delete m_content;
    m_content = content;
    m_content->setParent(this);
    m_content->setGeometry(rect());
}

void PresenterPillPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
    applyRegion();
}

void PresenterPillPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyRegion();
}

void PresenterPillPanel::applyRegion() {
    if (!isVisible())
        return;
    // The capsule within the pill's clear margin; the margin is the desktop's.
    const int margin = PresenterPill::kMargin;
    QPainterPath capsule;
    const QRectF bar = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    capsule.addRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    setFloatingRegion(*this, m_surface, QRegion(capsule.toFillPolygon().toPolygon()));
}

void PresenterPillPanel::mousePressEvent(QMouseEvent* event) {
    // A press that no button took: dragging moves the panel.
    if (event->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    QWidget::mousePressEvent(event);
}

}  // namespace mirovan
