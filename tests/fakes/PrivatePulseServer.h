#pragma once

#include <filesystem>
#include <functional>
#include <sys/types.h>
#include <vector>

namespace mirovan {

// Mono float samples at 24 kHz recorded from a sink's monitor.
struct MonitorRecording {
    std::vector<float> samples;
    double rms() const;
    // The dominant frequency of a tone, from its zero crossings.
    double frequency() const;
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
    // Records the sink's monitor while `during` runs (at least `seconds`). The null sink
    // renders in bursts, so the recording keeps the order and pitch of what played but
    // not its timing against the wall clock.
    MonitorRecording record(double seconds, const std::function<void()>& during) const;

private:
    std::filesystem::path m_folder;
    pid_t m_server = -1;
};

}  // namespace mirovan
