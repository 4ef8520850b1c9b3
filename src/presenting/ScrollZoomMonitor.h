#pragma once

#include <functional>

#include "presenting/ApplicationEventMonitor.h"

namespace mirovan {

// Alt + scrolling over one window resizes the stage phone: the handler gets the factor
// 1 + delta × 0.01, where a wheel notch counts as a delta of 10 and a touchpad gives
// its pixels.
class ScrollZoomMonitor : public WindowEventMonitor {
public:
    ScrollZoomMonitor(QWidget* window, std::function<void(double factor)> handler)
        : WindowEventMonitor(window), m_handler(std::move(handler)) {}

protected:
    bool handle(QWindow& window, QEvent& event) override;

private:
    std::function<void(double)> m_handler;
};

}  // namespace mirovan
