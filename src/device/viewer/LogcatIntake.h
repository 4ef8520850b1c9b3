#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "device/android/ProcessRunner.h"
#include "device/viewer/LogLineSplitter.h"

namespace mirovan {

// What the main thread takes from an intake in one turn.
struct LogcatBatch {
    std::vector<std::string> lines;  // oldest first
    std::uint64_t dropped = 0;       // older lines that were let go before they were taken
    bool ended = false;              // the stream has ended (its lines are all in)
};

// The meeting point of one log stream's reader thread and the main thread. The reader
// cuts each output stream into lines of its own (standard error never joins a line of
// standard output) and appends them to one list; the main thread takes the list whole
// once per turn. Only the newest `keep` lines wait: older ones would be cut from the
// window anyway, so they are counted, not kept.
class LogcatIntake {
public:
    explicit LogcatIntake(std::size_t keep) : m_keep(keep) {}

    // Any thread. True when the caller must ask the main thread to take (nothing asked
    // since the last take).
    bool push(RunningProcess::Stream stream, std::string_view text);
    // Any thread: the stream has ended; unfinished lines become lines. Same result.
    bool end();
    LogcatBatch take();

private:
    LogLineSplitter& splitterOf(RunningProcess::Stream stream);
    bool askToTake();  // called with m_lock held
    void trim();       // called with m_lock held

    const std::size_t m_keep;
    std::mutex m_lock;
    LogLineSplitter m_output;
    LogLineSplitter m_error;
    std::vector<std::string> m_scratch;
    std::deque<std::string> m_waiting;
    std::uint64_t m_dropped = 0;
    bool m_ended = false;
    bool m_takeAsked = false;
};

}  // namespace mirovan
