#pragma once

#include <map>
#include <tuple>
#include <vector>

#include <QImage>

#include "editor/timeline/LaneWidget.h"
#include "platform/core/Signal.h"
#include "platform/core/Uuid.h"

namespace mirovan {

class EditorModel;
class TimedBlockTrack;

// The masks lane: the empty lane without masks; otherwise a summary row of coverage bars
// and check dots, followed (unless collapsed) by one row of timed blocks per mask.
class MaskLane : public LaneWidget {
public:
    explicit MaskLane(EditorModel& editor, QWidget* parent = nullptr);

    double laneHeight() const override;
    const std::vector<TimedBlockTrack*>& rows() const { return m_rows; }

protected:
    void reload() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void layoutRows();
    // The coverage bar of a mask `size` large, drawn once per width and copied: a long
    // project seen whole shows many, and drawing each antialiased costs far more.
    const QImage& barPicture(const QSize& size, const QColor& color, double pixelRatio);

    EditorModel& m_editor;
    std::vector<Uuid> m_ids;  // the masks the rows were made for; empty: the empty lane
    std::vector<TimedBlockTrack*> m_rows;
    using BarKey = std::tuple<int, QRgb, double>;  // width, colour, pixel ratio
    std::map<BarKey, QImage> m_bars;
    std::vector<Connection> m_observers;
};

}  // namespace mirovan
