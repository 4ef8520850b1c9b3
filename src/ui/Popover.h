#pragma once

#include <QFrame>

#include <functional>

namespace mirovan {

// A panel that hangs below the control that opened it, as a popup: a click outside
// closes it (without reaching the control, so the control's toggle does not reopen it).
// The owner learns of every closing through `onClosed`.
class Popover : public QFrame {
public:
    explicit Popover(QWidget* parent = nullptr);

    // Shows the popover centred under `anchor`, kept on the anchor's screen.
    void showBelow(QWidget* anchor);
    // Shows the popover beside `bounds` (global points), after its trailing edge unless
    // the screen has no room there, centred on it vertically and kept on its screen.
    void showBeside(const QRect& bounds);

    std::function<void()> onClosed;

protected:
    void hideEvent(QHideEvent* event) override;
};

}  // namespace mirovan
