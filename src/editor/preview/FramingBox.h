#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QWidget>

#include "editor/preview/FramingCorner.h"

namespace mirovan {

// Dims everything but a rounded hole; takes no clicks.
class FramingShade : public QWidget {
public:
    explicit FramingShade(QWidget* parent = nullptr);
    void setHole(const QRectF& hole, double radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF m_hole;
    double m_radius = 0;
};

// The editable frame of the selected zoom or mask over the preview picture: its outline
// and title, moved by dragging it and resized from its four corners, over a shade that
// dims the rest. It works on a rectangle normalised to its own area and hands every new
// one to `onChange`; only the frame and its handles take the pointer, so clicks
// elsewhere reach the overlays and the picture below.
class FramingBox : public QWidget {
public:
    struct Setup {
        Rect rect;  // normalised to the box's area
        QString title;
        double cornerRadius = 0;  // share of half the shorter side; 0 still rounds by 6 points
        bool locksAspect = false;
        double lower = 0;  // normalised side range while resizing
        double upper = 1;
        std::function<void(const Rect&)> onChange;
    };

    // The shade is made beside the box, under it, in the same parent.
    explicit FramingBox(QWidget* parent);

    // Shows the box with `setup` (the model's answer while a drag runs).
    void setSetup(Setup setup);
    const Setup& setup() const { return m_setup; }
    // The frame in points.
    QRectF frameRect() const;
    FramingShade& shade() const { return *m_shade; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The handle or frame under a point; none elsewhere.
    enum class Part { none, frame, handle };
    std::pair<Part, FramingCorner> partAt(const QPointF& point) const;
    double radius() const;
    QRectF labelRect() const;
    // Shapes what takes the pointer and places the shade's hole.
    void reshape();

    Setup m_setup;
    FramingShade* m_shade = nullptr;
    // The drag: what it holds, where it began, and the rectangle then.
    Part m_dragPart = Part::none;
    FramingCorner m_dragCorner = FramingCorner::topLeft;
    QPointF m_pressPoint;
    std::optional<Rect> m_origin;
};

}  // namespace mirovan
