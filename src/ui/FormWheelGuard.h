#pragma once

#include <QObject>

namespace mirovan {

// Scrolling a form with the wheel must not change the controls that pass under the
// pointer: a combo box, spin box or slider inside a scroll area takes the wheel only
// while it has the keyboard focus; otherwise the wheel scrolls the form around it. The
// wheel alone no longer gives such a control the focus. Installed once on the
// application, for every window.
class FormWheelGuard : public QObject {
public:
    explicit FormWheelGuard(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace mirovan
