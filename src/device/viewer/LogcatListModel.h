#pragma once

#include <QAbstractListModel>

#include <cstdint>
#include <string>
#include <vector>

namespace mirovan {

class LogcatModel;

// The log window's rows: the log's lines that pass the filter, by id. `sync()` brings
// the rows up to the log in place (rows of removed lines leave from the top, new lines
// join at the bottom), so a selection survives arriving lines; only a new filter
// rebuilds them.
class LogcatListModel final : public QAbstractListModel {
public:
    explicit LogcatListModel(const LogcatModel& log, QObject* parent = nullptr);

    void sync();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The row of a line, or -1.
    int rowOf(std::int64_t id) const;
    std::int64_t idAt(int row) const { return m_ids.at(static_cast<std::size_t>(row)); }

private:
    const std::string* textOf(std::int64_t id) const;

    const LogcatModel& m_log;
    std::vector<std::int64_t> m_ids;
    std::string m_filter;
    std::int64_t m_lastSeen = 0;  // the newest line already considered
};

}  // namespace mirovan
