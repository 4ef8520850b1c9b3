/*
 * Draws the phone in two layers: the frame, its shadow and the surface come from a cached
 * backdrop, while the video has a child view laid over the frame's opening. layout() derives both
 * rectangles from the widget's size and the current frame, and painting, placing and the touch
 * indicators start from it. Changes in the phone's state or the view's visibility end in
 * configureScreen, which hands the child a fresh VideoSurface. followStreaming sets the blur state
 * but does not apply it at once, so a configureScreen has to come after it.
 */
#include "presenting/FloatingPhoneView.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>

#include "device/viewer/DeviceViewerModel.h"
#include "media/scene/PhoneShadow.h"
#include "media/scene/paint/CastShadow.h"
#include "media/scene/paint/PhoneFramePainter.h"
#include "model/stage/ScreenReveal.h"
#include "presenting/FloatingPhoneGeometry.h"
#include "stage/canvas/ScreenStatusView.h"
#include "stage/canvas/VideoRenderView.h"
#include "video/VideoFrameHub.h"

namespace mirovan {

namespace {

double screenCornerRadius(const ResolvedFrame& frame, const QRectF& screen) {
    if (const auto* generic = std::get_if<ResolvedFrame::Generic>(&frame.frame))
        return BezelGeometry::of(generic->style, std::nullopt, screen.width(), screen.height()).screenRadius;
    if (const auto* iphone = std::get_if<ResolvedFrame::IPhone>(&frame.frame))
        return BezelGeometry::of(iphone->style, iphone->display, screen.width(), screen.height()).screenRadius;
    const auto& skin = std::get<ResolvedFrame::Skin>(frame.frame).skin;
    // The skin's radius is in the units of its own screenRect: 90 on a screen 1080 wide becomes 30
    // when drawn 360 wide. A skin without a radius has square corners.
    const double scale = skin.screenRect.width() > 0 ? screen.width() / skin.screenRect.width() : 0;
    return skin.cornerRadius.value_or(0) * scale;
}

// Whether two resolved frames draw alike: equal bezels, or a skin with the same pictures.
bool drawsTheSame(const ResolvedFrame& a, const ResolvedFrame& b) {
    if (a.frame.index() != b.frame.index())
        return false;
    if (const auto* generic = std::get_if<ResolvedFrame::Generic>(&a.frame)) {
        const auto& other = std::get<ResolvedFrame::Generic>(b.frame);
        return generic->style == other.style && generic->cutout == other.cutout;
    }
    if (const auto* iphone = std::get_if<ResolvedFrame::IPhone>(&a.frame)) {
        const auto& other = std::get<ResolvedFrame::IPhone>(b.frame);
        return iphone->style == other.style && iphone->display == other.display;
    }
    const auto& skin = std::get<ResolvedFrame::Skin>(a.frame);
    const auto& other = std::get<ResolvedFrame::Skin>(b.frame);
    // cacheKey tells images apart without reading their pixels. An equal picture loaded again has
    // a new key, which merely costs a redraw.
    return skin.skin == other.skin && skin.images.back.cacheKey() == other.images.back.cacheKey() &&
           skin.images.masks == other.images.masks;
}

// The shadow the framed phone casts around `canvas` (points) at `pixelRatio`, drawn at
// the stage's own shadow scale of 1 point for a point.
void paintPhoneShadow(QPainter& painter, const ResolvedFrame& frame, const QRectF& canvas, const QRectF& screen,
                      double intensity, double pixelRatio) {
    const PhoneShadow shadow{intensity, !std::holds_alternative<ResolvedFrame::Skin>(frame.frame)};
    const std::vector<PhoneShadowPass> passes = shadow.passes();
    if (passes.empty())
        return;
    // The shadow is cast in device pixels, so the frame is first painted alone at that scale;
    // rounding up keeps a fractional last row or column, such as 450.45 becoming 451.
    QImage chrome(QSize(int(std::ceil(canvas.width() * pixelRatio)), int(std::ceil(canvas.height() * pixelRatio))),
                  QImage::Format_ARGB32_Premultiplied);
    chrome.fill(Qt::transparent);
    {
        // The block ends this painter before chrome is read below.
        QPainter frames(&chrome);
        frames.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        frames.scale(pixelRatio, pixelRatio);
        frames.translate(-canvas.topLeft());
        paintPhoneFrame(frames, frame, screen, false, Qt::black);
    }
    int padding = 0;
    std::vector<ShadowCast> casts;
    for (const PhoneShadowPass& pass : passes) {
        // Room for the pass that reaches furthest, in pixels: radius 20 and offset 10 at a ratio
        // of 2 need (57 + 10) * 2 = 134. drawImage below turns that back into 67 points up and
        // left.
        padding = std::max(padding, int(std::ceil((3 * 0.95 * pass.radius + pass.offsetY) * pixelRatio)));
        casts.push_back({pass.opacity, pass.radius * pixelRatio * 0.95, pass.offsetY * pixelRatio});
    }
    QImage shadows = castShadows(chrome, padding, casts);
    shadows.setDevicePixelRatio(pixelRatio);
    painter.drawImage(canvas.topLeft() - QPointF(padding, padding) / pixelRatio, shadows);
}

}  // namespace

FloatingPhoneView::FloatingPhoneView(DeviceViewerModel& device, std::function<ResolvedFrame()> frame,
                                     std::function<Appearance()> look, QWidget* parent)
    : QWidget(parent),
      m_device(device),
      m_frame(std::move(frame)),
      m_look(std::move(look)),
      m_touches(*this, device.mainExecutor(), device.frameHub(), {.tracksHover = true, .drawsPointer = true}),
      m_screen(new VideoRenderView(this)) {
    // Under the touch indicators, which draw over the picture.
    m_screen->lower();
    // While nothing streams the screen says why, as the stage's does. Setting a phone up
    // and choosing a server file belong to the stage window, so neither is offered here.
    m_status = new ScreenStatusView([&device] { device.retryConnection(); }, {}, {}, this);
    // The pointer stays the phone's: hover, touches and window moves pass through.
    m_status->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_status->cornerRadius = [this] {
        const Layout place = layout();
        return screenCornerRadius(place.frame, place.screen);
    };
    // Touches made on the phone itself move the indicators too, and its other fingers show.
    m_connections.push_back(
        m_device.physicalTouches.connect([this](const PointerEvent& touch) { m_touches.update(touch); }));
    m_connections.push_back(m_device.otherFingers.observe([this](const auto&) { update(); }));
    m_connections.push_back(m_device.state.observe([this](const DeviceViewerModel::State& state) {
        followStreaming(state.isStreaming());
        showStatus(state);
        configureScreen();
        update();
    }));
    // Brings the view to the state the phone is in now; followStreaming ignores a repeat of the
    // same value, so a second report does not start the reveal over.
    followStreaming(m_device.state.get().isStreaming());
    showStatus(m_device.state.get());
    placeScreen();
}

FloatingPhoneView::~FloatingPhoneView() {
    // The pending reveal captures this, so it goes first.
    m_reveal.cancel();
    // A finger left down when the window goes is lifted where it was; nothing reaches
    // this view after that.
    surface(layout()).dismantle(*m_screen);
}

FloatingPhoneView::Layout FloatingPhoneView::layout() const {
    ResolvedFrame frame = m_frame();
    const FrameMetrics metrics = frame.metrics();
    const double aspect = floating::phoneAspect(m_device.videoSize.get(), frame);
    const double room = 2 * floating::kMargin + 2 * metrics.inset;
    // Both quotients are screen widths, since the height factor is canvas height per unit of
    // screen width. The smaller one fits both ways: 380 from the height and 400 from the width
    // give 380. The floor of 1 keeps the size positive while the widget is smaller than its
    // margins.
    const double screenWidth = std::max(1.0, std::min((height() - room) / metrics.canvasHeightFactor(aspect),
                                                      (width() - room) / metrics.canvasWidthFactor(aspect)));
    const PhoneFrameLayout phone = phoneFrameLayout(metrics, screenWidth, screenWidth / aspect);
    const QRectF canvas(QPointF((width() - phone.frameSize.width) / 2, (height() - phone.frameSize.height) / 2),
                        QSizeF(phone.frameSize.width, phone.frameSize.height));
    const QRectF screen(canvas.topLeft() + QPointF(phone.screenRect.minX(), phone.screenRect.minY()),
                        QSizeF(phone.screenRect.width(), phone.screenRect.height()));
    return {std::move(frame), canvas, screen};
}

QRectF FloatingPhoneView::surfaceRect() const {
    const QRectF canvas = layout().canvas;
    // The same 16 points as the surface painted in backdrop; the two must change together.
    return canvas.adjusted(-16, -16, 16, 16);
}

const QImage& FloatingPhoneView::backdrop(const Layout& place, double pixelRatio) {
    const QSize pixels(int(std::ceil(width() * pixelRatio)), int(std::ceil(height() * pixelRatio)));
    const Appearance look = m_look();
    const bool showsCamera = look.showsFrontCamera;
    // Every input of the drawing is compared here, the costlier frame check last. Anything new
    // that the drawing reads has to join this test and Backdrop, or an old picture stays up. The
    // returned picture holds until the next rebuild.
    if (m_backdrop && m_backdrop->picture.size() == pixels && m_backdrop->picture.devicePixelRatio() == pixelRatio &&
        m_backdrop->canvas == place.canvas && m_backdrop->screen == place.screen &&
        m_backdrop->showsCamera == showsCamera && m_backdrop->shadowIntensity == look.shadowIntensity &&
        drawsTheSame(m_backdrop->frame, place.frame))
        return m_backdrop->picture;
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Barely visible, but there: the pointer lands on it around the phone.
    const QRectF surface = place.canvas.adjusted(-16, -16, 16, 16);
    // The 16 points added to the radius match the growth of the rectangle: a canvas with a short
    // side of 400 gives 56 + 16 = 72.
    const double radius = std::min(place.canvas.width(), place.canvas.height()) * 0.14 + 16;
    QPainterPath outline;
    outline.addRoundedRect(surface, radius, radius);
    painter.fillPath(outline, QColor(0, 0, 0, 1));
    paintPhoneShadow(painter, place.frame, place.canvas, place.screen, look.shadowIntensity, pixelRatio);
    paintPhoneFrame(painter, place.frame, place.screen, showsCamera, Qt::black);
    // The picture is moved next, so no painter may still be open on it.
    painter.end();
    m_backdrop =
        Backdrop{std::move(picture), place.frame, place.canvas, place.screen, showsCamera, look.shadowIntensity};
    return m_backdrop->picture;
}

void FloatingPhoneView::paintEvent(QPaintEvent*) {
    const Layout place = layout();
    QPainter painter(this);
    // The painter's own scale: the screen's pixel ratio, or that of a picture rendered into.
    const double pixelRatio = painter.deviceTransform().m11();
    // Source copies the picture's alpha as it is, so the nearly transparent surface does not build
    // up over repeated paints.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), backdrop(place, pixelRatio));
    const Appearance look = m_look();
    // The indicators are placed here with the layout just painted, which is why update() is enough
    // when the other fingers change.
    m_touches.place(look.showsTouches && m_device.state.get().isStreaming(), place.canvas, place.screen, look,
                    m_device.otherFingers.get());
}

void FloatingPhoneView::refresh() {
    // A new frame can change the screen's place, radius and cropping without any resize.
    placeScreen();
    update();
}

void FloatingPhoneView::showStatus(const DeviceViewerState& state) {
    m_status->setStatus(state, std::nullopt);
    m_status->setVisible(!state.isStreaming());
}

void FloatingPhoneView::placeScreen() {
    const Layout place = layout();
    const QRect screen = place.screen.toRect();
    m_screen->setGeometry(screen);
    m_status->setGeometry(screen);
    FloatingScreenShape shape;
    shape.screen = screen.size();
    shape.cornerRadius = screenCornerRadius(place.frame, QRectF(screen));
    // The same radius that resizeCorner uses, rounded up, so presses near a canvas corner miss the
    // render view and can start a resize.
    shape.reach = int(std::ceil(floating::cornerRadius({place.screen.width(), place.screen.height()})));
    const QPointF corners[] = {place.canvas.topLeft(), place.canvas.topRight(), place.canvas.bottomLeft(),
                               place.canvas.bottomRight()};
    // The mask is in the render view's own coordinates: a canvas corner at (90, 90) with the
    // screen at (102, 102) becomes (-12, -12).
    for (std::size_t i = 0; i < shape.canvasCorners.size(); ++i)
        shape.canvasCorners[i] = corners[i].toPoint() - screen.topLeft();
    m_screen->setMask(m_masks.region(shape));
    configureScreen();
}

VideoSurface FloatingPhoneView::surface(const Layout& place) {
    // A generic frame takes the video's shape, so nothing needs cropping. A skin or an iPhone
    // brings its own shape, and the picture has to fill it.
    const bool crops = !std::holds_alternative<ResolvedFrame::Generic>(place.frame.frame);
    DeviceViewerModel& device = m_device;
    return {
        .frameHub = &device.frameHub(),
        .videoSize = device.videoSize.get(),
        .isActive = m_shown,
        .fillsBounds = crops,
        .blurRadius = m_revealed ? 0 : ScreenReveal::blurRadius,
        .blurDuration = ScreenReveal::revealDuration,
        .onTouch = [&device](AndroidTouchAction action, Point p) { device.sendTouch(action, p.x, p.y); },
        .onPointer = [this](const PointerEvent& event) { m_touches.update(event); },
        .onScroll = [&device](Point p, Point by) { device.sendScroll(p.x, p.y, by.x, by.y); },
        .supportsPinch = device.supportsPinch(),
        .onPinch = [&device](AndroidTouchAction action, Point p) { device.sendPinchFinger(action, p.x, p.y); },
    };
}

void FloatingPhoneView::configureScreen() { surface(layout()).configure(*m_screen, std::nullopt); }

void FloatingPhoneView::followStreaming(bool streaming) {
    // m_streaming starts empty, so the first call passes with either value. Later state changes
    // that leave streaming as it was must not restart the countdown.
    if (m_streaming == streaming)
        return;
    m_streaming = streaming;
    // A countdown left from the last connection would sharpen the new picture too early.
    m_reveal.cancel();
    m_revealed = false;
    if (!streaming)
        return;
    m_reveal = m_device.mainExecutor().postAfter(Seconds(ScreenReveal::captionDuration), [this] {
        m_revealed = true;
        configureScreen();
    });
}

void FloatingPhoneView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Set before configuring, as surface reads it into isActive.
    m_shown = true;
    configureScreen();
}

void FloatingPhoneView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_shown = false;
    configureScreen();
}

void FloatingPhoneView::resizeEvent(QResizeEvent*) {
    m_touches.resizeTo(size());
    placeScreen();
}

}  // namespace mirovan
