#pragma once

#include <QWidget>

#include "platform/core/Signal.h"

class QLabel;
class QPushButton;

namespace mirovan {

class DeviceViewerModel;

// The settings window's row of the scrcpy server file: the file in use with the SHA-256
// noted when it was chosen, "Change…" to choose another, and why the phone cannot stream
// with it when it cannot.
class ServerFileRow : public QWidget {
public:
    explicit ServerFileRow(DeviceViewerModel& device, QWidget* parent = nullptr);

    QLabel& file() const { return *m_file; }
    QLabel& problem() const { return *m_problem; }
    QPushButton& changeButton() const { return *m_change; }

private:
    void refresh();

    DeviceViewerModel& m_device;
    QLabel* m_file;
    QLabel* m_problem;
    QPushButton* m_change;
    std::vector<Connection> m_watches;
};

}  // namespace mirovan
