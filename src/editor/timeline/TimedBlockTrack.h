#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QFont>
#include <QString>

#include "editor/timeline/BlockBackgrounds.h"
#include "editor/timeline/BlockDrag.h"
#include "editor/timeline/BlockLabel.h"
#include "editor/timeline/LaneWidget.h"
#include "editor/timeline/PictureRuns.h"
#include "editor/timeline/TimedBlock.h"
#include "editor/timeline/TrackAddGhost.h"
#include "model/project/edit/EditOperations.h"

class QMenu;

namespace mirovan {

// What a lane of timed blocks shows and what its gestures call; the caption, zoom, mask,
// camera cue and takes lanes each fill one in from the model.
struct TimedBlockLane {
    std::vector<TimedBlock> blocks;
    std::vector<ClipSlice> timeline;  // maps the blocks' recording times to edited time
    double duration = 0;              // edited seconds
    BlockIds selection;
    QColor color;
    QString emptyTitle;
    std::function<std::vector<double>(const Uuid&)> snapCandidates;  // recording seconds
    std::function<void(const Uuid&, bool extend)> onSelect;
    std::function<void(double)> onSeek;
    std::function<void(double)> onAdd;  // may be empty: no adding, no ghost
    std::function<void(const Uuid&, double start, double end, bool isMove)> onMove;
    std::function<void(std::optional<double>)> onSnap;
    std::function<void(const Uuid&)> onOpen;       // may be empty
    std::function<void(bool)> onDragging;          // may be empty
    std::function<void(const Uuid&)> onAccept;     // may be empty
    std::function<void(const Uuid&)> onReject;     // may be empty
    double rowHeight = 40;
    double blockHeight = 32;
    bool isCalm = false;
    double opacity = 1;
    std::function<void(QMenu&, const Uuid&)> menu;
};

// The generic lane of timed blocks: draws the blocks where the edit plays them, offers
// an add ghost on free space (`TrackAddGhost`), keep and remove buttons on suggestions
// (`SuggestionActions`), and turns clicks, double clicks and drags into the lane's
// calls. It never edits a document itself.
class TimedBlockTrack : public LaneWidget {
public:
    TimedBlockTrack(std::function<TimedBlockLane()> source, QWidget* parent = nullptr);

    double laneHeight() const override { return m_lane.rowHeight; }
    const TimedBlockLane& lane() const { return m_lane; }

    // Geometry of a shown block in this widget; none when it is not shown.
    std::optional<QRectF> blockRect(const Uuid& id) const;
    // The help where the pointer rests: a suggestion's keep or remove button, else the
    // block's title; empty on free space.
    QString helpAt(const QPointF& point) const;

protected:
    void reload() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Placed {
        const TimedBlock* block;
        double a;  // clamped output start and end
        double b;
        QRectF rect;
        QRect drawn;  // `rect` on whole points
        // Chosen on the first paint that shows the block: it depends only on the block
        // and its width, and measuring text is most of a dense lane's cost.
        mutable std::optional<BlockLabel> label;
    };
    struct Press {
        QPointF at;
        std::optional<Uuid> id;
        BlockDrag::Edge edge = BlockDrag::Edge::body;
        bool onAction = false;
    };
    // What every block of one paint shares, looked up once: a widget finds its palette
    // and pixel ratio through its window, which costs more than copying a small block.
    struct PaintContext {
        double pixelRatio = 1;
        QColor accent;
        QColor text;
        QFont labelFont;
    };
    struct DragOrigin {
        Uuid id;
        double start = 0;
        double end = 0;
        BlockDrag::Edge edge = BlockDrag::Edge::body;
    };

    void place();
    const Placed* placedAt(const QPointF& point) const;
    bool showsActions(const Placed& placed) const;
    void paintBlock(QPainter& painter, const Placed& placed, const PaintContext& context) const;
    // Whether the block draws nothing but its background, so that it may join a run.
    bool isBackgroundOnly(const Placed& placed) const;
    double cornerRadius() const { return m_lane.blockHeight < 30 ? 6 : 8; }
    const BlockLabel& label(const Placed& placed) const;
    QFont labelFont() const;
    static double labelPadding(const Placed& placed);

    std::function<TimedBlockLane()> m_source;
    TimedBlockLane m_lane;
    TimelineMap m_map{{}};
    std::vector<Placed> m_placed;
    mutable BlockBackgrounds m_backgrounds;
    PictureRuns m_runs;
    std::optional<Press> m_press;
    std::optional<DragOrigin> m_dragOrigin;
    std::optional<Uuid> m_hoveredBlock;
    TrackAddGhost m_ghost;
};

}  // namespace mirovan
