#include "stage/canvas/PhoneTouchLayer.h"

#include "stage/canvas/HoverTracker.h"
#include "stage/canvas/TouchIndicatorOverlay.h"
#include "video/VideoFrameHub.h"

namespace mirovan {

PhoneTouchLayer::PhoneTouchLayer(QWidget& host, MainExecutor& executor, VideoFrameHub& frameHub, Options options)
    : m_options(options), m_touches(executor) {
    m_touches.luminanceProvider = [&frameHub](Point p) { return frameHub.luminance(p); };
    m_overlay = new TouchIndicatorOverlay(m_touches, executor, &host);
    m_overlay->setGeometry(host.rect());
    if (m_options.tracksHover) {
        m_hover = new HoverTracker(host);
        m_hover->onMove = [this](const std::optional<HoverSample>& sample) { onHover(sample); };
    }
}

PhoneTouchLayer::~PhoneTouchLayer() {
    // Both draw from or report to the state, which goes with this layer.
    delete m_overlay;
    delete m_hover;
}

void PhoneTouchLayer::update(const PointerEvent& event) { m_touches.update(event); }

void PhoneTouchLayer::resizeTo(QSize hostSize) { m_overlay->setGeometry(QRect(QPoint(0, 0), hostSize)); }

void PhoneTouchLayer::onHover(const std::optional<HoverSample>& sample) {
    // A mouse over the bezel or the margin lies off the picture, outside 0…1.
    std::optional<Point> point;
    if (sample && !m_video.isEmpty()) {
        const QPointF at = sample->local + m_hoverArea.topLeft();
        point = Point{(at.x() - m_video.left()) / m_video.width(), (at.y() - m_video.top()) / m_video.height()};
    }
    m_touches.update({PointerEvent::Kind::hover, point});
}

void PhoneTouchLayer::place(bool isShown, QRectF frame, QRectF video, const Appearance& look,
                            std::vector<Point> otherFingers) {
    m_overlay->setVisible(isShown);
    m_video = video;
    if (m_hover) {
        const QRectF area = frame.adjusted(-hoverMargin, -hoverMargin, hoverMargin, hoverMargin);
        const bool moved = area != m_hoverArea;
        m_hoverArea = area;
        m_hover->setArea(area);
        // The drawn pointer stands in for the cursor over the phone.
        m_hover->setHidesCursor(isShown && m_options.drawsPointer);
        // X11 tells of no crossing when the phone moves under a still mouse.
        if (moved)
            m_hover->refresh();
    }
    if (!isShown)
        return;
    m_overlay->setInput({.videoRect = video,
                         .style = look.touchStyle,
                         .color = look.touchColor,
                         .adaptsColor = look.adaptsTouchColor,
                         .smoothsMotion = look.smoothsPointer,
                         .drawsPointer = m_options.drawsPointer,
                         .otherFingers = m_options.drawsPointer ? std::move(otherFingers) : std::vector<Point>{}});
}

}  // namespace mirovan
