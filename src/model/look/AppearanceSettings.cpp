#include "model/look/AppearanceSettings.h"

#include "model/look/LookPreset.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/RegularFile.h"

namespace mirovan {

namespace {

// A look preset is a few kilobytes; anything near this is no look.
constexpr uint64_t kLookFileSizeLimit = 1 << 20;

}  // namespace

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
    // A look file comes from outside: read only a plain file of a look's size, never a
    // device or a pipe. The user's own choice may be a link to one.
    try {
        return decodeJson<LookPreset>(ParsedJson(readRegularFile(userChosenFile(file), kLookFileSizeLimit)).root());
    } catch (const std::filesystem::filesystem_error&) {
    } catch (const FileTooLargeError&) {
    } catch (const JsonParseError&) {
    } catch (const JsonDecodeError&) {
    }
    return std::nullopt;
}

bool AppearanceSettings::applyLookFile(const std::filesystem::path& file) {
    auto preset = importLook(file);
    if (!preset)
        return false;
    // A look file may come from anyone: the picture it names is not taken, since it could
    // point the stage at any file of the user's. The background stays the user's own pick;
    // a file without a picture clears it, as the look it was saved from had none.
    if (preset->imagePath)
        preset->imagePath = m_value.imagePath;
    setValue(preset->applied(m_value).normalized());
    return true;
}

}  // namespace mirovan
