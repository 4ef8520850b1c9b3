#pragma once

#include <vector>

#include <QBasicTimer>
#include <QPointF>
#include <QWidget>

#include "platform/core/Uuid.h"

namespace mirovan {

// One answer to a click handed to the smart-mask selector: a white ring springing open
// round the point while a soft dot fades at its centre, gone after 0.45 s.
struct AIRipple {
    Uuid id;
    QPointF point;   // in the points of the view the ripples cover
    double started;  // steady seconds

    static constexpr double kLifetime = 0.45;

    // How a ripple looks `elapsed` seconds after its click.
    struct Look {
        double ringRadius;
        double ringWidth;
        double ringOpacity;
        double dotOpacity;
    };
    static Look lookAt(double elapsed);
};

// Draws any number of ripples over the mask picking overlay, later ones above earlier
// ones. The owner adds one per click; each removes itself once its time is up. It takes
// no clicks.
class AIRipples : public QWidget {
public:
    explicit AIRipples(QWidget* parent = nullptr);

    const std::vector<AIRipple>& ripples() const { return m_ripples; }
    // Drops the ripples whose time is up, then adds one at `point`.
    void add(QPointF point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    std::vector<AIRipple> m_ripples;
    QBasicTimer m_frames;
};

}  // namespace mirovan
