/*
 * Holds the settings in memory and mirrors them to a JSON file. The constructor loads the file
 * once; lookups are then answered from the map, and each real change updates the map first and
 * rewrites the whole file. Problems with loading or saving are logged rather than thrown, so
 * callers keep working with the values in memory. The public calls take the mutex, while `load`
 * runs without it, during construction only.
 */
#include "platform/qt/FileSettingsStore.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/qt/StandardFolders.h"

namespace mirovan {

namespace {

const LogCategory kFileSettingsStoreLog("Settings");

// Settings hold a few looks and phone originals: kilobytes. A larger file is not read.
constexpr uint64_t kSettingsFileSizeLimit = 16 << 20;

std::optional<SettingValue> settingFromJson(const nlohmann::json& json) {
    switch (json.type()) {
    case nlohmann::json::value_t::boolean:
        return json.get<bool>();
    case nlohmann::json::value_t::number_integer:
        return json.get<int64_t>();
    // The parser gives non-negative integers this type, so a plain 3 arrives here. Values up to
    // INT64_MAX become int64_t; 9223372036854775808, one more, becomes a double.
    case nlohmann::json::value_t::number_unsigned:
        if (json.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX))
            return static_cast<int64_t>(json.get<uint64_t>());
        return json.get<double>();
    case nlohmann::json::value_t::number_float:
        return json.get<double>();
    case nlohmann::json::value_t::string:
        return json.get<std::string>();
    // Null, arrays and nested objects have no setting type; `load` logs and skips them.
    default:
        return std::nullopt;
    }
}

}  // namespace

FileSettingsStore::FileSettingsStore(std::filesystem::path file) : m_file(std::move(file)) { load(); }

std::filesystem::path FileSettingsStore::standardFile() { return StandardFolders::config() / "settings.json"; }

void FileSettingsStore::load() {
    std::error_code error;
    // With the error code given, a failed check also reads as "no file", and the store starts
    // empty without a warning.
    if (!std::filesystem::exists(m_file, error))
        return;
    // A file that cannot be read (no regular file, too large, a read error) is left alone;
    // only one that reads but does not parse is moved aside.
    std::string text;
    try {
        text = readRegularFile(userChosenFile(m_file), kSettingsFileSizeLimit);
    } catch (const std::exception& failure) {
        kFileSettingsStoreLog.warning("cannot read settings file {}: {}; starting empty", m_file.string(),
                                      failure.what());
        return;
    }
    nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // Valid JSON of another kind, such as [1], is moved aside like text that does not parse.
    if (!document.is_object()) {
        auto aside = m_file;
        aside += ".corrupt";
        // Renaming replaces a ".corrupt" file left from an earlier time.
        std::filesystem::rename(m_file, aside, error);
        kFileSettingsStoreLog.warning("settings file {} is unreadable; moved aside to {} and starting empty",
                                      m_file.string(), aside.string());
        return;
    }
    for (const auto& [key, member] : document.items()) {
        if (auto setting = settingFromJson(member))
            m_values.emplace(key, std::move(*setting));
        else
            kFileSettingsStoreLog.warning("ignoring setting \"{}\" of an unsupported type", key);
    }
}

void FileSettingsStore::save() {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, setting] : m_values) {
        // `key` is captured by name because C++17 does not let a lambda capture a structured
        // binding through a plain [&].
        std::visit(
            [&, &key = key](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, double>) {
                    // JSON has no spelling for them; such a value lasts for this run only.
                    if (!std::isfinite(value)) {
                        kFileSettingsStoreLog.warning("setting \"{}\" is not a finite number and is not saved", key);
                        // Leaves the lambda only: this one key is skipped and the others are still
                        // written.
                        return;
                    }
                }
                document[key] = value;
            },
            setting);
    }
    // The text is complete before the replacement starts, so a string that is not valid UTF-8, on
    // which dump throws, leaves the old file as it was.
    try {
        std::filesystem::create_directories(m_file.parent_path());
        // nlohmann writes 3.0 as "3.0", so a double stays a double on reload.
        replaceFileAtomically(m_file, document.dump(2) + "\n");
    } catch (const std::exception& error) {
        kFileSettingsStoreLog.warning("cannot save settings: {}", error.what());
    }
}

std::optional<SettingValue> FileSettingsStore::value(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    // Returned as a copy, which stays valid after the lock is released and the map changes.
    return it->second;
}

void FileSettingsStore::setValue(std::string_view key, const SettingValue& value) {
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    // Variants are equal only with the same type and value: setting 3.0 over an integer 3 is a
    // change and is saved, while 3 over 3 writes nothing.
    if (it != m_values.end() && it->second == value)
        return;
    // Stored before saving, so the new value holds even when the write fails.
    m_values.insert_or_assign(std::string(key), value);
    save();
}

void FileSettingsStore::remove(std::string_view key) {
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    // Removing an absent key leaves the file untouched.
    if (it == m_values.end())
        return;
    m_values.erase(it);
    save();
}

}  // namespace mirovan
