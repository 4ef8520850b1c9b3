#pragma once

#include <QWidget>

#include "editor/timeline/TimelineScale.h"
#include "platform/core/Signal.h"

namespace mirovan {

class EditorModel;
struct TimelineHover;
struct TimelineScroll;

// The ruler over the lanes: ticks and time labels at the lanes' scroll offset, the range
// of a dragged block, the playhead and the time under the pointer. Clicking or dragging
// on it scrubs: playback stops once and the playhead follows the pointer.
class RulerBar : public QWidget {
public:
    RulerBar(EditorModel& editor, TimelineScroll& scroll, TimelineHover& hover, QWidget* parent = nullptr);

    void setScale(const TimelineScale& scale);
    QSize sizeHint() const override { return {400, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void scrub(double rulerX);

    EditorModel& m_editor;
    TimelineScroll& m_scroll;
    TimelineHover& m_hover;
    TimelineScale m_scale;
    bool m_isScrubbing = false;
    std::vector<Connection> m_observers;
};

}  // namespace mirovan
