#pragma once

#include <QAbstractButton>
#include <QBoxLayout>
#include <QColor>
#include <QWidget>

#include <optional>
#include <string>

namespace mirovan {

// A round icon button of the control bars: the symbol at 14 points (its filled variant
// when on) in the tint, else the accent colour when on, else the text colour; a faint
// disc under the pointer. Only the disc takes clicks. The title is its tooltip.
class ControlBarButton : public QAbstractButton {
public:
    ControlBarButton(const QString& title, std::string symbol, QWidget* parent = nullptr);

    void setOn(bool on);
    void setSymbol(std::string symbol);
    bool isOn() const { return m_on; }
    void setTint(std::optional<QColor> tint);
    // The symbol's colour as drawn.
    QColor symbolColor() const;
    // The symbol name drawn: "<symbol>.fill" when on and the table has it.
    std::string drawnSymbol() const;
    bool isHovering() const { return m_hovering; }

    QSize sizeHint() const override { return {side, side}; }
    static constexpr int side = 34;
    static constexpr int symbolSide = 14;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::string m_symbol;
    bool m_on = false;
    std::optional<QColor> m_tint;
    bool m_hovering = false;
};

// A short line between groups of a bar, across the bar's run: 20 points long with 4 of
// padding either side. Outside a bar it stands as in a row.
class ControlBarDivider : public QWidget {
public:
    explicit ControlBarDivider(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation barAxis() const;
};

// A capsule of control-bar buttons along a row (44 points high) or a column (56 points
// wide) on the translucent panel. Turning it keeps its items, and their state.
class GlassControlBar : public QWidget {
public:
    explicit GlassControlBar(Qt::Orientation axis, QWidget* parent = nullptr);

    Qt::Orientation axis() const { return m_axis; }
    void setAxis(Qt::Orientation axis);
    void addItem(QWidget* item);

    static constexpr int rowHeight = 44;
    static constexpr int columnWidth = 56;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_axis;
    QBoxLayout* m_layout;
};

}  // namespace mirovan
