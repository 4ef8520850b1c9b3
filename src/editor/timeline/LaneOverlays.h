#pragma once

#include <optional>

#include <QWidget>

#include "editor/timeline/TimelineScale.h"
#include "platform/core/Signal.h"

namespace mirovan {

class EditorModel;
struct TimelineHover;

// The four layers over the lanes, back to front: the pause highlights, the snap guide,
// the hover line and the playhead. They take no clicks. A moving playhead, guide or
// hover line repaints only the strips it leaves and enters.
class LaneOverlays : public QWidget {
public:
    LaneOverlays(EditorModel& editor, TimelineHover& hover, QWidget* parent = nullptr);

    void setScale(const TimelineScale& scale);
    // The 10-point strip the playhead is drawn in.
    QRect playheadStrip(double playhead) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect lineStrip(std::optional<double> x, int halfWidth) const;
    std::optional<double> hoverLineX() const;

    EditorModel& m_editor;
    TimelineHover& m_hover;
    TimelineScale m_scale;
    double m_shownPlayhead = 0;
    std::optional<double> m_shownHover;
    std::optional<double> m_shownSnap;
    Connection m_playhead;
    Connection m_hoverX;
    Connection m_snap;
    Connection m_pauses;
};

// The text of the badge shown while a block is dragged: "0:02.0 – 0:05.5  ·  3.5 s".
QString dragBadgeText(double start, double end);

}  // namespace mirovan
