#pragma once

#include <QAbstractButton>

#include <functional>

namespace mirovan {

// A selectable preview of one background: the picture the caller paints, clipped to a
// rounded rectangle, ringed in the accent colour when chosen, with its name as tooltip.
class BackgroundTile : public QAbstractButton {
public:
    using Paint = std::function<QImage(QSize pixels)>;

    BackgroundTile(const QString& title, Paint paint, QWidget* parent = nullptr);
    void setSelected(bool selected);
    // Paints the picture again (a moving one has changed).
    void redraw();
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override { return {80, 52}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Paint m_paint;
    QImage m_picture;
    QSize m_paintedFor;  // the tile's pixels when the picture was made
    bool m_selected = false;
};

}  // namespace mirovan
