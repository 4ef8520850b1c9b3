#pragma once

#include <QWidget>

namespace mirovan {

// A strip (a toolbar's background) by which the window is dragged: a press on the strip
// itself, not on a control in it, hands the move to the window manager.
class WindowDragStrip : public QWidget {
public:
    explicit WindowDragStrip(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace mirovan
