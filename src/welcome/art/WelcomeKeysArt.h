#pragma once

#include <QPointF>
#include <QRectF>

#include <array>
#include <optional>
#include <vector>

#include "welcome/art/MovingParts.h"
#include "welcome/art/WelcomeMotion.h"

class QPainter;

namespace mirovan {

class WelcomeKeyboardPlayground;
struct WelcomeTheme;

// Where everything on the keys page stands at one time.
struct KeysPose {
    bool still = false;
    double zoom = 0;
    double hidden = 0;
    std::optional<QPointF> hover;
    QPointF focus;
    QPointF anchor;
    bool showsDot = false;
    std::optional<std::size_t> litRow;
    bool settling = false;

    // Neither zoomed nor hiding: the phone stands in its place.
    bool atRest() const { return zoom == 0 && hidden == 0; }
};

// The keys page's picture: a miniature stage whose phone zooms by 1.8 where the
// pointer is (or where an idle dot drifts), holds still, or hides, as the playground
// says; beside it the legend of the stage's shortcuts as key caps, a row lit while its
// keys are held. It writes only the playground's pointer.
class WelcomeKeysArt {
public:
    static constexpr QRectF kMiniStage{40, 30, 360, 254};
    static constexpr QPointF kLegend{436, 52};
    static constexpr QSizeF kPhone{104, 226};
    static constexpr double kZoom = 1.8;

    explicit WelcomeKeysArt(WelcomeKeyboardPlayground& playground);

    // The pointer at `point` of the art, or gone from it.
    void pointerMoved(std::optional<QPointF> point);
    void paint(QPainter& painter, const WelcomeTheme& theme, double t);
    // What moves at `t`.
    MovingParts parts(double t);

    // The focus point in fractions of the miniature: the pointer, or the idle drift.
    static QPointF focus(const std::optional<QPointF>& hover, double t);
    // The phone's drawn rectangle inside the miniature for an anchor in fractions of
    // the phone, a scale and how far the phone has gone down into hiding (0…1).
    static QRectF phoneRect(QPointF anchor, double scale, double hidden);

private:
    // Moves the springs towards what the playground says at `t` and tells where
    // everything stands.
    KeysPose follow(double t);

    WelcomeKeyboardPlayground& m_playground;
    SpringValue m_zoom{0, 0.45, 0.88};
    SpringValue m_hidden{0, 0.5, 0.9};
    // The depth of each legend row's caps.
    std::vector<SpringValue> m_rows;
};

}  // namespace mirovan
