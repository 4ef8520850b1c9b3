#pragma once

#include <array>

#include "editor/timeline/LaneWidget.h"

namespace mirovan {

class EditorModel;
class TimelineMap;

// The taps lane: idle stretches as grey capsules, taps as dots and flags, placed where
// the edit plays them; clicking a marker moves the playhead to it, and a flag can be
// deleted from its menu.
class MarkerTrack : public LaneWidget {
public:
    static constexpr double kHeight = 24;

    explicit MarkerTrack(EditorModel& editor, QWidget* parent = nullptr);

    double laneHeight() const override { return kHeight; }
    struct Marker {
        double output = 0;  // edited time
        double recording = 0;
        bool isFlag = false;
        QRectF rect;        // clickable area
    };
    // The markers shown now, taps first, then flags.
    std::vector<Marker> markers() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The same through a map of the slices made already.
    std::vector<Marker> markers(const TimelineMap& map) const;
    const Marker* markerAt(const QPointF& point, const std::vector<Marker>& list) const;

    // A tap's dot or a flag, drawn once and copied to each marker.
    const QImage& picture(const Marker& marker, double pixelRatio);

    EditorModel& m_editor;
    std::array<QImage, 2> m_pictures;  // tap and flag
};

}  // namespace mirovan
