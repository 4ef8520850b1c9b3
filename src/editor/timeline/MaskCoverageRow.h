#pragma once

#include <functional>
#include <map>
#include <tuple>

#include <QImage>

#include "editor/timeline/LaneWidget.h"
#include "editor/timeline/TrackAddGhost.h"

namespace mirovan {

class EditorModel;

// The summary row at the top of the masks lane: a thin bar over every mask's span of
// the edit, a yellow dot where a followed mask has moments to check, and an add ghost
// that adds a mask by double-click on free space (`onAdd`, with the output time).
class MaskCoverageRow : public LaneWidget {
public:
    static constexpr double kHeight = 24;

    MaskCoverageRow(EditorModel& editor, std::function<void(double)> onAdd, QWidget* parent = nullptr);

    double laneHeight() const override { return kHeight; }
    const TrackAddGhost& ghost() const { return m_ghost; }

protected:
    void reload() override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The coverage bar of a mask `size` large, drawn once per width and copied: a long
    // project seen whole shows many, and drawing each antialiased costs far more.
    const QImage& barPicture(const QSize& size, const QColor& color, double pixelRatio);

    EditorModel& m_editor;
    TrackAddGhost m_ghost;
    std::vector<double> m_checks;  // output times, repeats kept
    using BarKey = std::tuple<int, QRgb, double>;  // width, colour, pixel ratio
    std::map<BarKey, QImage> m_bars;
};

}  // namespace mirovan
