#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "media/recording/WriterQueue.h"
#include "model/project/audio/AudioMix.h"
#include "platform/core/ConfinedPath.h"
#include "platform/core/UniqueFd.h"

namespace mirovan {

// Writes one raw PCM track (16-bit interleaved, 48 kHz, no header) from timestamped
// chunks, keeping the file on the recording clock: within 40 ms chunks are simply
// joined, a later chunk is preceded by silence, an earlier one loses its overlap.
class AudioTrackWriter {
public:
    static constexpr int sampleRate = 48000;
    // 40 ms either side.
    static constexpr int64_t toleranceFrames = 1920;

    // Opens nothing until the first chunk.
    AudioTrackWriter(ConfinedPath folder, std::string file, int channels);
    ~AudioTrackWriter();

    // Any thread; queues the chunk and returns.
    void append(std::vector<uint8_t> data, double time);
    // Closes the file; the track's info, or none when no chunk was ever written.
    Completion<std::optional<AudioTrackInfo>> finish();

    // Read on the writer's queue, for checkpoints and the problem check.
    std::optional<AudioTrackInfo> info();
    std::exception_ptr problem();

    const std::string& file() const { return m_file; }

private:
    void write(const std::vector<uint8_t>& data, double time);
    bool writeBytes(const uint8_t* bytes, size_t count);
    bool writeSilence(int64_t frames);

    const ConfinedPath m_url;
    const std::string m_file;
    const int m_channels;
    const int m_bytesPerFrame;
    // Everything below lives on the queue.
    UniqueFd m_handle;
    std::optional<AudioTrackInfo> m_info;
    bool m_isClosed = false;
    std::exception_ptr m_problem;
    WriterQueue m_queue{"Mirovan.Audio"};  // last: its thread ends before the fields go
};

}  // namespace mirovan
