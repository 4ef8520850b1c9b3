#pragma once

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/core/SettingsStore.h"

namespace mirovan {

// The user's settings in one JSON object file ("capture.mode": "window", …), keys
// verbatim. Each value keeps its type across a reload: true stays a flag, 3 an integer,
// 3.0 a double. Every change rewrites the file atomically; a failed write is logged and
// the value still holds for this run. A file that cannot be read as settings is moved
// aside to "<name>.corrupt" and the store starts empty; one that cannot be read at all
// (a pipe, a device, a file far larger than settings are) is left where it is. A link to
// the file, as a dotfiles manager makes, is followed.
class FileSettingsStore : public SettingsStore {
public:
    explicit FileSettingsStore(std::filesystem::path file);

    // "settings.json" in the program's folder under the XDG config home.
    static std::filesystem::path standardFile();

    std::optional<SettingValue> value(std::string_view key) const override;
    void setValue(std::string_view key, const SettingValue& value) override;
    void remove(std::string_view key) override;

    const std::filesystem::path& file() const { return m_file; }

private:
    void load();
    void save();  // with m_mutex held

    std::filesystem::path m_file;
    mutable std::mutex m_mutex;
    std::map<std::string, SettingValue, std::less<>> m_values;
};

}  // namespace mirovan
