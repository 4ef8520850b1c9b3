#pragma once

#include <QAbstractButton>

#include <functional>
#include <utility>
#include <vector>

namespace mirovan {

// A selectable preview of one background: the picture the caller paints, stretched over
// the tile and cut to a rounded rectangle, ringed in the accent colour when chosen, with
// its name as tooltip.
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
    // The rounded shape at the tile's pixels: each pixel's coverage, and per row the run
    // of pixels it covers fully, which a picture keeps as it is.
    struct Shape {
        QImage coverage;
        std::vector<std::pair<int, int>> fullRuns;
    };
    void makeShape(QSize pixels, qreal ratio);
    QImage shaped(const QImage& picture, QSize pixels, qreal ratio) const;

    Paint m_paint;
    QImage m_picture;  // already at the tile's pixels and cut to its shape
    QSize m_paintedFor;  // the tile's pixels when the picture was made
    Shape m_shape;
    bool m_selected = false;
};

}  // namespace mirovan
