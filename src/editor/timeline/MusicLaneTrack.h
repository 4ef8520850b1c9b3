#pragma once

#include <optional>

#include "editor/timeline/LaneWidget.h"

class QPushButton;

namespace mirovan {

class EditorModel;
class TimelineMedia;
struct TimelineScroll;
struct MusicTrack;

// The song's lane: a block with its waveform and loop seams that moves the song in time
// and trims its intro at the left edge; without a song, the add button and the hint.
class MusicLaneTrack : public LaneWidget {
public:
    static constexpr double kHeight = 32;

    MusicLaneTrack(EditorModel& editor, TimelineMedia* media, TimelineScroll& scroll, QWidget* parent = nullptr);

    double laneHeight() const override { return kHeight; }
    // The song block in this widget; none without a song.
    std::optional<QRectF> blockRect() const;
    // Edited times of the loop seams (each start over of a looping song).
    std::vector<double> seamTimes() const;

protected:
    void reload() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct DragOrigin {
        double offset = 0;
        double skip = 0;
    };
    double songLength(const MusicTrack& track) const;
    void dragTo(double dx, bool isEdge, bool snaps);

    EditorModel& m_editor;
    TimelineMedia* m_media;
    TimelineScroll& m_scroll;
    QWidget* m_empty = nullptr;
    std::optional<QPointF> m_press;
    bool m_pressOnEdge = false;
    std::optional<DragOrigin> m_dragOrigin;
    bool m_isHovering = false;
};

}  // namespace mirovan
