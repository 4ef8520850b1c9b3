#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

#include "fakes/TestApplication.h"

// Painting the welcome art into pictures and reading their pixels back.
namespace mirovan::arttest {

// A transparent picture of `size` points at pixel ratio 1 with `draw` painted on it.
template <typename Draw>
inline QImage render(QSize size, Draw draw, QColor background = Qt::transparent) {
    apptest::ensureApplication();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
}

// The colour of the pixel whose area holds `point`, unpremultiplied.
inline QColor pixelAt(const QImage& image, QPointF point) {
    return image.pixelColor(static_cast<int>(std::floor(point.x())), static_cast<int>(std::floor(point.y())));
}

inline void expectNear(const QColor& actual, const QColor& expected, int tolerance, const char* what) {
    EXPECT_NEAR(actual.red(), expected.red(), tolerance) << what;
    EXPECT_NEAR(actual.green(), expected.green(), tolerance) << what;
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << what;
    EXPECT_NEAR(actual.alpha(), expected.alpha(), tolerance) << what;
}

// `over` at `opacity` over the opaque `under`.
inline QColor blend(QColor over, double opacity, QColor under) {
    const auto mixed = [&](int a, int b) { return static_cast<int>(std::lround(a * opacity + b * (1 - opacity))); };
    return {mixed(over.red(), under.red()), mixed(over.green(), under.green()), mixed(over.blue(), under.blue())};
}

}  // namespace mirovan::arttest
