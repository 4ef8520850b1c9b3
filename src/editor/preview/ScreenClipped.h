#pragma once

#include <optional>

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace mirovan {

// Limits an overlay to the phone screen's rounded rectangle, so that effects drawn round
// a mask never spill over the phone's frame or the background. Without a clip the
// overlay stays whole.
class ScreenClipped {
public:
    struct Clip {
        QRectF frame;  // the screen, in the overlay's points
        double radius = 0;
    };

    ScreenClipped() = default;
    ScreenClipped(std::optional<Clip> clip, QSizeF size) : m_clip(clip), m_size(size) {}

    const std::optional<Clip>& clip() const { return m_clip; }
    // What stays visible of an overlay of the given size.
    QPainterPath visiblePath() const;
    void applyTo(QPainter& painter) const;

private:
    std::optional<Clip> m_clip;
    QSizeF m_size;
};

}  // namespace mirovan
