#pragma once

#include <QWidget>

#include "platform/core/Signal.h"

class QPushButton;

namespace mirovan {

class AppleDevices;

// The banner at the top of the stage while the device viewer says that the phone shown
// can be watched but not tapped (an iPhone on a cable). "Got It" puts it away and keeps
// it from coming back when such a phone connects again. The widget is the banner alone,
// so the stage beside it keeps its clicks and drops.
class ViewOnlyNotice : public QWidget {
public:
    explicit ViewOnlyNotice(AppleDevices& apple, QWidget* parent = nullptr);

    QPushButton& gotItButton() const { return *m_gotIt; }

    static constexpr int maximumWidth = 480;
    // The banner hangs this far below the top of the stage.
    static constexpr int topGap = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_gotIt = nullptr;
    Connection m_watch;
};

}  // namespace mirovan
