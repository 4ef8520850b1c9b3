#pragma once

#include <QAbstractButton>
#include <QColor>

class QPainter;

namespace mirovan {

// One row of a chooser's popover: a plain button padded 10 points left and right that,
// under the pointer, lies on the accent colour in a rounded rectangle of radius 6 with
// white text. A disabled row is drawn at 55% opacity, never lights up and takes no
// clicks. Subclasses draw the row's content in the colours they are handed.
class PopoverRow : public QAbstractButton {
public:
    explicit PopoverRow(QWidget* parent = nullptr);

    bool isHovering() const { return m_hovering; }

    static constexpr int horizontalPadding = 10;
    static constexpr qreal disabledOpacity = 0.55;

protected:
    struct Colors {
        QColor primary;    // titles
        QColor secondary;  // icons and details
    };
    virtual void paintContent(QPainter& painter, const QRect& content, const Colors& colors) = 0;

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_hovering = false;
};

}  // namespace mirovan
