#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace mirovan {

struct WelcomeTheme;

// Blurs and shadows of the welcome art. A blur radius is taken as twice the Gaussian's
// sigma, and every blur runs on a copy small enough that sigma is about two pixels, so
// a soft layer costs little however large it is drawn.

// Draws what `draw` paints inside `area`, blurred by `radius` points, with transparent
// surroundings so its edges fade; `clip` keeps the result inside `area`. With a
// `cacheKey` the blurred picture is made once per key and scale and reused, for layers
// that only move, scale or fade.
void paintBlurred(QPainter& painter, const QRectF& area, double radius, const std::function<void(QPainter&)>& draw,
                  bool clip, const QString& cacheKey = {});

// Draws what `draw` paints inside `area` from a picture made once per key and scale:
// for the parts of an illustration that never change, however they are moved.
void paintCached(QPainter& painter, const QRectF& area, const QString& cacheKey,
                 const std::function<void(QPainter&)>& draw);

// Like `paintCached`, for a layer that changes in steps: one picture is kept per key and
// scale, made again whenever `step` differs from the step it was made for.
void paintCachedStep(QPainter& painter, const QRectF& area, const QString& cacheKey, double step,
                     const std::function<void(QPainter&)>& draw);

// `key` for the light or the dark set of `theme`.
QString themed(const QString& key, const WelcomeTheme& theme);

// The soft shadow of `shape` in `colour`, blurred by `radius` and moved by `offset`.
// Shadows are cached by shape, colour and radius.
void paintSoftShadow(QPainter& painter, const QPainterPath& shape, const QColor& colour, double radius,
                     QPointF offset);

// A rounded rectangle standing in for the continuous corners the art is drawn with.
QPainterPath roundedRect(const QRectF& rect, double radius);
// A capsule filling `rect`.
QPainterPath capsule(const QRectF& rect);
// Strokes `shape`'s outline `width` wide entirely inside it.
void strokeInside(QPainter& painter, const QRectF& rect, double radius, const QColor& colour, double width);

}  // namespace mirovan
