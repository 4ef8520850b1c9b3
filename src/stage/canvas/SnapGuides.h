#pragma once

#include <optional>

#include <QColor>
#include <QPainter>

#include "model/look/StageCamera.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// The stage's centre lines, a point wide, while a dragged phone is snapped to them.
// Drawn on the stage only, never into a recording; nothing without a snap.
struct SnapGuides {
    Rect canvas;
    std::optional<StageSnap> snap;

    void paint(QPainter& painter, const QColor& accent) const;
};

}  // namespace mirovan
