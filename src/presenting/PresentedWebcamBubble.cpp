/*
 * Mirrors the stage window's camera bubble by polling: a timer asks for repaints, and each paint
 * has the original bubble draw itself into this widget. Nothing of the picture is stored here.
 */
#include "presenting/PresentedWebcamBubble.h"

#include <QPainter>

#include <utility>

#include "stage/canvas/StageCanvas.h"
#include "stage/window/StageWebcamBubble.h"

namespace mirovan {

PresentedWebcamBubble::PresentedWebcamBubble(const StageCanvas& canvas, std::function<StageWebcamBubble*()> stageBubble,
                                             QWidget* parent)
    : QWidget(parent), m_canvas(canvas), m_findStageBubble(std::move(stageBubble)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_redraw.setInterval(kRedrawMilliseconds);
    // The stage's bubble springs, fades and shows new pictures on its own: the copy
    // follows it frame by frame, and once more when it has gone.
    connect(&m_redraw, &QTimer::timeout, this, [this, wasShown = false]() mutable {
        // The extra update after the bubble disappears clears its last picture; after that, ticks
        // cost no repaint.
        const bool shown = shownBubble() != nullptr;
        if (shown || wasShown)
            update();
        wasShown = shown;
    });
    m_redraw.start();
}

const StageWebcamBubble* PresentedWebcamBubble::shownBubble() {
    // The found bubble is cached. The QPointer turns null when the bubble is destroyed, and the
    // next call searches again.
    if (!m_stageBubble && m_findStageBubble)
        m_stageBubble = m_findStageBubble();
    // isHidden() reports the bubble's own hiding, not that of its window, so the copy stays while
    // the stage window is minimized or hidden.
    if (!m_stageBubble || m_stageBubble->isHidden())
        return nullptr;
    return m_stageBubble;
}

void PresentedWebcamBubble::paintEvent(QPaintEvent*) {
    const StageWebcamBubble* bubble = shownBubble();
    const Rect& stage = m_canvas.layout().stage;
    if (!bubble || stage.isEmpty())
        return;
    QPainter painter(this);
    // The bubble paints relative to the stage's corner, so the origin moves there first.
    painter.translate(stage.minX(), stage.minY());
    bubble->paintOnStage(painter, QSizeF(stage.width(), stage.height()));
}

}  // namespace mirovan
