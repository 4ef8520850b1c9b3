/*
 * Stacks three children that each span the full width: the canvas, the camera bubble above it and
 * the drag strip on top. The bubble's initializer dereferences m_canvas, so the canvas must stay
 * declared before it.
 */
#include "presenting/PresentationCanvasView.h"

#include <utility>

#include "presenting/PresentedWebcamBubble.h"
#include "stage/canvas/DeviceStagePhone.h"
#include "stage/canvas/StageCanvas.h"
#include "stage/model/StageModel.h"
#include "ui/WindowDragStrip.h"

namespace mirovan {

PresentationCanvasView::PresentationCanvasView(StageModel& presentation,
                                               std::function<StageWebcamBubble*()> stageBubble, QWidget* parent)
    : QWidget(parent),
      m_canvas(new StageCanvas(presentation, presentation.executor(), stagePhoneOf(presentation.device()), true, this)),
      m_webcamBubble(new PresentedWebcamBubble(*m_canvas, std::move(stageBubble), this)),
      m_dragStrip(new WindowDragStrip(this)) {
    m_dragStrip->setAttribute(Qt::WA_NoSystemBackground);
    m_dragStrip->raise();
}

// No layout manages the children, so their geometry is set here on each resize.
void PresentationCanvasView::resizeEvent(QResizeEvent*) {
    m_canvas->setGeometry(rect());
    m_webcamBubble->setGeometry(rect());
    m_dragStrip->setGeometry(0, 0, width(), kDragStripHeight);
}

}  // namespace mirovan
