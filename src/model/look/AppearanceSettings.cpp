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

AppearanceSettings::AppliedLookFile AppearanceSettings::applyLookFile(const std::filesystem::path& file,
                                                                      const LookFilePictures& pictures) {
    auto preset = importLook(file);
    if (!preset)
        return {};
    // A look file may come from anyone: a picture it names elsewhere is not taken, and the
    // background stays the user's own pick. A file without a picture clears it, as the
    // look it was saved from had none.
    AppliedLookFile outcome{true, std::nullopt};
    if (preset->imagePath) {
        if (auto picture = lookFilePicture(*preset->imagePath, file, pictures)) {
            preset->imagePath = picture->string();
        } else {
            outcome.pictureRefusal = "The look's background picture “" +
                                     std::filesystem::path(*preset->imagePath).filename().string() +
                                     "” wasn't applied: only a picture file in the look file's folder or in "
                                     "Pictures › Mirovan can be used.";
            preset->imagePath = m_value.imagePath;
        }
    }
    setValue(preset->applied(m_value).normalized());
    return outcome;
}

}  // namespace mirovan
