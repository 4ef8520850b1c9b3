#pragma once

#include <QImage>

#include <functional>

#include "welcome/art/MovingParts.h"

class QPainter;
class QWidget;

namespace mirovan {

struct RoundedPixels;

// The hello page's backdrop as one opaque picture: what the art's parent paints under it,
// with the glow and the floor shadow over that. Laid down under each repaint, it spares
// the window's background copy and the blends of the two translucent layers; it is made
// again only where those layers changed.
class HelloBackdropPicture {
public:
    // What is laid over the backdrop a band of rows at a time: the device pixels of a band
    // of the painter's picture, straight after the backdrop has been copied there.
    using OverBand = std::function<void(QImage& target, const QRect& band)>;

    // Lays the points of `area` of the backdrop at `t` onto `painter`, which paints `art`
    // with its top-left corner on a whole device pixel. When the painter's picture takes
    // pixels straight (`pixelTarget`) and `over` is given, the backdrop is copied there a
    // few rows at a time, each band followed by `over` while its rows are still in the
    // cache, and the answer is true; the pixels of `hidden`, which something opaque laid
    // after `over` will hide, are left out. Otherwise `over` is not called.
    bool paint(QPainter& painter, const QWidget& art, const QRect& area, double t, const OverBand& over = {},
               const RoundedPixels* hidden = nullptr);
    // Forgets the picture, for when what lies under the art has changed.
    void clear();

private:
    // Makes `area` of the picture again at `t`.
    void redraw(const QWidget& art, const QRect& area, double t);

    QImage m_picture;
    // The backdrop's parts as the picture shows them.
    MovingParts m_drawn;
};

}  // namespace mirovan
