#pragma once

#include <QWidget>

namespace mirovan {

// What the device picker shows when it knows no phone at all: how to connect one.
class DevicePickerEmptyState : public QWidget {
public:
    explicit DevicePickerEmptyState(QWidget* parent = nullptr);
};

}  // namespace mirovan
