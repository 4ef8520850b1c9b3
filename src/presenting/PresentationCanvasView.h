#pragma once

#include <QWidget>

#include <functional>

namespace mirovan {

class PresentedWebcamBubble;
class StageModel;
class StageCanvas;
class StageWebcamBubble;

// What the presentation window shows: the stage canvas drawn for output with the stage's
// camera bubble over it, and a clear 28-pixel strip along the top by which the frameless
// window is dragged.
class PresentationCanvasView : public QWidget {
public:
    static constexpr int kDragStripHeight = 28;

    // `stageBubble` finds the stage window's camera bubble, which the audience sees too.
    PresentationCanvasView(StageModel& presentation, std::function<StageWebcamBubble*()> stageBubble,
                           QWidget* parent = nullptr);

    StageCanvas& canvas() const { return *m_canvas; }
    PresentedWebcamBubble& webcamBubble() const { return *m_webcamBubble; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    StageCanvas* m_canvas;
    PresentedWebcamBubble* m_webcamBubble;
    QWidget* m_dragStrip;
};

}  // namespace mirovan
