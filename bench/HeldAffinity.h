#pragma once

// x265's worker threads move themselves onto every processor of their NUMA node, so a
// benchmark started under taskset would leave its pin behind as soon as it encodes HEVC,
// and the figures would depend on how idle the rest of the machine is. While it lives,
// this puts every thread of this process, and of the process it is told to watch, back
// on the processors the benchmark was started on.
#include <sched.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

class HeldAffinity {
public:
    HeldAffinity() {
        if (sched_getaffinity(0, sizeof(m_processors), &m_processors) != 0)
            return;
        m_thread = std::thread([this] {
            while (!m_stop.load()) {
                hold(::getpid());
                if (const pid_t other = m_watched.load(); other > 0)
                    hold(other);
                // x265 moves its threads as it starts them, once an encoder: looking
                // every 5 ms took some 4 % of a core, at a higher priority than the
                // threads being measured.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    ~HeldAffinity() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    HeldAffinity(const HeldAffinity&) = delete;
    HeldAffinity& operator=(const HeldAffinity&) = delete;

    // 0 stops watching.
    void watch(pid_t process) { m_watched = process; }

private:
    void hold(pid_t process) const {
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/task", error)) {
            cpu_set_t current;
            const pid_t thread = static_cast<pid_t>(std::stol(task.path().filename().string()));
            if (sched_getaffinity(thread, sizeof(current), &current) == 0 && !CPU_EQUAL(&current, &m_processors))
                sched_setaffinity(thread, sizeof(m_processors), &m_processors);
        }
    }

    cpu_set_t m_processors{};
    std::atomic<bool> m_stop{false};
    std::atomic<pid_t> m_watched{0};
    std::thread m_thread;
};
