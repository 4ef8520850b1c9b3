#pragma once

#include <QColor>
#include <QRectF>

#include <vector>

class QPainter;

namespace mirovan {

// A phone screen that looks switched on without showing anything: a base colour with
// two or three large soft blobs gliding back and forth as `time` advances.
struct DriftingScreen {
    QColor base;
    // The first two are always drawn, a third when present; further ones are ignored.
    std::vector<QColor> blobs;
    double time = 0;
    double blur = 16;

    struct Blob {
        QRectF rect;  // relative to the screen's top-left corner
        QColor colour;
        double opacity;
    };
    // Where the blobs stand for a screen of `size`.
    std::vector<Blob> layout(QSizeF size) const;
    // 0 at a blob's start pose, 1 at its end pose, for the blob's half period `k`.
    static double easedPhase(double time, double k);
    // The blobs' places as drawn, on half points: the screen's pixels change only when
    // these do.
    std::vector<double> look(QSizeF size) const;

    // Draws the screen into `area` with its corners rounded by `cornerRadius`. The base
    // and each blob are blurred once and the screen is put together from them at whole
    // device pixels, again only when `look` changes.
    void paint(QPainter& painter, const QRectF& area, double cornerRadius = 0) const;
};

}  // namespace mirovan
