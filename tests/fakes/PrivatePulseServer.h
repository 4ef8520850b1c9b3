#pragma once

#include <filesystem>
#include <functional>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace mirovan {

// Mono float samples at 24 kHz recorded from a sink's monitor.
struct MonitorRecording {
    static constexpr double rate = 24000;
    std::vector<float> samples;
    // For each piece the recorder read: how many samples had arrived with it, and when
    // its last sample plays on the sink, in seconds on the steady clock. A monitor hands
    // out what the sink has taken, which is ahead of what it has played by the sink's
    // latency; the sound server says by how much.
    std::vector<std::pair<std::size_t, double>> playTimes;

    double rms() const;
    // The dominant frequency of a tone, from its zero crossings.
    double frequency() const;
    // When a sample played, in seconds on the steady clock, from the piece it came in.
    double playedAt(std::size_t sample) const;
};

// A PulseAudio server of this test's own with one null sink, so that what the program
// plays can be recorded from the sink's monitor. It points this process's PULSE_SERVER at
// itself; stopped on destruction. Not running where PulseAudio is not installed.
class PrivatePulseServer {
public:
    PrivatePulseServer();
    ~PrivatePulseServer();
    PrivatePulseServer(const PrivatePulseServer&) = delete;
    PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

    bool isRunning() const { return m_server > 0; }
    // Records the sink's monitor while `during` runs (at least `seconds`).
    MonitorRecording record(double seconds, const std::function<void()>& during) const;

private:
    std::filesystem::path m_folder;
    pid_t m_server = -1;
};

}  // namespace mirovan
