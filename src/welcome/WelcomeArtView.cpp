/*
 * Animates the current page's art from a single stored time: a tick reads the clock, compares the
 * moving parts with those last shown and asks for a repaint of the difference, and the paint event
 * then draws at that same time. A page change runs a spring from 0 to 1, during which the old and
 * the new page are drawn together. The settled hello page can take another path, in which a kept
 * opaque backdrop is copied first and the rings and the icon go over it.
 */
#include "welcome/WelcomeArtView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

#include "welcome/art/WelcomeChoiceCard.h"
#include "welcome/art/WelcomeTheme.h"
#include "welcome/art/DevicePixels.h"
#include "welcome/art/WelcomeHelloArt.h"
#include "welcome/art/WelcomePresentArt.h"
#include "welcome/art/WelcomeRecordArt.h"
#include "welcome/art/WelcomeStartArt.h"

namespace mirovan {

WelcomeArtView::WelcomeArtView(std::function<const WelcomeTheme&()> theme, WelcomeKeyboardPlayground& playground,
                               std::function<void()> importRecording, std::function<void()> connectPhone,
                               QWidget* parent)
    : QWidget(parent), m_theme(std::move(theme)), m_keysArt(playground) {
    setObjectName(QStringLiteral("welcomeArt"));
    setFixedSize(kSize);
    setMouseTracking(true);
    // The cards get `m_frameTime` rather than the clock, so they move in step with the rest of the
    // art.
    m_startArt = new WelcomeStartArt(m_theme, [this] { return m_frameTime; }, std::move(importRecording),
                                     std::move(connectPhone), this);
    m_startArt->hide();
    m_ticker = new QTimer(this);
    m_ticker->setTimerType(Qt::PreciseTimer);
    m_ticker->setInterval(kFrameMs);
    connect(m_ticker, &QTimer::timeout, this, &WelcomeArtView::tick);
}

bool WelcomeArtView::isTicking() const { return m_ticker->isActive(); }

void WelcomeArtView::setClock(std::function<double()> clock) {
    m_clock = std::move(clock);
    restartFrames();
}

void WelcomeArtView::restartFrames() {
    m_frameTime = m_clock();
    m_shown = pageParts(m_page, m_frameTime, m_keysArt);
    updateOpaqueness();
    update();
}

bool WelcomeArtView::laysHelloBackdrop() const {
    if (m_page != WelcomePage::hello || m_change.isMoving(m_frameTime) || parentWidget() == nullptr)
        return false;
    // At a scale of 1.5 a view 51 points from the window's left starts at pixel 76.5, so its
    // picture could not be copied pixel for pixel.
    const QPointF origin = QPointF(mapTo(window(), QPoint(0, 0))) * devicePixelRatioF();
    return origin == QPointF(std::round(origin.x()), std::round(origin.y()));
}

void WelcomeArtView::updateOpaqueness() {
    const bool lays = laysHelloBackdrop();
    // The attribute promises Qt that the paint covers the whole view, so it must be off while a
    // page fades or another page is shown: what lies beneath has to be painted then.
    setAttribute(Qt::WA_OpaquePaintEvent, lays);
    if (m_page != WelcomePage::hello)
        m_helloBackdrop.clear();
}

void WelcomeArtView::tick() {
    m_frameTime = m_clock();
    MovingParts parts = pageParts(m_page, m_frameTime, m_keysArt);
    // The scale and fade touch the whole view. `m_leaving` outlasts the spring until a paint
    // clears it, so a last whole repaint follows the end of the change.
    if (m_leaving || m_change.isMoving(m_frameTime))
        update();
    else
        update(changedArea(m_shown, parts));
    m_shown = std::move(parts);
    // Checked again at each tick because the spring may have settled, or the view moved in its
    // window, since the last one.
    updateOpaqueness();
    if (m_startArt->isVisible()) {
        m_startArt->importCard()->tick();
        m_startArt->connectCard()->tick();
    }
}

void WelcomeArtView::setPage(WelcomePage page) {
    if (page == m_page)
        return;
    m_leaving = m_page;
    m_page = page;
    if (page != WelcomePage::keys)
        m_keysArt.pointerMoved(std::nullopt);
    // Must come before the spring is set, as it refreshes `m_frameTime`, the moment the spring
    // starts from.
    restartFrames();
    m_change = SpringValue(0, 0.45, 1.0);
    m_change.setTarget(1, m_frameTime);
    // `restartFrames` judged the attribute by the old spring; with the new one moving, it has to
    // be judged again.
    updateOpaqueness();
    m_startArt->setVisible(page == WelcomePage::connect);
}

void WelcomeArtView::paintPage(QPainter& painter, WelcomePage page, const WelcomeTheme& theme, double t,
                               WelcomeKeysArt& keysArt) {
    switch (page) {
        case WelcomePage::hello:
            WelcomeHelloArt::paint(painter, theme, t);
            break;
        case WelcomePage::present:
            WelcomePresentArt::paint(painter, theme, t);
            break;
        case WelcomePage::keys:
            keysArt.paint(painter, theme, t);
            break;
        case WelcomePage::record:
            WelcomeRecordArt::paint(painter, theme, t);
            break;
        case WelcomePage::connect:
            break;
    }
}

MovingParts WelcomeArtView::pageParts(WelcomePage page, double t, WelcomeKeysArt& keysArt) {
    switch (page) {
        case WelcomePage::hello:
            return WelcomeHelloArt::parts(t);
        case WelcomePage::present:
            return WelcomePresentArt::parts(t);
        case WelcomePage::keys:
            return keysArt.parts(t);
        case WelcomePage::record:
            return WelcomeRecordArt::parts(t);
        case WelcomePage::connect:
            break;
    }
    return {};
}

void WelcomeArtView::paintEvent(QPaintEvent* event) {
    const WelcomeTheme& theme = m_theme();
    const double t = m_frameTime;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // No page draws into the page card's rounded corners, 2 points outside this view, so
    // the art is clipped by rectangles alone: a clip path or a region would send each of
    // its pictures through Qt's span fillers instead of a plain copy. The few rectangles
    // of what moved are painted one at a time for the same reason.
    const double progress = m_change.at(t);
    const QPointF centre = QRectF(rect()).center();
    const auto paintScaled = [&](WelcomePage page, double opacity, double scale) {
        if (opacity <= 0)
            return;
        painter.save();
        painter.setOpacity(opacity);
        // Moves the centre to the origin and back, so the page scales about its middle and not its
        // top-left corner.
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
        paintPage(painter, page, theme, t, m_keysArt);
        painter.restore();
    };
    const bool leaving = m_leaving && progress < 1;
    // The attribute was judged by the view's place in its window; the painter may draw elsewhere,
    // as when the view is rendered into a picture, so its own origin is checked too.
    const bool laysBackdrop = testAttribute(Qt::WA_OpaquePaintEvent) &&
                              deviceAt(painter, QPointF(0, 0)) == QPointF(nearestDevicePixel(painter, QPointF(0, 0)));
    for (const QRect& area : event->region()) {
        painter.setClipRect(area);
        if (laysBackdrop) {
            // The rings are laid over each band of the backdrop as soon as it is copied.
            // Neither is laid where the icon, laid over them, hides them.
            const RingPixels rings = WelcomeHelloArt::rings(painter, t);
            const RoundedPixels icon = WelcomeHelloArt::iconCover(painter, t);
            HelloBackdropPicture::OverBand layRings;
            if (rings.laysStraight())
                layRings = [&](QImage& target, const QRect& band) { rings.lay(target, band, &icon); };
            // False means the rings have not been laid, either because they cannot be written
            // straight or because the target does not allow it, so they are drawn the ordinary
            // way.
            if (!m_helloBackdrop.paint(painter, *this, area, t, layRings, &icon))
                rings.paint(painter);
            WelcomeHelloArt::paintIconOverRings(painter, theme, t);
            continue;
        }
        // At a progress of 0.25 the old page has opacity 0.75 and scale 0.995, the new one 0.25
        // and 0.985.
        if (leaving)
            paintScaled(*m_leaving, 1 - progress, 1 - 0.02 * progress);
        paintScaled(m_page, progress, 0.98 + 0.02 * progress);
    }
    if (!leaving)
        m_leaving.reset();
}

void WelcomeArtView::changeEvent(QEvent* event) {
    // What lies under the art may look different now.
    if (event->type() == QEvent::PaletteChange)
        m_helloBackdrop.clear();
    QWidget::changeEvent(event);
}

void WelcomeArtView::mouseMoveEvent(QMouseEvent* event) {
    if (m_page == WelcomePage::keys)
        m_keysArt.pointerMoved(event->position());
    QWidget::mouseMoveEvent(event);
}

void WelcomeArtView::leaveEvent(QEvent* event) {
    m_keysArt.pointerMoved(std::nullopt);
    QWidget::leaveEvent(event);
}

void WelcomeArtView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The clock ran on while the view was hidden, so the art starts from the present time instead
    // of the last frame drawn.
    restartFrames();
    m_ticker->start();
}

void WelcomeArtView::hideEvent(QHideEvent* event) {
    m_ticker->stop();
    QWidget::hideEvent(event);
}

}  // namespace mirovan
