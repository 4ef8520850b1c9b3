/*
 * Draws the live camera as a shaped bubble and turns pointer input on it into window moves or the
 * settings popover. Look changes, showing and hiding all end in lookChanged(), which starts or
 * stops the camera, sets the tick timer and renews the outline. Each outline is stored as an alpha
 * mask with its time: hit testing reads the mask, the window region is cut from it, and painting
 * uses the same time. The timer moves that time forward while the shape animates or the first
 * picture fades in.
 */
#include "presenting/FloatingCameraView.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <cmath>
#include <utility>

#include "media/project/SegmentDecoder.h"
#include "media/scene/paint/WebcamBubblePainter.h"
#include "media/scene/paint/WebcamChrome.h"
#include "model/look/AppearanceSettings.h"
#include "presenting/FloatingCameraGeometry.h"
#include "stage/window/StageCameraPopover.h"
#include "stage/window/WebcamPreviewLayer.h"

namespace mirovan {

namespace {

// The stage painter shapes a bubble by where it sits on its output (the adaptive shape
// sharpens the corner nearest the output's corner), so the bubble is drawn on a large
// virtual output at the look's own centre, and that spot is moved into the panel.
constexpr int kVirtualSide = 10000;
// About 30 ticks a second.
constexpr int kTickMilliseconds = 33;

// The bubble's colour until the camera's first picture.
const QColor kWaitingColour(0, 0, 0, 153);

}  // namespace

FloatingCameraView::FloatingCameraView(Services services, FloatingSurface surface, QWidget* parent)
    : QWidget(parent),
      m_services(std::move(services)),
      m_surface(surface),
      m_preview(m_services.makeCamera, m_services.main, [this] {
          // The preview's news may begin or end the fade, so the timer is checked again before the
          // repaint.
          updateTicks();
          update();
      }) {
    setToolTip(QStringLiteral("Drag to move your camera, click for its settings"));
    if (m_surface == FloatingSurface::translucent)
        setAttribute(Qt::WA_TranslucentBackground);
    m_clock.start();
    m_ticks.setInterval(kTickMilliseconds);
    connect(&m_ticks, &QTimer::timeout, this, [this] {
        updateOutline();
        updateTicks();
        update();
    });
    m_lookWatch = m_services.appearance.observe([this](const Appearance&) { lookChanged(); });
}

FloatingCameraView::~FloatingCameraView() {
    if (m_settingsPopover)
        m_settingsPopover->close();
}

QRectF FloatingCameraView::bubbleRect() const {
    const Size size = floating::cameraBubbleSize(m_services.appearance.value().webcam);
    return {QPointF((width() - size.width) / 2, (height() - size.height) / 2), QSizeF(size.width, size.height)};
}

WebcamPose FloatingCameraView::virtualPose(const WebcamBubble& style, QPainter& painter) const {
    const QRectF area = bubbleRect();
    // With a centre of 0.9 and a bubble 200 wide, x is 9000 - 100 = 8900. Rounding keeps the
    // virtual position on whole pixels.
    const double x = std::round(style.center.x * kVirtualSide - area.width() / 2);
    const double y = std::round(style.center.y * kVirtualSide - area.height() / 2);
    WebcamPose pose;
    // The pose is in fractions of the virtual output, so a width of 200 becomes 0.02.
    pose.rect = {{x / kVirtualSide, y / kVirtualSide}, {area.width() / kVirtualSide, area.height() / kVirtualSide}};
    pose.roundness = WebcamShapes::roundness(style.shape);
    // If the bubble starts 48 from the view's left edge and x is 8900, the painter moves by -8852
    // and the drawing at 8900 lands on 48. This adds to any translation the painter already has,
    // which outlineMask() relies on.
    painter.translate(area.topLeft() - QPointF(x, y));
    return pose;
}

QImage FloatingCameraView::outlineMask(double t, const QRect& area) const {
    QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    const WebcamBubble& style = m_services.appearance.value().webcam;
    QPainter painter(&mask);
    // The mask's pixel (0, 0) stands for the top left of `area`, so this shift comes on top of the
    // one virtualPose() makes.
    painter.translate(-area.topLeft());
    const WebcamPose pose = virtualPose(style, painter);
    fillWebcamBubbleShape(painter, pose, style, QSize(kVirtualSide, kVirtualSide), t, Qt::white);
    return mask;
}

bool FloatingCameraView::isInBubble(QPointF point) const {
    const QPoint at = point.toPoint() - m_outlineOrigin;
    // The bounds test comes first because pixel() is not valid outside the image; before the first
    // outline the image is empty and nothing is inside. From 128 of 255 on, an edge pixel at least
    // half covered counts as inside.
    return m_outline.rect().contains(at) && qAlpha(m_outline.pixel(at)) >= 128;
}

void FloatingCameraView::updateOutline() {
    if (size().isEmpty())
        return;
    // Kept for paintEvent(), which must draw the shape of this mask and not a later one.
    m_outlineTime = time();
    // Only the pixels the bubble may touch (a drawn outline lands on whole pixels, a
    // pixel past its rectangle at most): the rest of the view is clear anyway.
    const QRect touched = bubbleRect().toAlignedRect().adjusted(-1, -1, 1, 1).intersected(rect());
    m_outlineOrigin = touched.topLeft();
    m_outline = outlineMask(m_outlineTime, touched);
    // The region is sent only while the view is visible. Its offset is in the view's coordinates,
    // so it fits the window when the view starts at the window's top left.
    if (isVisible())
        setFloatingRegion(*window(), m_surface,
                          QRegion(QBitmap::fromImage(m_outline.createAlphaMask())).translated(m_outlineOrigin));
}

void FloatingCameraView::lookChanged() {
    const Appearance& look = m_services.appearance.value();
    const bool shows = isVisible() && look.recordsWebcam;
    if (shows)
        WebcamPreviewLayer{look.webcamDeviceID, look.webcam.mirrors}.update(m_preview);
    else
        m_preview.stop();
    // Comes after the preview was updated or stopped, since the choice reads its picture and
    // opacity.
    updateTicks();
    if (!shows && m_settingsPopover)
        m_settingsPopover->close();
    // Runs even while hidden, so the mask follows the look's size and shape.
    updateOutline();
    update();
}

void FloatingCameraView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance& look = m_services.appearance.value();
    if (!look.recordsWebcam)
        return;
    const WebcamPose pose = virtualPose(look.webcam, painter);
    const QSize output(kVirtualSide, kVirtualSide);
    const QRectF bubble = bubbleRect();
    WebcamBubble style = look.webcam;
    // The copy takes the preview's mirroring instead of the look's, and leaves the look itself
    // untouched.
    style.mirrors = m_preview.mirrors;
    const WebcamChrome chrome{style, std::min(bubble.width(), bubble.height())};
    // At the outline's time, so the picture fills exactly the shape that takes the pointer.
    const double opacity = m_preview.displayOpacity();
    if (!hasPicture() || opacity <= 0) {
        // Without a visible picture the same chrome is filled with black at 153 of 255, which is
        // 60 percent.
        chrome.paint(painter, kWaitingColour, pose, output, m_outlineTime);
        return;
    }
    QImage picture = wrapFrameImage(m_preview.picture());
    if (opacity < 1) {
        // The first picture comes in over the dark stand-in.
        QImage mixed(picture.size(), QImage::Format_ARGB32_Premultiplied);
        // The picture is laid over the waiting colour, so the bubble never drops below its 60
        // percent cover: an opaque picture at opacity 0.5 gives 0.5 + 0.5 * 0.6 = 0.8.
        mixed.fill(kWaitingColour);
        QPainter over(&mixed);
        over.setOpacity(opacity);
        over.drawImage(0, 0, picture);
        // The painter must let go of the image before it is moved away.
        over.end();
        picture = std::move(mixed);
    }
    chrome.paint(painter, picture, pose, output, m_outlineTime);
}

