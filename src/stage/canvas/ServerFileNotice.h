#pragma once

#include <QWidget>

#include "platform/core/Signal.h"

class QLabel;
class QPushButton;

namespace mirovan {

class DeviceViewerModel;

// The phone-setup window's word on the scrcpy server file, shown only while that file
// keeps the phone from streaming: why (none found, no server, another version) and
// "Choose Server File…". Main thread only.
class ServerFileNotice : public QWidget {
public:
    explicit ServerFileNotice(DeviceViewerModel& device, QWidget* parent = nullptr);

    QLabel& problem() const { return *m_problem; }
    QPushButton& chooseButton() const { return *m_choose; }

private:
    QLabel* m_problem;
    QPushButton* m_choose;
    Connection m_watch;
};

}  // namespace mirovan
