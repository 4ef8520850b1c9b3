#pragma once

#include <QWidget>

namespace mirovan {

// A section title of the device picker, with an optional small capsule after it ("Beta").
class DevicePickerHeader : public QWidget {
public:
    DevicePickerHeader(const QString& title, const QString& badge, QWidget* parent = nullptr);
};

}  // namespace mirovan
