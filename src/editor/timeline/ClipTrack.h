#pragma once

#include <array>
#include <optional>

#include "editor/timeline/BlockBackgrounds.h"
#include "editor/timeline/LaneWidget.h"
#include "editor/timeline/PictureRuns.h"
#include "editor/timeline/TimelineMap.h"
#include "model/project/edit/SliceEdits.h"

class QPainter;

namespace mirovan {

class EditorModel;
class TimelineMedia;
struct TimelineScroll;

// The clip lane: one block per slice with its filmstrip, trimmed by dragging its edges,
// with a speed, touch and split menu, and the cut badges that restore what was left out.
// A trim changes the document once, when the drag ends.
class ClipTrack : public LaneWidget {
public:
    static constexpr double kHeight = 40;
    static constexpr double kBlockHeight = 32;

    ClipTrack(EditorModel& editor, TimelineMedia* media, TimelineScroll& scroll, QWidget* parent = nullptr);

    double laneHeight() const override { return kHeight; }
    // The block of a slice as drawn now (the proposed slice during a trim).
    std::optional<QRectF> sliceRect(const Uuid& id) const;
    const std::vector<SliceCut>& cuts() const { return m_cuts; }
    // Fills a menu for the slice as the context menu does.
    void buildMenu(QMenu& menu, const ClipSlice& slice);

protected:
    void reload() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Edge { start, end };
    struct TrimOrigin {
        ClipSlice slice;
        double pointsPerSecond = 1;
        double placed = 0;
        Edge edge = Edge::start;
    };
    struct Press {
        QPointF at;
        Uuid id;
        std::optional<Edge> edge;
    };

    QRectF blockRect(std::size_t index) const;
    // The capsule with the slice's length and speed, when any of it fits the block.
    const QImage& badgePicture(bool isHovering, double pixelRatio);
    static bool hasRoomForLabel(const QRectF& block);
    static void paintSliceLabel(QPainter& painter, const ClipSlice& slice, const QRectF& rect, const QFont& font);
    std::optional<std::size_t> sliceAt(const QPointF& point) const;
    std::optional<std::size_t> cutAt(const QPointF& point) const;
    void trimTo(double dx);
    void endTrim();

    EditorModel& m_editor;
    TimelineMedia* m_media;
    TimelineScroll& m_scroll;
    TimelineMap m_map{{}};
    BlockBackgrounds m_backgrounds;
    PictureRuns m_runs;
    std::vector<SliceCut> m_cuts;
    std::optional<Uuid> m_hovered;
    std::optional<std::size_t> m_hoveredCut;
    std::array<QImage, 2> m_badgePictures;  // plain and hovered
    std::optional<Press> m_press;
    std::optional<TrimOrigin> m_trimOrigin;
    std::optional<ClipSlice> m_trimmed;
};

}  // namespace mirovan
