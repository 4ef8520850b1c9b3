#pragma once

#include <QWidget>

namespace mirovan {

class StageModel;
class StageCanvas;

// What the presentation window shows: the stage canvas drawn for output, with a clear
// 28-pixel strip along the top by which the frameless window is dragged.
class PresentationCanvasView : public QWidget {
public:
    static constexpr int kDragStripHeight = 28;

    explicit PresentationCanvasView(StageModel& presentation, QWidget* parent = nullptr);

    StageCanvas& canvas() const { return *m_canvas; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    StageCanvas* m_canvas;
    QWidget* m_dragStrip;
};

}  // namespace mirovan
