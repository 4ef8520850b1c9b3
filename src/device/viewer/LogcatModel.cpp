#include "device/viewer/LogcatModel.h"

#include <QString>
#include <algorithm>
#include <cctype>

#include "device/viewer/LogcatIntake.h"
#include "device/viewer/LogcatSource.h"

namespace mirovan {
namespace {

bool isASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char lowerASCII(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

LogcatModel::LogcatModel(MainExecutor& main) : m_main(main), m_intake(freshIntake()) {}

LogcatModel::~LogcatModel() {
    m_starting.reset();
    if (m_process)
        m_process->terminate();
}

std::shared_ptr<LogcatIntake> LogcatModel::freshIntake() const { return std::make_shared<LogcatIntake>(kMaxLines); }

void LogcatModel::start(LogcatSource& source) {
    stop();
    m_starting = spawn(m_main, launch(*this, source));
}

Task<void> LogcatModel::launch(LogcatModel& self, LogcatSource& source) {
    // A stop or a newer start cancels this task while it waits, so it never launches a
    // stream nobody wants.
    if (self.followsApp.get()) {
        co_await source.refreshForegroundApp();
        co_await cancellationPoint();
    }
    const auto package = self.followsApp.get() ? source.foregroundPackage() : std::nullopt;
    // The stream's handlers are in place when it starts: its backlog comes at once.
    auto intake = self.freshIntake();
    if (auto process = source.appLogs(package, self.handlersFilling(intake)))
        self.adopt(std::move(process), std::move(intake));
}

RunningProcess::Handlers LogcatModel::handlersFilling(const std::shared_ptr<LogcatIntake>& intake) {
    // Once per turn: the reader asks only when nothing is waiting to be taken.
    auto askToTake = [this, alive = std::weak_ptr<int>(m_lifetime), weakIntake = std::weak_ptr<LogcatIntake>(intake)] {
        m_main.post([this, alive, weakIntake] {
            if (alive.expired())
                return;
            if (auto current = weakIntake.lock())
                takeFrom(current);
        });
    };
    return {.onStreamOutput =
                [intake, askToTake](RunningProcess::Stream stream, const std::string& text) {
                    if (intake->push(stream, text))
                        askToTake();
                },
            .onTermination =
                [intake, askToTake](int32_t) {
                    if (intake->end())
                        askToTake();
                }};
}

// In the same turn of the main thread as the start, so what the handlers ask to take
// is taken after it.
void LogcatModel::adopt(std::shared_ptr<RunningProcess> process, std::shared_ptr<LogcatIntake> intake) {
    m_intake = std::move(intake);
    m_process = std::move(process);
    isRunning = true;
}

void LogcatModel::takeFrom(const std::shared_ptr<LogcatIntake>& intake) {
    if (intake != m_intake)
        return;  // a replaced stream's
    LogcatBatch batch = intake->take();
    const bool ended = batch.ended;
    addLines(std::move(batch));
    if (ended) {
        m_intake = freshIntake();
        isRunning = false;
    }
}

void LogcatModel::stop() {
    m_starting.reset();
    if (m_process) {
        m_process->terminate();
        const auto old = std::exchange(m_intake, freshIntake());
        old->end();
        addLines(old->take());
        // Its reader has stopped delivering; releasing it waits for that thread.
        m_process.reset();
    }
    isRunning = false;
}

void LogcatModel::append(std::string_view chunk, RunningProcess::Stream stream) {
    m_intake->push(stream, chunk);
    takeFrom(m_intake);
}

void LogcatModel::addLines(LogcatBatch batch) {
    if (batch.lines.empty() && batch.dropped == 0)
        return;
    m_nextID += static_cast<std::int64_t>(batch.dropped);
    for (std::string& text : batch.lines)
        m_lines.push_back(LogcatLine{++m_nextID, std::move(text)});
    if (m_lines.size() > kMaxLines)
        m_lines.erase(m_lines.begin(), m_lines.begin() + static_cast<std::ptrdiff_t>(m_lines.size() - kMaxLines));
    linesChanged.notify();
}

void LogcatModel::clear() {
    if (m_lines.empty())
        return;
    m_lines.clear();
    linesChanged.notify();
}

bool LogcatModel::matchesFilter(std::string_view text, std::string_view filter) {
    if (filter.empty())
        return true;
    if (isASCII(filter)) {
        // Bytes of other characters are all above 0x7F, so they never match an ASCII filter.
        const auto found = std::search(text.begin(), text.end(), filter.begin(), filter.end(),
                                       [](char a, char b) { return lowerASCII(a) == lowerASCII(b); });
        return found != text.end();
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .contains(QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())), Qt::CaseInsensitive);
}

std::vector<LogcatLine> LogcatModel::visibleLines() const {
    std::vector<LogcatLine> visible;
    const std::string& wanted = filter.get();
    for (const LogcatLine& line : m_lines)
        if (matchesFilter(line.text, wanted))
            visible.push_back(line);
    return visible;
}

}  // namespace mirovan
