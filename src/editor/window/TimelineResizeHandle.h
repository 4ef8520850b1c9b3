#pragma once

#include <functional>
#include <optional>

#include <QWidget>

namespace mirovan {

// The strip between the preview and the timeline: dragging it reports the timeline
// height the pointer asks for (dragging up grows the timeline), within the range it was
// given; a double click asks to fit the lanes again.
class TimelineResizeHandle : public QWidget {
public:
    TimelineResizeHandle(std::function<void(double)> onResize, std::function<void()> onReset,
                         QWidget* parent = nullptr);

    void setHeightRange(double height, double lower, double upper);
    // The grip shows only under the pointer or while dragging.
    bool showsGrip() const { return m_isHovering || m_dragStart.has_value(); }
    static constexpr int kHeight = 9;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::function<void(double)> m_onResize;
    std::function<void()> m_onReset;
    double m_height = 0;
    double m_lower = 0;
    double m_upper = 0;
    bool m_isHovering = false;
    // Where the button went down; a drag starts once the pointer has moved a point.
    std::optional<double> m_pressY;
    // The height and pointer y when the drag began.
    std::optional<std::pair<double, double>> m_dragStart;
};

}  // namespace mirovan
