#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

namespace mirovan {

enum class LogLevel { Debug, Info, Warning, Error };

// Where log lines go. The program installs one that forwards to Qt's logging categories;
// without one, warnings and errors go to standard error.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(std::string_view category, LogLevel level, std::string_view message) = 0;
};

// Installs the process-wide sink (not owned; must outlive all logging). nullptr restores
// the default.
void setLogSink(LogSink* sink);

// One logging category per component, named "mirovan.<Component>":
//   const LogCategory kScrcpySessionLog("ScrcpySession");
//   kScrcpySessionLog.info("connected to {}", serial);
// Never log a secret.
class LogCategory {
public:
    explicit LogCategory(std::string_view component);

    const std::string& name() const { return m_name; }

    template <class... Args>
    void debug(fmt::format_string<Args...> format, Args&&... args) const {
        write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    void info(fmt::format_string<Args...> format, Args&&... args) const {
        write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    void warning(fmt::format_string<Args...> format, Args&&... args) const {
        write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    void error(fmt::format_string<Args...> format, Args&&... args) const {
        write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    void write(LogLevel level, std::string_view message) const;

private:
    std::string m_name;
};

}  // namespace mirovan
