#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include "editor/timeline/TimelineScale.h"
#include "model/project/edit/SliceEdits.h"

class QPainter;

namespace mirovan {

class EditorModel;

// The scissors mark on the clip lane where recording was left out; clicking it puts
// the material back.
namespace CutBadge {

inline constexpr double kSize = 14;

inline constexpr int kPictureMargin = 2;  // the hover's growth and the shadow reach past the rect

QRectF rect(const SliceCut& cut, const TimelineScale& scale);
void paint(QPainter& painter, const QRectF& rect, bool isHovering);
// The badge drawn at (kPictureMargin, kPictureMargin) in a picture kPictureMargin larger
// on every side, to be copied wherever a badge stands.
QImage picture(bool isHovering, double pixelRatio);
// "Restore 0:02.5 cut".
QString helpText(const SliceCut& cut);
// One edit; a badge gone stale meanwhile changes nothing.
void restore(EditorModel& editor, const SliceCut& cut);

}  // namespace CutBadge

}  // namespace mirovan
