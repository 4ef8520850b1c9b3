#pragma once

#include <QAbstractButton>

#include <functional>
#include <string>

namespace mirovan {

// A tile for one hardware button of the phone: a pointer press sends the key down at
// once and the key up at the release (holding the tile holds the button on the phone);
// an activation without a pointer press (the keyboard) sends a whole tap.
class DeviceButtonTile : public QAbstractButton {
public:
    DeviceButtonTile(const std::string& title, const std::string& symbol, std::function<void(bool down)> onChange,
                     QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_symbol;
    std::function<void(bool)> m_onChange;
    bool m_isHeld = false;
};

}  // namespace mirovan
