#pragma once

#include <optional>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/SettingsStore.h"

namespace mirovan {

// The last connected phone, kept in the user's settings so that the next launch prefers
// it and shows its shape before the first frame.
class LastDeviceStore {
public:
    explicit LastDeviceStore(SettingsStore& settings) : m_settings(settings) {}

    std::optional<std::string> serial() const;
    void setSerial(const std::string& serial);
    std::optional<std::string> model() const;
    void setModel(const std::string& model);
    // The upright screen size; nothing unless both sides are positive.
    std::optional<Size> size() const;
    void setSize(Size upright);

    static constexpr const char* serialKey = "lastDevice.serial";
    static constexpr const char* modelKey = "lastDevice.model";
    static constexpr const char* widthKey = "lastDevice.width";
    static constexpr const char* heightKey = "lastDevice.height";

private:
    std::optional<std::string> text(const char* key) const;

    SettingsStore& m_settings;
};

}  // namespace mirovan
