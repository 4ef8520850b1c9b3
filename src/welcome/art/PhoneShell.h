#pragma once

#include <QColor>
#include <QRectF>

#include <functional>

class QPainter;

namespace mirovan {

// A phone body drawn in code: a dark rounded slab with a faint rim and a soft shadow,
// holding any picture as its screen.
struct PhoneShell {
    double width = 0;
    double height = 0;
    double radius = 0;
    double bezel = 3;
    QColor color{11, 11, 12};
    double lift = 18;

    // The screen's area for a phone whose top-left corner is at `topLeft`.
    QRectF screenRect(QPointF topLeft) const;
    // The radius of the screen's corners.
    double screenRadius() const;
    // `screen` draws into the screen's area, keeping inside its corners rounded by the
    // radius it is given (a clip path would send every picture on the screen through
    // Qt's span fillers).
    void paint(QPainter& painter, QPointF topLeft,
               const std::function<void(QPainter&, const QRectF& area, double radius)>& screen) const;
};

}  // namespace mirovan
