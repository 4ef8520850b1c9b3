#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include "model/project/edit/TimelineLane.h"

namespace mirovan {

class EditorModel;
class MaskRowsMotion;

// The label column left of the lanes: one row per shown lane, which the user drags onto
// another row (or moves with its menu) to reorder the lanes. The sound rows carry a mute
// button, the taps row the tap-click switch, and the masks row the mask labels.
class TrackLabels : public QWidget {
public:
    struct Actions {
        std::function<void(TimelineLane dragged, TimelineLane target)> onDrop;
        std::function<void(TimelineLane, int step)> onShift;
        std::function<void()> onReset;
    };
    struct Row {
        TimelineLane lane;
        double height = 0;
    };

    // The mask labels stand where `maskRows` puts the mask rows.
    TrackLabels(EditorModel& editor, Actions actions, const MaskRowsMotion& maskRows, QWidget* parent = nullptr);

    void setRows(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return m_rows; }
    // A dropped text: a lane's raw name reorders; anything else is refused.
    bool acceptDrop(const QString& text, TimelineLane target);
    // Fills a menu for a row as its context menu does.
    void buildMenu(QMenu& menu, TimelineLane lane);
    QRectF rowRect(TimelineLane lane) const;
    // The help shown where the pointer rests: a switch's, a mask header's or label's, else
    // the reorder hint; empty beside the rows.
    QString helpAt(const QPointF& point) const;
    // What a dragged row shows under the pointer: its symbol and title on a capsule.
    QPixmap dragPreview(TimelineLane lane) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::optional<TimelineLane> laneAt(const QPointF& point) const;
    QRectF switchRect(TimelineLane lane) const;
    bool handleSwitch(TimelineLane lane, const QPointF& point);
    bool handleMasks(const QPointF& point, bool isContextMenu, const QPoint& global);
    QString switchHelp(TimelineLane lane) const;
    // The faces of a sound row's mute switch and of the taps row's click switch.
    struct SwitchFace {
        const char* symbol;
        QColor color;
    };
    SwitchFace muteIcon(TimelineLane lane) const;
    SwitchFace clickIcon() const;
    void paintMaskLabels(QPainter& painter, const QRectF& rect);

    EditorModel& m_editor;
    Actions m_actions;
    const MaskRowsMotion& m_maskRows;
    std::vector<Row> m_rows;
    std::optional<TimelineLane> m_hovered;
    std::optional<TimelineLane> m_dropTarget;
    std::optional<QPointF> m_pressAt;
};

}  // namespace mirovan
