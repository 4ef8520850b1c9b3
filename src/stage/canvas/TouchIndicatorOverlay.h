#pragma once

#include <QTimer>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

#include "model/look/LookEnums.h"
#include "model/look/RGBAColor.h"
#include "model/stage/SpringGlide.h"
#include "model/stage/TouchIndicatorState.h"
#include "platform/core/MainExecutor.h"
#include "stage/canvas/PointerIndicator.h"
#include "stage/canvas/RippleView.h"

namespace mirovan {

// The touch indicators laid over the phone picture: a ripple for every recent tap and,
// when it draws the pointer, the hover or press circle and the phone's other fingers.
// Everything is drawn in one colour, which turns black or white where it would not stand
// out from the picture. Every mouse event passes through to the views below. Animations
// run on the executor's clock.
class TouchIndicatorOverlay : public QWidget {
public:
    struct Input {
        QRectF videoRect;  // the picture, in this widget's coordinates
        TouchStyle style = TouchStyle::ring;
        RGBAColor color{1, 1, 1, 1};
        bool adaptsColor = true;
        bool smoothsMotion = true;
        bool drawsPointer = true;
        std::vector<Point> otherFingers;  // normalised to the picture

        friend bool operator==(const Input&, const Input&) = default;
    };

    // The indicator's width as a fraction of the picture's.
    static constexpr double diameterFactor = 0.11;

    TouchIndicatorOverlay(TouchIndicatorState& state, MainExecutor& clock, QWidget* parent);

    void setInput(Input input);
    const Input& input() const { return m_input; }
    double diameter() const { return diameterFactor * m_input.videoRect.width(); }

    // The colour everything is drawn in now (after its 0.25 s change has played).
    RGBAColor resolvedColor() const;
    // The chosen colour, or black or white when adapting and its luma lies within 0.3 of
    // the picture's luminance.
    static RGBAColor resolvedColor(const RGBAColor& color, bool adaptsColor, std::optional<double> luminance);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double now() const;
    QPointF place(Point normalised) const;
    void followPointer();
    void followRipples();
    void followColor();
    // The resolved colour as its change eases in.
    QColor shownColor(double now) const;
    void animate();
    // Where any indicator may be drawn, so that only that part is repainted.
    QRect drawnArea() const;

    TouchIndicatorState& m_state;
    MainExecutor& m_clock;
    Input m_input;
    bool m_isPlaced = false;  // given its first input
    PointerIndicator m_pointer;
    std::optional<Point> m_pointerPoint;
    SpringGlide m_x, m_y;
    // Each ripple drawn since it was first shown, by its id.
    std::map<Uuid, RippleView> m_ripples;
    struct ColorChange {
        RGBAColor from, to;
        double start = 0;
    } m_color;
    QTimer m_frameTimer;
    std::vector<Connection> m_connections;
};

}  // namespace mirovan
