#include "device/viewer/LastDeviceStore.h"

namespace mirovan {

std::optional<std::string> LastDeviceStore::text(const char* key) const {
    if (!std::holds_alternative<std::string>(m_settings.value(key).value_or(SettingValue(false))))
        return std::nullopt;
    return m_settings.stringValue(key);
}

std::optional<std::string> LastDeviceStore::serial() const { return text(serialKey); }

void LastDeviceStore::setSerial(const std::string& serial) { m_settings.setString(serialKey, serial); }

std::optional<std::string> LastDeviceStore::model() const { return text(modelKey); }

void LastDeviceStore::setModel(const std::string& model) { m_settings.setString(modelKey, model); }

std::optional<Size> LastDeviceStore::size() const {
    const Size size{m_settings.doubleValue(widthKey, 0), m_settings.doubleValue(heightKey, 0)};
    if (size.width > 0 && size.height > 0)
        return size;
    return std::nullopt;
}

void LastDeviceStore::setSize(Size upright) {
    m_settings.setDouble(widthKey, upright.width);
    m_settings.setDouble(heightKey, upright.height);
}

}  // namespace mirovan
