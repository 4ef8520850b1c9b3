#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace mirovan {

class StageCanvas;
class StageWebcamBubble;

// The presenter's camera bubble as the audience sees it over the presentation window's
// canvas: the stage window's bubble, drawn again at the same place of this stage. The
// stage's bubble keeps the one camera session; this copy only redraws it, and takes no
// clicks. Main thread only.
class PresentedWebcamBubble : public QWidget {
public:
    // `stageBubble` finds the stage window's bubble; none while there is no stage window.
    PresentedWebcamBubble(const StageCanvas& canvas, std::function<StageWebcamBubble*()> stageBubble,
                          QWidget* parent = nullptr);

    // The bubble this copy follows, when the stage shows one.
    const StageWebcamBubble* shownBubble();

    // The copy redraws at the stage's own pace while a bubble shows.
    static constexpr int kRedrawMilliseconds = 16;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const StageCanvas& m_canvas;
    std::function<StageWebcamBubble*()> m_findStageBubble;
    QPointer<StageWebcamBubble> m_stageBubble;
    QTimer m_redraw;
};

}  // namespace mirovan
