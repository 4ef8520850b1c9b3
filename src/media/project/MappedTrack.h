#pragma once

#include <cstdint>
#include <span>

#include "platform/core/ConfinedPath.h"
#include "platform/core/UniqueFd.h"

namespace mirovan {

// A raw 16-bit track of a bundle mapped read-only: the system pages in what a mix reads.
class MappedTrack {
public:
    explicit MappedTrack(const ConfinedPath& path);
    ~MappedTrack();
    MappedTrack(const MappedTrack&) = delete;
    MappedTrack& operator=(const MappedTrack&) = delete;

    // False when the file could not be opened or mapped.
    bool ok() const { return m_ok; }
    uint64_t size() const { return m_size; }
    std::span<const int16_t> samples() const {
        return {static_cast<const int16_t*>(m_data), m_data ? m_size / 2 : 0};
    }

private:
    UniqueFd m_fd;
    void* m_data = nullptr;
    size_t m_size = 0;
    bool m_ok = false;
};

}  // namespace mirovan
