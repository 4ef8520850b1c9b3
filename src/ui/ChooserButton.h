#pragma once

#include <QAbstractButton>
#include <QColor>

#include <optional>

namespace mirovan {

// A toolbar chooser: an optional status dot, a text and the up-and-down chevron that
// marks it as a chooser, padded 10 points left and right. It keeps its ideal size: a
// long text widens it instead of being cut.
class ChooserButton : public QAbstractButton {
public:
    // `spacing`: points between the items.
    explicit ChooserButton(int spacing, QWidget* parent = nullptr);

    void setDotColor(std::optional<QColor> color);
    std::optional<QColor> dotColor() const { return m_dot; }
    void setLabel(const QString& text);
    // A child shown after the text, before the chevron, while it is not hidden.
    void setAccessory(QWidget* accessory);
    void showAccessory(bool shown);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int padding = 10;
    static constexpr int dotSide = 7;
    static constexpr int chevronSide = 10;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int accessoryWidth() const;
    void placeAccessory();

    int m_spacing;
    std::optional<QColor> m_dot;
    QWidget* m_accessory = nullptr;
    bool m_hovering = false;
};

}  // namespace mirovan
