#include "device/android/OriginalsStores.h"

#include "platform/core/JsonDocument.h"

namespace mirovan {

namespace {

std::optional<Json> storedJson(const SettingsStore& settings, const std::string& key) {
    const auto value = settings.value(key);
    const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
    if (!text)
        return std::nullopt;
    try {
        return parseJson(*text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A dictionary whose values are all texts, or nothing.
std::optional<SavedValues> storedTexts(const SettingsStore& settings, const std::string& key) {
    const auto json = storedJson(settings, key);
    if (!json || !json->is_object())
        return std::nullopt;
    SavedValues values;
    for (const auto& [name, value] : json->items()) {
        if (!value.is_string())
            return std::nullopt;
        values[name] = value.get<std::string>();
    }
    return values;
}

void storeTexts(SettingsStore& settings, const std::string& key, const SavedValues& values) {
    Json json = Json::object();
    for (const auto& [name, value] : values)
        json[name] = value;
    settings.setString(key, writeJson(json));
}

}  // namespace

AnimationScaleOriginalsStore::AnimationScaleOriginalsStore(SettingsStore& settings, std::string serial)
    : m_settings(settings), m_key("animationScale.originals." + serial) {}

std::optional<SavedValues> AnimationScaleOriginalsStore::read() const { return storedTexts(m_settings, m_key); }

void AnimationScaleOriginalsStore::write(const SavedValues& values) { storeTexts(m_settings, m_key, values); }

void AnimationScaleOriginalsStore::clear() { m_settings.remove(m_key); }

DeviceOverrideStore::DeviceOverrideStore(SettingsStore& settings, std::string serial)
    : m_settings(settings), m_key("deviceOverrides.originals." + serial) {}

SavedValues DeviceOverrideStore::readAll() const { return storedTexts(m_settings, m_key).value_or(SavedValues{}); }

void DeviceOverrideStore::save(const std::string& id, const std::optional<std::string>& value) {
    auto values = readAll();
    values[id] = value ? *value : std::string(kUnsetMarker);
    storeTexts(m_settings, m_key, values);
}

std::optional<std::string> DeviceOverrideStore::value(const std::string& id) const {
    const auto values = readAll();
    const auto it = values.find(id);
    if (it == values.end())
        return std::nullopt;
    return unmarked(it->second);
}

bool DeviceOverrideStore::contains(const std::string& id) const { return readAll().contains(id); }

void DeviceOverrideStore::forget(const std::string& id) {
    auto values = readAll();
    values.erase(id);
    storeTexts(m_settings, m_key, values);
}

std::optional<std::string> DeviceOverrideStore::unmarked(const std::string& stored) {
    if (stored == kUnsetMarker)
        return std::nullopt;
    return stored;
}

DisplayOverrideOriginalsStore::DisplayOverrideOriginalsStore(SettingsStore& settings, std::string serial)
    : m_settings(settings), m_key("displayOverride.originals." + serial) {}

std::optional<DisplayOverride> DisplayOverrideOriginalsStore::read() const {
    const auto json = storedJson(m_settings, m_key);
    if (!json)
        return std::nullopt;
    try {
        return decodeJson<DisplayOverride>(*json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void DisplayOverrideOriginalsStore::write(const std::optional<DisplayOverride>& original) {
    if (!original)
        return clear();
    try {
        m_settings.setString(m_key, writeJson(encodeJson(*original)));
    } catch (const std::exception&) {
        clear();
    }
}

void DisplayOverrideOriginalsStore::clear() { m_settings.remove(m_key); }

}  // namespace mirovan
