#include "device/android/PhysicalTouchMonitor.h"

#include "platform/core/TextScanning.h"

namespace mirovan {

std::shared_ptr<PhysicalTouchMonitor> PhysicalTouchMonitor::make(TouchHandler onTouch) {
    return std::shared_ptr<PhysicalTouchMonitor>(new PhysicalTouchMonitor(std::move(onTouch)));
}

uint64_t PhysicalTouchMonitor::stopCount() {
    std::lock_guard lock(m_lock);
    return m_stops;
}

void PhysicalTouchMonitor::start(const ADBClient& adb, const std::string& serial, uint64_t stopsWhenAsked) {
    auto ranges = GeteventParser::parseCapabilities(adb.shell({"getevent", "-lp"}, serial).value_or(""));
    if (ranges.empty())
        return;
    // The parser is in place before the stream starts: its first lines come at once.
    uint64_t generation = 0;
    {
        std::lock_guard lock(m_lock);
        if (m_stops != stopsWhenAsked)
            return;
        m_parser = GeteventParser(std::move(ranges));
        m_pending.clear();
        generation = ++m_generation;
    }
    std::shared_ptr<RunningProcess> process;
    try {
        process = adb.streamingShell({"getevent", "-l"}, serial,
                                     {.onOutput = [weak = weak_from_this(), generation](const std::string& text) {
                                         if (auto self = weak.lock())
                                             self->handleOutput(text, generation);
                                     }});
    } catch (const ProcessRunnerError&) {
        return;
    }
    std::shared_ptr<RunningProcess> previous;
    {
        std::lock_guard lock(m_lock);
        // A stop or a newer start came while adb started it.
        if (m_generation != generation) {
            process->terminate();
            return;
        }
        previous = std::exchange(m_process, process);
        if (previous)
            previous->terminate();
    }
    // Released outside the lock: its reader thread may be waiting for the lock.
    previous.reset();
}

void PhysicalTouchMonitor::stop() {
    std::shared_ptr<RunningProcess> process;
    {
        std::lock_guard lock(m_lock);
        ++m_stops;
        ++m_generation;
        process = std::exchange(m_process, nullptr);
        if (process)
            process->terminate();
    }
}

bool PhysicalTouchMonitor::isRunning() {
    std::lock_guard lock(m_lock);
    return m_process != nullptr;
}

void PhysicalTouchMonitor::handleOutput(std::string_view text, uint64_t generation) {
    std::vector<PhysicalTouch> touches;
    {
        std::lock_guard lock(m_lock);
        if (generation != m_generation)
            return;  // a stopped or replaced stream's
        m_pending += text;
        size_t start = 0;
        for (size_t end = m_pending.find('\n'); end != std::string::npos; end = m_pending.find('\n', start)) {
            // Trimmed of CR too: phones without shell protocol v2 send CR LF.
            for (const auto& touch : m_parser.parseEventLine(trimmedWhitespace(
                     std::string_view(m_pending).substr(start, end - start))))
                touches.push_back(touch);
            start = end + 1;
        }
        m_pending.erase(0, start);
        if (m_pending.size() > kMaxPendingBytes)
            m_pending.clear();
    }
    if (m_onTouch)
        for (const auto& touch : touches)
            m_onTouch(touch);
}

}  // namespace mirovan
