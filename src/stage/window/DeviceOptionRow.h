#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "model/phone/AndroidDevice.h"
#include "ui/PopoverRow.h"

namespace mirovan {

// How the device picker shows one adb device.
struct DeviceOptionText {
    std::string title;   // the model with spaces for underscores, else the serial
    std::string detailText;  // what the device is, or why it cannot be used
    std::string_view symbolName;
    bool isUsable = false;  // ready and not a TV: the row takes clicks

    static DeviceOptionText of(const AndroidDevice& device);
};

// One Android device in the picker: its icon, title and detail, and a checkmark on the
// connected one; a click runs `action`. Devices that cannot be used are listed dimmed,
// with the reason, and cannot be clicked.
class DeviceOptionRow : public PopoverRow {
public:
    DeviceOptionRow(const AndroidDevice& device, bool isConnected, std::function<void()> action,
                    QWidget* parent = nullptr);

    const DeviceOptionText& shown() const { return m_text; }
    bool isConnected() const { return m_isConnected; }

    QSize sizeHint() const override;

protected:
    void paintContent(QPainter& painter, const QRect& content, const Colors& colors) override;

private:
    DeviceOptionText m_text;
    bool m_isConnected;
};

}  // namespace mirovan
