/*
 * Adds up the bytes of a track's all-zero buffers until the first nonzero byte, after which the
 * reported silence is 0 for good.
 */
#include "media/recording/SilenceWatch.h"

#include <algorithm>

namespace mirovan {

void SilenceWatch::add(const std::vector<uint8_t>& pcm) {
    if (m_heardSound)
        return;
    if (std::any_of(pcm.begin(), pcm.end(), [](uint8_t byte) { return byte != 0; }))
        m_heardSound = true;
    else
        m_silentBytes += pcm.size();
}

double SilenceWatch::silentSeconds() const {
    return m_heardSound ? 0 : double(m_silentBytes.load()) / m_bytesPerSecond;
}

}  // namespace mirovan
