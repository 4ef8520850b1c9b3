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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::function<void(double)> m_onResize;
    std::function<void()> m_onReset;
    double m_height = 0;
    double m_lower = 0;
    double m_upper = 0;
    // The height and pointer y when the drag began.
    std::optional<std::pair<double, double>> m_dragStart;
};

}  // namespace mirovan
