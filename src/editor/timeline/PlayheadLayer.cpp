/*
 * Draws the playhead over the lanes and repaints only narrow strips as it moves. Each change of
 * the model's playhead invalidates the old and the new strip, then checks whether the lanes should
 * scroll. The widget never scrolls by itself; it hands the target x to the callback.
 */
#include "editor/timeline/PlayheadLayer.h"

#include <QPainter>

#include <cmath>

#include "editor/model/EditorModel.h"
#include "editor/timeline/ObserveModel.h"
#include "editor/timeline/TimelineScroll.h"

namespace mirovan {

namespace {

// How far from the left edge a follow puts the playhead, and how close to the right
// edge it may come first.
constexpr double kFollowMargin = 40;

}  // namespace

PlayheadLayer::PlayheadLayer(EditorModel& editor, const TimelineViewport& viewport,
                             std::function<void(double)> onFollow, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_viewport(viewport), m_onFollow(std::move(onFollow)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_shownPlayhead = editor.playhead();
    m_playhead = observeModel(editor.playhead(), [this](double playhead) {
        // The old strip can only be found from the stored time, so it is invalidated before that
        // time is overwritten; otherwise the old line would stay on screen.
        update(playheadStrip(m_shownPlayhead));
        m_shownPlayhead = playhead;
        update(playheadStrip(playhead));
        follow(playhead);
    });
}

void PlayheadLayer::setScale(const TimelineScale& scale) {
    m_scale = scale;
    update();
}

QRect PlayheadLayer::playheadStrip(double playhead) const {
    // Rounding down and one spare point keep the line inside at fractional positions: x 100.5
    // gives a strip from 95 to 106 around a line from 99.5 to 101.5.
    return {int(std::floor(m_scale.xForTime(playhead) - 5)), 0, 11, height()};
}

void PlayheadLayer::follow(double playhead) {
    if (!m_editor.playback().isPlaying() || !(m_viewport.visibleWidth > 0))
        return;
    const double x = m_scale.xForTime(playhead);
    // With 200 to 1000 visible, a playhead at 961 has passed 960, so the lanes are asked to scroll
    // to 921.
    if (x > m_viewport.visibleMaxX() - kFollowMargin || m_viewport.visibleMinX > x)
        m_onFollow(std::max(0.0, x - kFollowMargin));
}

void PlayheadLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRectF(m_scale.xForTime(m_editor.playhead()) - 1, 0, 2, height()),
                     palette().color(QPalette::Highlight));
}

}  // namespace mirovan
