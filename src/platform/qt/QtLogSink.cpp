/*
 * Passes log lines on to Qt's logging, finding or making the category under the mutex and writing
 * the line after the lock is released. That works because entries are never erased, so a returned
 * category stays valid as long as the sink.
 */
#include "platform/qt/QtLogSink.h"

#include <QDebug>
#include <QString>

namespace mirovan {

const QLoggingCategory& QtLogSink::category(std::string_view name) {
    std::lock_guard lock(m_mutex);
    auto it = m_categories.find(name);
    if (it == m_categories.end()) {
        auto entry = std::make_unique<Entry>();
        entry->name = std::string(name);
        // The name must be filled in first and stay at one address, which is why entries live on
        // the heap.
        entry->category = std::make_unique<QLoggingCategory>(entry->name.c_str());
        it = m_categories.emplace(entry->name, std::move(entry)).first;
    }
    return *it->second->category;
}

void QtLogSink::write(std::string_view categoryName, LogLevel level, std::string_view message) {
    const QLoggingCategory& target = category(categoryName);
    const QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    QMessageLogger logger(nullptr, 0, nullptr, target.categoryName());
    // Each stream checks whether its level is enabled for the category.
    switch (level) {
    // Without noquote, QDebug would put the text in quotes and escape it.
    case LogLevel::Debug: logger.debug(target).noquote() << text; break;
    case LogLevel::Info: logger.info(target).noquote() << text; break;
    case LogLevel::Warning: logger.warning(target).noquote() << text; break;
    case LogLevel::Error: logger.critical(target).noquote() << text; break;
    }
}

}  // namespace mirovan
