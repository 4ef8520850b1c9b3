#pragma once

#include <QAbstractButton>

#include <functional>

#include "welcome/art/MovingParts.h"
#include "welcome/art/WelcomeMotion.h"

namespace mirovan {

struct WelcomeTheme;

// A large tile of the guide's last page: an illustration over a title and a sentence on
// a frosted panel that lifts while the pointer is over it. A click inside the rounded
// panel, or Space while it has the focus (it takes the focus by Tab only), runs the
// action once; hovering or focusing alone never does.
class WelcomeChoiceCard : public QAbstractButton {
public:
    // Draws the illustration into its 150-point-high area at the art clock's `t`.
    using Art = std::function<void(QPainter&, const QRectF& area, const WelcomeTheme& theme, double t)>;
    // What moves in the illustration drawn into `area` at `t`.
    using ArtParts = std::function<MovingParts(const QRectF& area, double t)>;

    static constexpr QSizeF kCard{338, 256};
    // Room around the panel for its shadow and lift.
    static constexpr double kMargin = 18;
    static constexpr double kRadius = 16;
    static constexpr double kLift = 2;

    // `frameTime` is the art clock's time of the frame being drawn.
    WelcomeChoiceCard(std::function<const WelcomeTheme&()> theme, std::function<double()> frameTime,
                      const QString& title, const QString& subtitle, Art art, ArtParts artParts,
                      std::function<void()> action, QWidget* parent = nullptr);

    // The panel at rest, in the widget's coordinates.
    static QRectF panelRect();
    bool isHovered() const { return m_hovered; }
    // How far the hover has lifted the card, 0…1, at `t`.
    double hoverAmount(double t) const { return m_hover.at(t); }
    // Repaints what moved since the last frame: the illustration's moving parts, or the
    // whole card while the hover lifts or lowers it.
    void tick();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);
    // The illustration's area when the hover has lifted the card by `hover`.
    static QRectF artArea(double hover);

    std::function<const WelcomeTheme&()> m_theme;
    std::function<double()> m_frameTime;
    QString m_subtitle;
    Art m_art;
    ArtParts m_artParts;
    MovingParts m_shown;
    bool m_hovered = false;
    SpringValue m_hover{0, 0.2, 1.0};
};

}  // namespace mirovan
