#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QColor>
#include <QRectF>
#include <QString>

#include "editor/timeline/TimelineScale.h"

class QPainter;
class QPalette;

namespace mirovan {

// The free space of a block lane: a click there seeks, a double click adds a block at
// the clicked time, and while the pointer is over free space a dashed two-second ghost
// of the block to be added follows it. Without blocks and without the pointer the lane
// shows its empty title instead. The lane that holds it passes on its pointer events.
class TrackAddGhost {
public:
    std::vector<std::pair<double, double>> occupied;  // output ranges of the lane's blocks
    TimelineScale scale;
    double duration = 0;  // clicked and hovered times are kept within 0…duration
    QColor color;
    QString emptyTitle;
    bool isSuppressed = false;  // a block is hovered or dragged
    std::function<void(double)> onAdd;  // may be empty: no ghost, a double click only seeks
    std::function<void(double)> onSeek;
    double blockHeight = 32;

    // The pointer at lane x `x`, or gone.
    void hover(double x) { m_hoverTime = scale.timeForX(x); }
    void leave() { m_hoverTime.reset(); }
    std::optional<double> hoverTime() const { return m_hoverTime; }
    // Where the ghost stands; none over a block, without adding or while suppressed.
    std::optional<double> ghostTime() const;
    // The ghost's rectangle in a lane `laneHeight` high; none without a ghost.
    std::optional<QRectF> ghostRect(double laneHeight) const;
    double clampedTime(double x) const;

    void click(double x) const;
    void doubleClick(double x) const;

    // The empty title or the ghost, whichever shows.
    void paint(QPainter& painter, double laneHeight, const QPalette& palette) const;

private:
    std::optional<double> m_hoverTime;
};

}  // namespace mirovan
