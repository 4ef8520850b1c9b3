/*
 * Implements the settings store over a map, with the mutex held for each lookup, change or copy;
 * callers receive copies, never references into the map.
 */
#include "platform/core/InMemorySettingsStore.h"

namespace mirovan {

InMemorySettingsStore::InMemorySettingsStore(std::map<std::string, SettingValue, std::less<>> values)
    : m_values(std::move(values)) {}

std::optional<SettingValue> InMemorySettingsStore::value(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    // The map's transparent comparator looks the string_view up without building a std::string.
    auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

void InMemorySettingsStore::setValue(std::string_view key, const SettingValue& value) {
    std::lock_guard lock(m_mutex);
    m_values.insert_or_assign(std::string(key), value);
}

void InMemorySettingsStore::remove(std::string_view key) {
    std::lock_guard lock(m_mutex);
    // Removing a key that is not there does nothing.
    if (auto it = m_values.find(key); it != m_values.end())
        m_values.erase(it);
}

std::map<std::string, SettingValue, std::less<>> InMemorySettingsStore::snapshot() const {
    std::lock_guard lock(m_mutex);
    // The copy is made before the lock is released, so it shows one consistent state.
    return m_values;
}

}  // namespace mirovan
