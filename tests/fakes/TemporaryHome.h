/*
 * Points the home, config and data variables at a new folder for as long as an object lives, then
 * puts the environment back and deletes the folder.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Uuid.h"

namespace mirovan::apptest {

// The user's folders in a fresh home, so recordings and the trash stay in the test.
class TemporaryHome {
public:
    TemporaryHome() : m_path(std::filesystem::temp_directory_path() / ("mirovan-home-" + Uuid::random().text())) {
        std::filesystem::create_directories(m_path);
        for (const char* name : kVariables)
            if (const char* value = std::getenv(name))
                m_saved.emplace_back(name, value);
        ::setenv("HOME", m_path.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_path / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_path / "data").c_str(), 1);
    }
    ~TemporaryHome() {
        // All three are cleared first because m_saved holds only those that were set before, so
        // one that was unset then ends up unset again.
        for (const char* name : kVariables)
            ::unsetenv(name);
        for (const auto& [name, value] : m_saved)
            ::setenv(name.c_str(), value.c_str(), 1);
        // With an error code the removal reports a failure instead of throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::filesystem::path recordings() const { return m_path / "Videos" / "Mirovan"; }

private:
    static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    std::filesystem::path m_path;
    std::vector<std::pair<std::string, std::string>> m_saved;
};

}  // namespace mirovan::apptest
