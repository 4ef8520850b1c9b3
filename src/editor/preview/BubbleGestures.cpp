/*
 * Holds the geometry and pointer bookkeeping of dragging a camera bubble. A press opens a gesture
 * and restarts the speed samples, later samples are trimmed to a short window, and the resulting
 * speed can be turned into a resting place on release.
 */
#include "editor/preview/BubbleGestures.h"

#include <algorithm>
#include <utility>

#include "ui/ResizeDot.h"

namespace mirovan {

namespace {

// How far on a release ends up travelling, in seconds of its speed.
constexpr double kGlideSeconds = 0.25;
// Multiplied by kGlideSeconds this gives 1, so a release at 300 points per second counts as 300
// points of travel.
constexpr double kThrowFactor = 4;
constexpr auto kWindow = std::chrono::milliseconds(100);

}  // namespace

Qt::Alignment BubbleGestures::resizeDotAlignment(Point center) {
    const Qt::Alignment horizontal = center.x < 0.5 ? Qt::AlignRight : Qt::AlignLeft;
    const Qt::Alignment vertical = center.y < 0.5 ? Qt::AlignBottom : Qt::AlignTop;
    return horizontal | vertical;
}

Point BubbleGestures::thrownBubbleCenter(const WebcamBubble& bubble, Point velocity, Size canvas) {
    const Point travel{velocity.x * kGlideSeconds * kThrowFactor, velocity.y * kGlideSeconds * kThrowFactor};
    return bubble.snappedCenter(travel, canvas);
}

QRectF BubbleGestures::dotRect(const QRectF& bubble, QSizeF canvas) {
    constexpr double kHit = ResizeDot::hitSide;
    // The centre is normalised first: in an 800 by 600 canvas, a bubble from (40, 40) to (200,
    // 200) has its centre at (0.15, 0.2), which puts the dot on (200, 200).
    const Point centre{bubble.center().x() / std::max(1.0, canvas.width()),
                       bubble.center().y() / std::max(1.0, canvas.height())};
    const Qt::Alignment corner = resizeDotAlignment(centre);
    const double x = corner & Qt::AlignRight ? bubble.right() : bubble.left();
    const double y = corner & Qt::AlignBottom ? bubble.bottom() : bubble.top();
    return {x - kHit / 2, y - kHit / 2, kHit, kHit};
}

bool BubblePointer::begin(QPointF at, bool isLeft, const QRectF& bubble, const QRectF& dot) {
    const bool onDot = dot.contains(at);
    if (!isLeft || (!onDot && !bubble.contains(at)))
        return false;
    // A refused press returns before this, leaving the previous state as it was.
    press = at;
    pressOnDot = onDot;
    velocity.reset();
    velocity.add({at.x(), at.y()});
    return true;
}

bool BubblePointer::hover(QPointF at, const QRectF& bubble, const QRectF& dot) {
    const bool now = bubble.contains(at) || dot.contains(at);
    return std::exchange(isHovering, now) != now;
}

// The velocity samples stay until the next begin(), so the speed can still be read after this.
void BubblePointer::end() {
    press.reset();
    dragStart.reset();
    resizeStart.reset();
}

void PointerVelocity::add(Point position, Clock::time_point at) {
    m_samples.emplace_back(position, at);
    // Two samples are kept however old, so a slow drag still has a speed. Samples at 0, 40, 90 and
    // 150 ms shrink to the last two.
    while (m_samples.size() > 2 && at - m_samples.front().second > kWindow)
        m_samples.pop_front();
}

Point PointerVelocity::velocity() const {
    if (m_samples.size() < 2)
        return {};
    const auto& [from, start] = m_samples.front();
    const auto& [to, end] = m_samples.back();
    const double seconds = std::chrono::duration<double>(end - start).count();
    // Two samples at the same instant would divide by zero.
    if (!(seconds > 0))
        return {};
    return {(to.x - from.x) / seconds, (to.y - from.y) / seconds};
}

}  // namespace mirovan
