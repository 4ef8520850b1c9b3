#pragma once

#include <map>
#include <mutex>

#include "platform/core/SettingsStore.h"

namespace mirovan {

// Settings that live only as long as the object: for tests, and for runs that must not
// touch the user's settings file.
class InMemorySettingsStore : public SettingsStore {
public:
    InMemorySettingsStore() = default;
    explicit InMemorySettingsStore(std::map<std::string, SettingValue, std::less<>> values);

    std::optional<SettingValue> value(std::string_view key) const override;
    void setValue(std::string_view key, const SettingValue& value) override;
    void remove(std::string_view key) override;

    std::map<std::string, SettingValue, std::less<>> snapshot() const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, SettingValue, std::less<>> m_values;
};

}  // namespace mirovan
