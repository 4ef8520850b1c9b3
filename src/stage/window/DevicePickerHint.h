#pragma once

#include <QWidget>

#include <string_view>

namespace mirovan {

// One line of the device picker's help when nothing is connected: a symbol beside a
// title over how to connect that kind of phone, wrapped onto as many lines as it needs.
class DevicePickerHint : public QWidget {
public:
    DevicePickerHint(std::string_view symbol, const QString& title, const QString& detail, QWidget* parent = nullptr);
};

}  // namespace mirovan
