#pragma once

#include <QRectF>
#include <QWidget>

#include <functional>

#include "welcome/art/MovingParts.h"

class QPainter;

namespace mirovan {

class WelcomeChoiceCard;
struct WelcomeTheme;

// The last page's two ways in, side by side in 744 × 308 points: import a screen
// recording (left) and connect a phone (right), each a choice card whose little phones'
// screens drift.
class WelcomeStartArt : public QWidget {
public:
    static constexpr QSizeF kSize{744, 308};
    static constexpr double kInset = 26;
    static constexpr double kSpacing = 16;

    // `frameTime` is the art view's time of the frame being drawn.
    WelcomeStartArt(std::function<const WelcomeTheme&()> theme, std::function<double()> frameTime,
                    std::function<void()> importRecording, std::function<void()> connectPhone,
                    QWidget* parent = nullptr);

    WelcomeChoiceCard* importCard() const { return m_import; }
    WelcomeChoiceCard* connectCard() const { return m_connect; }

    // The two illustrations, each into the card's 150-point-high art area.
    static void paintImportChoice(QPainter& painter, const QRectF& area, const WelcomeTheme& theme, double t);
    static void paintConnectChoice(QPainter& painter, const QRectF& area, const WelcomeTheme& theme, double t);
    // What moves in each illustration at `t`: the phones' screens.
    static MovingParts importChoiceParts(const QRectF& area, double t);
    static MovingParts connectChoiceParts(const QRectF& area, double t);

private:
    WelcomeChoiceCard* m_import;
    WelcomeChoiceCard* m_connect;
};

}  // namespace mirovan
