#pragma once

#include <QImage>

#include "welcome/art/MovingParts.h"

class QPainter;
class QWidget;

namespace mirovan {

// The hello page's backdrop as one opaque picture: what the art's parent paints under it,
// with the glow and the floor shadow over that. Laid down under each repaint, it spares
// the window's background copy and the blends of the two translucent layers; it is made
// again only where those layers changed.
class HelloBackdropPicture {
public:
    // Lays the points of `area` of the backdrop at `t` onto `painter`, which paints `art`
    // with its top-left corner on a whole device pixel.
    void paint(QPainter& painter, const QWidget& art, const QRect& area, double t);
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
