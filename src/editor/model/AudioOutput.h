#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace mirovan {

// Where the editor's sound goes: a sound card in the program, a fake in tests. It plays
// either the programme from an index on, or a queue of short snippets while the playhead
// is scrubbed, at a speed that keeps their pitch.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Plays mono `samples` at `rate` from index `first` on, reading them in place, at
    // normal speed and full volume. False when no sound can be played (no sound server or
    // device): playback then runs silent.
    virtual bool start(std::shared_ptr<const std::vector<float>> samples, std::size_t first, double rate) = 0;
    // Drops whatever plays or waits and plays `samples` at `rate`, `speed` times as fast
    // without changing the pitch, at full volume. False when no sound can be played.
    virtual bool startSnippet(std::vector<float> samples, double rate, double speed) = 0;
    // Plays `samples` after what is queued, without a gap.
    virtual void queueSnippet(std::vector<float> samples) = 0;
    virtual void setSpeed(double speed) = 0;
    // 0 silent … 1 full.
    virtual void setVolume(double volume) = 0;
    virtual void stop() = 0;
    // Seconds of the samples heard since the last start, whatever the speed, or nothing
    // when not playing.
    virtual std::optional<double> position() const = 0;
};

}  // namespace mirovan
