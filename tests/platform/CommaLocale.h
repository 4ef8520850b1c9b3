#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace mirovan::testing {

// Switches the C locale to German, whose decimal separator is a comma, for the scope.
// When the system lacks that locale it is compiled once into a private folder with
// localedef. active() is false when neither works.
class ScopedCommaLocale {
public:
    ScopedCommaLocale() {
        m_previous = std::setlocale(LC_ALL, nullptr);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8"))
            return;
        if (const char* folder = privateLocaleFolder()) {
            ::setenv("LOCPATH", folder, 1);
            if (std::setlocale(LC_ALL, "de_DE.UTF-8"))
                return;
            ::unsetenv("LOCPATH");
        }
        m_active = false;
    }
    ~ScopedCommaLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    bool active() const { return m_active; }

private:
    static const char* privateLocaleFolder() {
        static const std::string folder = [] {
            auto path = std::filesystem::temp_directory_path() / "mirovan-test-locales";
            std::error_code error;
            std::filesystem::create_directories(path, error);
            if (std::filesystem::exists(path / "de_DE.UTF-8"))
                return path.string();
            std::string command = "localedef -i de_DE -f UTF-8 '" + (path / "de_DE.UTF-8").string() +
                                  "' >/dev/null 2>&1";
            return std::system(command.c_str()) == 0 ? path.string() : std::string();
        }();
        return folder.empty() ? nullptr : folder.c_str();
    }

    std::string m_previous;
    bool m_active = true;
};

}  // namespace mirovan::testing
