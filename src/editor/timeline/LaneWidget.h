#pragma once

#include <QWidget>

#include "editor/timeline/TimelineScale.h"

namespace mirovan {

// A lane of the lane canvas. Its x is the canvas x, so the scale applies directly. The
// timeline root hands every lane the current scale and asks it to read the model again
// after each change.
class LaneWidget : public QWidget {
public:
    using QWidget::QWidget;

    void refresh(const TimelineScale& scale) {
        m_scale = scale;
        reload();
        update();
    }
    const TimelineScale& scale() const { return m_scale; }
    // The lane's height for the current model.
    virtual double laneHeight() const = 0;

protected:
    virtual void reload() {}

private:
    TimelineScale m_scale;
};

}  // namespace mirovan
