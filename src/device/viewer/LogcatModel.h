#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/android/ProcessRunner.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

namespace mirovan {

class LogcatIntake;
class LogcatSource;
struct LogcatBatch;

// One line of the phone's log, without its line feed.
struct LogcatLine {
    std::int64_t id = 0;  // increasing in arrival order, the first line 1
    std::string text;
    friend bool operator==(const LogcatLine&, const LogcatLine&) = default;
};

// The log window's lines for the life of the program: at most one log stream runs, its
// output becomes numbered lines, and only the newest 3000 are kept. Main thread only;
// the stream's reader thread hands its lines over once per turn of the main thread.
// Each start begins a new generation: lines or an end notice of a replaced stream are
// ignored, a start replaces one still looking up the app on screen, and a stop cancels
// it. Lines and numbering outlive the streams.
class LogcatModel {
public:
    static constexpr std::size_t kMaxLines = 3000;

    explicit LogcatModel(MainExecutor& main);
    ~LogcatModel();
    LogcatModel(const LogcatModel&) = delete;
    LogcatModel& operator=(const LogcatModel&) = delete;

    const std::deque<LogcatLine>& lines() const { return m_lines; }
    Signal<> linesChanged;  // after lines came, went or were cleared

    Published<bool> isRunning{false};
    Published<bool> followsApp{true};  // the app on screen, or else the whole phone
    Published<std::string> filter;

    // Stops the current stream and starts one for the source choice; the app on screen
    // is looked up first. `source` must outlive the start (the window that owns it stops
    // the model when it closes).
    void start(LogcatSource& source);
    // Ends the stream; what it delivered is kept, an unfinished line as a line.
    void stop();
    // A piece of output of the current stream.
    void append(std::string_view chunk, RunningProcess::Stream stream = RunningProcess::Stream::standardOutput);
    // Removes every line; the numbering goes on.
    void clear();

    std::vector<LogcatLine> visibleLines() const;
    // Whether `text` contains `filter`, ignoring case; an empty filter matches all.
    static bool matchesFilter(std::string_view text, std::string_view filter);

    // The id given to the newest line (0 before the first).
    std::int64_t lastID() const { return m_nextID; }

private:
    static Task<void> launch(LogcatModel& self, LogcatSource& source);
    // Callbacks that fill `intake` on the stream's reader thread and have the main thread
    // take what came.
    RunningProcess::Handlers handlersFilling(const std::shared_ptr<LogcatIntake>& intake);
    void adopt(std::shared_ptr<RunningProcess> process, std::shared_ptr<LogcatIntake> intake);
    void takeFrom(const std::shared_ptr<LogcatIntake>& intake);
    void addLines(LogcatBatch batch);
    std::shared_ptr<LogcatIntake> freshIntake() const;

    MainExecutor& m_main;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);  // weakly held by posted work
    std::deque<LogcatLine> m_lines;
    std::int64_t m_nextID = 0;
    std::shared_ptr<LogcatIntake> m_intake;  // the current generation's
    std::shared_ptr<RunningProcess> m_process;
    std::optional<TaskHandle> m_starting;
};

}  // namespace mirovan
