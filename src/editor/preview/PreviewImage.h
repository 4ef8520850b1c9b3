#pragma once

#include <optional>

#include <QImage>

class QPainter;
class QRectF;

namespace mirovan {

// The picture the editor rendered for the playhead, drawn into the preview's frame.
namespace PreviewImage {

// Fills `frame` with `picture` (filled, not fitted, so a picture of a slightly other
// aspect loses its overflow instead of leaving bars), or with black and a spinner while
// there is none yet. The painter's clip holds the frame's outline. Answers whether the
// spinner is on show and wants another frame soon.
bool paint(QPainter& painter, const std::optional<QImage>& picture, const QRectF& frame);

}  // namespace PreviewImage

}  // namespace mirovan
