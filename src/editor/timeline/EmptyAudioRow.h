#pragma once

#include "editor/timeline/LaneWidget.h"

namespace mirovan {

// The one-line hint in place of the sound lane when the recording has no sound.
class EmptyAudioRow : public LaneWidget {
public:
    static QString text();

    using LaneWidget::LaneWidget;
    double laneHeight() const override { return 20; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace mirovan
