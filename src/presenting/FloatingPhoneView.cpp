#include "presenting/FloatingPhoneView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "device/viewer/DeviceViewerModel.h"
#include "media/scene/paint/PhoneFramePainter.h"
#include "presenting/FloatingPhoneGeometry.h"
#include "video/VideoFrameHub.h"

namespace mirovan {

namespace {

// A new picture redraws the screen only, as the stage does; the frame around it stays.
class Repainter final : public VideoFrameRenderer {
public:
    explicit Repainter(FloatingPhoneView& view) : m_view(&view) {}
    void enqueue(const VideoFrameRef&, int64_t, bool) override {
        const QRect screen = m_view->paintedScreen();
        if (screen.isEmpty())
            m_view->update();
        else
            m_view->update(screen);
    }

private:
    FloatingPhoneView* m_view;
};

double screenCornerRadius(const ResolvedFrame& frame, const QRectF& screen) {
    if (const auto* generic = std::get_if<ResolvedFrame::Generic>(&frame.frame))
        return BezelGeometry::of(generic->style, std::nullopt, screen.width(), screen.height()).screenRadius;
    if (const auto* iphone = std::get_if<ResolvedFrame::IPhone>(&frame.frame))
        return BezelGeometry::of(iphone->style, iphone->display, screen.width(), screen.height()).screenRadius;
    const auto& skin = std::get<ResolvedFrame::Skin>(frame.frame).skin;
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
    return skin.skin == other.skin && skin.images.back.cacheKey() == other.images.back.cacheKey() &&
           skin.images.masks == other.images.masks;
}

}  // namespace

FloatingPhoneView::FloatingPhoneView(DeviceViewerModel& device, std::function<ResolvedFrame()> frame,
                                     std::function<bool()> showsCamera, QWidget* parent)
    : QWidget(parent),
      m_device(device),
      m_frame(std::move(frame)),
      m_showsCamera(std::move(showsCamera)),
      m_repainter(std::make_shared<Repainter>(*this)) {
    m_device.frameHub().addRenderer(m_repainter);
}

FloatingPhoneView::~FloatingPhoneView() {
    // A finger left down when the window goes is lifted where it was.
    if (m_touching)
        m_device.sendTouch(AndroidTouchAction::up, m_lastTouch.x, m_lastTouch.y);
    m_device.frameHub().removeRenderer(m_repainter.get());
}

FloatingPhoneView::Layout FloatingPhoneView::layout() const {
    ResolvedFrame frame = m_frame();
    const FrameMetrics metrics = frame.metrics();
    const double aspect = floating::phoneAspect(m_device.videoSize.get(), frame);
    const double room = 2 * floating::kMargin + 2 * metrics.inset;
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
    return canvas.adjusted(-16, -16, 16, 16);
}

const QImage& FloatingPhoneView::backdrop(const Layout& place, double pixelRatio) {
    const QSize pixels(int(std::ceil(width() * pixelRatio)), int(std::ceil(height() * pixelRatio)));
    const bool showsCamera = m_showsCamera();
    if (m_backdrop && m_backdrop->picture.size() == pixels && m_backdrop->picture.devicePixelRatio() == pixelRatio &&
        m_backdrop->canvas == place.canvas && m_backdrop->screen == place.screen &&
        m_backdrop->showsCamera == showsCamera && drawsTheSame(m_backdrop->frame, place.frame))
        return m_backdrop->picture;
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Barely visible, but there: the pointer lands on it around the phone.
    const QRectF surface = place.canvas.adjusted(-16, -16, 16, 16);
    const double radius = std::min(place.canvas.width(), place.canvas.height()) * 0.14 + 16;
    QPainterPath outline;
    outline.addRoundedRect(surface, radius, radius);
    painter.fillPath(outline, QColor(0, 0, 0, 1));
    paintPhoneFrame(painter, place.frame, place.screen, showsCamera, Qt::black);
    painter.end();
    m_backdrop = Backdrop{std::move(picture), place.frame, place.canvas, place.screen, showsCamera};
    return m_backdrop->picture;
}

void FloatingPhoneView::paintEvent(QPaintEvent*) {
    const Layout place = layout();
    // Whole points round the antialiased edge of the screen's corners.
    m_paintedScreen = place.screen.toAlignedRect().adjusted(-1, -1, 1, 1);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The painter's own scale: the screen's pixel ratio, or that of a picture rendered into.
    const double pixelRatio = painter.deviceTransform().m11();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), backdrop(place, pixelRatio));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const auto& last = m_device.frameHub().lastFrame();
    if (!last || !last->frame)
        return;
    const VideoFrame& video = *last->frame;
    const QImage picture(video.data(), video.width(), video.height(), video.bytesPerRow(),
                         QImage::Format_ARGB32_Premultiplied);
    const double corner = screenCornerRadius(place.frame, place.screen);
    QPainterPath clip;
    clip.addRoundedRect(place.screen, corner, corner);
    painter.setClipPath(clip);
    painter.drawImage(place.screen, picture);
    ++m_paintedFrames;
}

std::optional<Point> FloatingPhoneView::videoPoint(QPointF at, bool clamp) const {
    const QRectF screen = layout().screen;
    if (screen.isEmpty())
        return std::nullopt;
    double x = (at.x() - screen.left()) / screen.width();
    double y = (at.y() - screen.top()) / screen.height();
    if (!clamp && (x < 0 || x > 1 || y < 0 || y > 1))
        return std::nullopt;
    x = std::clamp(x, 0.0, 1.0);
    y = std::clamp(y, 0.0, 1.0);
    const Size video = m_device.videoSize.get();
    return Point{x * video.width, y * video.height};
}

void FloatingPhoneView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto point = videoPoint(event->position(), false)) {
        m_touching = true;
        m_lastTouch = *point;
        m_device.sendTouch(AndroidTouchAction::down, point->x, point->y);
    }
}

void FloatingPhoneView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_touching)
        return;
    if (const auto point = videoPoint(event->position(), true)) {
        m_lastTouch = *point;
        m_device.sendTouch(AndroidTouchAction::move, point->x, point->y);
    }
}

void FloatingPhoneView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_touching || event->button() != Qt::LeftButton)
        return;
    m_touching = false;
    if (const auto point = videoPoint(event->position(), true))
        m_device.sendTouch(AndroidTouchAction::up, point->x, point->y);
}

}  // namespace mirovan
