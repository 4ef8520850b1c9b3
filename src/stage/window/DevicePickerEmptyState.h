#pragma once

#include <QWidget>

namespace mirovan {

// What the device picker shows when it knows no phone at all: how to connect one. The
// iPhone line is left out where this desktop cannot show a cabled iPhone.
class DevicePickerEmptyState : public QWidget {
public:
    DevicePickerEmptyState(bool offersCabledIPhone, QWidget* parent = nullptr);
};

}  // namespace mirovan
