#include "model/look/AppearanceSettings.h"

#include "model/look/LookPreset.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/WholeFile.h"

namespace mirovan {

AppearanceSettings::AppearanceSettings(Appearance initial, Save save)
    : m_value(std::move(initial)), m_save(std::move(save)) {}

void AppearanceSettings::setValue(Appearance look) {
    if (look == m_value) {
        m_value = std::move(look);
        m_save(m_value);
        return;
    }
    m_value = std::move(look);
    m_save(m_value);
    m_changed.notify(m_value);
}

void AppearanceSettings::update(const std::function<void(Appearance&)>& change) {
    change(m_value);
    m_save(m_value);
    m_changed.notify(m_value);
}

bool AppearanceSettings::exportLook(const Appearance& look, const std::filesystem::path& file) {
    try {
        replaceFileAtomically(file, writeJson(encodeJson(LookPreset::from(look))));
        return true;
    } catch (const JsonWriteError&) {
    } catch (const FileWriteError&) {
    }
    return false;
}

std::optional<LookPreset> AppearanceSettings::importLook(const std::filesystem::path& file) {
    // A look file comes from outside: read only a plain file, never a device or a pipe.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    const auto contents = readWholeFile(file);
    if (!contents)
        return std::nullopt;
    try {
        return decodeJson<LookPreset>(parseJson(*contents));
    } catch (const JsonParseError&) {
    } catch (const JsonDecodeError&) {
    }
    return std::nullopt;
}

bool AppearanceSettings::applyLookFile(const std::filesystem::path& file) {
    const auto preset = importLook(file);
    if (!preset)
        return false;
    setValue(preset->applied(m_value).normalized());
    return true;
}

}  // namespace mirovan
