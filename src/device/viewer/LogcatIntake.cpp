#include "device/viewer/LogcatIntake.h"

#include <iterator>

namespace mirovan {

LogLineSplitter& LogcatIntake::splitterOf(RunningProcess::Stream stream) {
    return stream == RunningProcess::Stream::standardError ? m_error : m_output;
}

bool LogcatIntake::askToTake() {
    return !std::exchange(m_takeAsked, true);
}

void LogcatIntake::trim() {
    while (m_waiting.size() > m_keep) {
        m_waiting.pop_front();
        ++m_dropped;
    }
}

bool LogcatIntake::push(RunningProcess::Stream stream, std::string_view text) {
    std::lock_guard guard(m_lock);
    if (m_ended)
        return false;
    m_scratch.clear();
    splitterOf(stream).feed(text, m_scratch);
    if (m_scratch.empty())
        return false;
    m_waiting.insert(m_waiting.end(), std::make_move_iterator(m_scratch.begin()),
                     std::make_move_iterator(m_scratch.end()));
    trim();
    return askToTake();
}

bool LogcatIntake::end() {
    std::lock_guard guard(m_lock);
    if (m_ended)
        return false;
    m_ended = true;
    for (LogLineSplitter* splitter : {&m_output, &m_error})
        if (std::string rest = splitter->takePartial(); !rest.empty())
            m_waiting.push_back(std::move(rest));
    trim();
    return askToTake();
}

LogcatBatch LogcatIntake::take() {
    std::lock_guard guard(m_lock);
    LogcatBatch batch;
    batch.lines.assign(std::make_move_iterator(m_waiting.begin()), std::make_move_iterator(m_waiting.end()));
    m_waiting.clear();
    batch.dropped = std::exchange(m_dropped, 0);
    batch.ended = m_ended;
    m_takeAsked = false;
    return batch;
}

}  // namespace mirovan
