#pragma once

#include <optional>

namespace mirovan {

// Seconds of the monotonic clock that every recording source stamps its media with.
double hostSeconds();

// The recording clock in host seconds: recording time is host time since the start,
// minus every pause. No locking of its own; the recording sink guards it.
struct PausableClock {
    std::optional<double> start;
    std::optional<double> pausedAt;
    double pausedTotal = 0;

    // A second begin keeps the first start.
    void begin(double now);
    // Only while running; pausing twice keeps the first pause.
    void pause(double now);
    void resume(double now);
    // Stands still while paused; 0 before the start and never negative.
    double elapsed(double now) const;
    bool isStarted() const { return start.has_value(); }
    bool isPaused() const { return pausedAt.has_value(); }
    // Recording time of a host time while the clock runs, never negative.
    double recordingTime(double host) const;

    friend bool operator==(const PausableClock&, const PausableClock&) = default;
};

// Maps one live source's own timestamps onto host time, keeping their spacing however
// unevenly they arrive: the offset follows the least delayed arrival, and re-anchors when
// the stamps go backwards (a source restart) or the mapping lags the arrival by more than
// half a second.
struct SourceClock {
    std::optional<double> offset;
    std::optional<double> lastStamp;

    double map(double stamp, double arrival);

    friend bool operator==(const SourceClock&, const SourceClock&) = default;
};

}  // namespace mirovan
