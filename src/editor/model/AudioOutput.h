#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace mirovan {

// Where the editor's sound goes: a sound card in the program, a fake in tests.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Plays mono `samples` at `rate` from index `first` on, reading them in place. False
    // when no sound can be played (no sound server or device): playback then runs silent.
    virtual bool start(std::shared_ptr<const std::vector<float>> samples, std::size_t first, double rate) = 0;
    virtual void stop() = 0;
    // Seconds of sound heard since start, or nothing when not playing.
    virtual std::optional<double> position() const = 0;
};

}  // namespace mirovan
