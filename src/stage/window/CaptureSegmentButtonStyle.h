#pragma once

#include <QObject>
#include <QRectF>

class QAbstractButton;
class QPainter;
class QVariantAnimation;

namespace mirovan {

// How a capture mode segment answers a press: its label shrinks about its centre to 0.94
// while the button is down and springs back when it is let go (response 0.25 s, damping
// 0.7). Follows the button it is made for; the button calls apply() before drawing.
class CaptureSegmentButtonStyle : public QObject {
public:
    explicit CaptureSegmentButtonStyle(QAbstractButton& button);

    static constexpr double pressedScale = 0.94;

    // The label's scale as drawn now.
    double scale() const { return m_scale; }
    // Scales the painter about the centre of `area`.
    void apply(QPainter& painter, const QRectF& area) const;

private:
    void moveTo(double target);

    QAbstractButton& m_button;
    QVariantAnimation* m_animation;
    double m_scale = 1;
    double m_from = 1;
    double m_to = 1;
};

}  // namespace mirovan
