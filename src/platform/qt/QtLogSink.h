#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <QLoggingCategory>

#include "platform/core/Log.h"

namespace mirovan {

// Forwards each component's log lines to a QLoggingCategory of the same name
// ("mirovan.ScrcpySession"), so QT_LOGGING_RULES and the message handler see them.
// Categories are made on first use and kept; write may be called from any thread.
class QtLogSink : public LogSink {
public:
    void write(std::string_view category, LogLevel level, std::string_view message) override;

    // The category for `name`, made on first use.
    const QLoggingCategory& category(std::string_view name);

private:
    struct Entry {
        std::string name;  // QLoggingCategory keeps a pointer to this text
        std::unique_ptr<QLoggingCategory> category;
    };
    std::mutex m_mutex;
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> m_categories;
};

}  // namespace mirovan
