#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace mirovan {

// How long a track has held nothing but exact zeros since it began: a microphone that
// opened without giving sound (a real one gives noise even in a quiet room). Fed on a
// capture thread, read on any.
class SilenceWatch {
public:
    explicit SilenceWatch(int bytesPerSecond) : m_bytesPerSecond(bytesPerSecond) {}

    void add(const std::vector<uint8_t>& pcm);
    // The seconds of exact zeros from the start; 0 once any sound came.
    double silentSeconds() const;

private:
    const double m_bytesPerSecond;
    std::atomic<std::uint64_t> m_silentBytes{0};
    std::atomic<bool> m_heardSound{false};
};

}  // namespace mirovan