void FloatingCameraView::updateTicks() {
    const Appearance& look = m_services.appearance.value();
    const bool shows = isVisible() && look.recordsWebcam;
    const bool fading = hasPicture() && m_preview.displayOpacity() < 1;
    // An active timer is left alone, because starting it again would restart its interval. For
    // other shapes the ticks end by themselves once the picture reaches full opacity, as each tick
    // asks again.
    if (!(shows && (look.webcam.shape == WebcamShape::bubble || fading)))
        m_ticks.stop();
    else if (!m_ticks.isActive())
        m_ticks.start();
}

void FloatingCameraView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateOutline();
}

void FloatingCameraView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // isVisible() is already true here, and already false in hideEvent(), so one function serves
    // both.
    lookChanged();
}

void FloatingCameraView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    lookChanged();
}

StageCameraPopover* FloatingCameraView::settingsPopover() const { return m_settingsPopover.data(); }

void FloatingCameraView::showSettings() {
    if (!isVisible())
        return;
    // The popover deletes itself on closing and the guarded pointer turns null, so the next
    // opening builds a new one with a fresh camera list.
    if (!m_settingsPopover) {
        m_settingsPopover = new StageCameraPopover(
            m_services.appearance, m_services.cameras ? m_services.cameras() : std::vector<CameraDevice>{}, this);
        m_settingsPopover->setAttribute(Qt::WA_DeleteOnClose);
    }
    const QRectF bubble = bubbleRect();
    m_settingsPopover->showBeside(QRect(mapToGlobal(bubble.topLeft().toPoint()), bubble.size().toSize()));
}

void FloatingCameraView::mousePressEvent(QMouseEvent* event) {
    // A press outside the outline is ignored, so it can go on to the parent widget, and m_drag
    // stays none.
    if (event->button() != Qt::LeftButton || !isInBubble(event->position())) {
        event->ignore();
        return;
    }
    m_drag = Drag::pressed;
    m_pressGlobal = event->globalPosition();
}

void FloatingCameraView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF travel = event->globalPosition() - m_pressGlobal;
    if (m_drag == Drag::pressed) {
        // Travel of (2, 2) is about 2.83 and still counts as a click; (3, 0) begins a drag.
        if (std::hypot(travel.x(), travel.y()) < kMoveThreshold)
            return;
        // The window manager moves the window when it can; without one the window
        // follows the pointer itself.
        QWindow* handle = window()->windowHandle();
        if (handle && handle->startSystemMove()) {
            // Reset here so that a release arriving later does not open the settings.
            m_drag = Drag::none;
            return;
        }
        m_drag = Drag::following;
        // The window has not followed the pointer so far, so this is still its place at the press,
        // and travel counted from the press can be added to it.
        m_windowAtPress = window()->pos();
    }
    if (m_drag == Drag::following)
        window()->move(m_windowAtPress + travel.toPoint());
}

void FloatingCameraView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Only a press that never became a drag is still `pressed` at the release, and that is the
    // click.
    if (std::exchange(m_drag, Drag::none) == Drag::pressed)
        showSettings();
}

}  // namespace mirovan
