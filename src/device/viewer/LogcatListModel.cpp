#include "device/viewer/LogcatListModel.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

#include "device/viewer/LogcatLevel.h"
#include "device/viewer/LogcatModel.h"

namespace mirovan {
namespace {

QColor colorOf(LogcatLevelColor level) {
    const QPalette palette = QGuiApplication::palette();
    switch (level) {
    case LogcatLevelColor::red:
        return QColor(255, 59, 48);
    case LogcatLevelColor::orange:
        return QColor(255, 149, 0);
    case LogcatLevelColor::secondary:
        return palette.color(QPalette::PlaceholderText);
    case LogcatLevelColor::primary:
        break;
    }
    return palette.color(QPalette::Text);
}

}  // namespace

LogcatListModel::LogcatListModel(const LogcatModel& log, QObject* parent) : QAbstractListModel(parent), m_log(log) {
    sync();
}

const std::string* LogcatListModel::textOf(std::int64_t id) const {
    const auto& lines = m_log.lines();
    if (lines.empty() || id < lines.front().id || id > lines.back().id)
        return nullptr;
    // Held lines have consecutive ids.
    return &lines[static_cast<std::size_t>(id - lines.front().id)].text;
}

void LogcatListModel::sync() {
    const auto& lines = m_log.lines();
    const std::string& filter = m_log.filter.get();
    if (filter != m_filter) {
        beginResetModel();
        m_filter = filter;
        m_ids.clear();
        for (const LogcatLine& line : lines)
            if (LogcatModel::matchesFilter(line.text, m_filter))
                m_ids.push_back(line.id);
        m_lastSeen = m_log.lastID();
        endResetModel();
        return;
    }
    const std::int64_t firstHeld = lines.empty() ? m_log.lastID() + 1 : lines.front().id;
    const auto gone = std::lower_bound(m_ids.begin(), m_ids.end(), firstHeld) - m_ids.begin();
    if (gone > 0) {
        beginRemoveRows({}, 0, static_cast<int>(gone - 1));
        m_ids.erase(m_ids.begin(), m_ids.begin() + gone);
        endRemoveRows();
    }
    std::vector<std::int64_t> added;
    for (auto line = lines.rbegin(); line != lines.rend() && line->id > m_lastSeen; ++line)
        if (LogcatModel::matchesFilter(line->text, m_filter))
            added.push_back(line->id);
    m_lastSeen = m_log.lastID();
    if (added.empty())
        return;
    const int first = static_cast<int>(m_ids.size());
    beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
    m_ids.insert(m_ids.end(), added.rbegin(), added.rend());
    endInsertRows();
}

int LogcatListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_ids.size());
}

QVariant LogcatListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const std::string* text = textOf(m_ids[static_cast<std::size_t>(index.row())]);
    if (!text)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size()));
    case Qt::ForegroundRole:
        return colorOf(logcatLevelColor(*text));
    default:
        return {};
    }
}

int LogcatListModel::rowOf(std::int64_t id) const {
    const auto found = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    return found != m_ids.end() && *found == id ? static_cast<int>(found - m_ids.begin()) : -1;
}

}  // namespace mirovan
