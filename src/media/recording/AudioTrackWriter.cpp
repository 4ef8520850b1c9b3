/*
 * Writes timed chunks of interleaved audio as headerless samples, so that a frame's place in the
 * file gives its time. Appending, finishing and the getters all go through m_queue, where write
 * compares each chunk's time with the frames already counted, then fills gaps with silence or
 * trims overlaps. The first failure is kept in m_problem and ends all further writing.
 */
#include "media/recording/AudioTrackWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

#include "platform/core/Log.h"

namespace mirovan {
namespace {

const LogCategory kAudioTrackWriterLog("AudioTrackWriter");

std::exception_ptr systemError(int code, const std::string& what) {
    return std::make_exception_ptr(std::system_error(code, std::generic_category(), what));
}

}  // namespace

AudioTrackWriter::AudioTrackWriter(ConfinedPath folder, std::string file, int channels)
    : m_url(folder / file), m_file(std::move(file)), m_channels(channels), m_bytesPerFrame(2 * channels) {}

AudioTrackWriter::~AudioTrackWriter() = default;

void AudioTrackWriter::append(std::vector<uint8_t> data, double time) {
    m_queue.post([this, data = std::move(data), time] { write(data, time); });
}

Completion<std::optional<AudioTrackInfo>> AudioTrackWriter::finish() {
    return m_queue.complete<std::optional<AudioTrackInfo>>([this] {
        // Set before the handle goes, so a chunk arriving later is ignored and can neither write
        // to a closed file nor open and truncate it anew.
        m_isClosed = true;
        m_handle.reset();
        // A track whose file never opened has nothing to describe.
        return m_problem && m_info && m_info->frames == 0 ? std::nullopt : m_info;
    });
}

std::optional<AudioTrackInfo> AudioTrackWriter::info() {
    return m_queue.read([this] { return m_info; });
}

std::exception_ptr AudioTrackWriter::problem() {
    return m_queue.read([this] { return m_problem; });
}

void AudioTrackWriter::write(const std::vector<uint8_t>& data, double time) {
    // Whole frames only, at two bytes per channel; a trailing partial frame is dropped.
    const int64_t frames = static_cast<int64_t>(data.size()) / m_bytesPerFrame;
    if (m_isClosed || m_problem || frames < 1)
        return;
    // The first usable chunk opens the file and fixes the track's start. A negative time starts
    // the track at 0, and the overlap rule below then cuts what lies before it, if that exceeds
    // the tolerance.
    if (!m_info) {
        m_handle = openConfined(m_url, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        m_info = AudioTrackInfo{m_file, time > 0 ? time : 0, sampleRate, m_channels, 0};
        if (!m_handle) {
            // Reported, so a recording without its sound is not mistaken for a quiet one.
            m_problem = systemError(errno, "Cannot open " + m_file);
            kAudioTrackWriterLog.error("Cannot open {}: {}", m_file, std::generic_category().message(errno));
            return;
        }
    }
    // Measured from the track's start rather than the previous chunk, so small timing errors do
    // not add up. Within the tolerance, either way, the chunk simply follows the last one, which
    // keeps jitter from causing clicks.
    const int64_t expected = static_cast<int64_t>(std::round((time - m_info->start) * sampleRate));
    const int64_t written = m_info->frames;
    const int64_t gap = expected - written;
    int64_t position = written;
    int64_t skipped = 0;
    // With 10000 frames written and 13000 expected, 3000 silent frames go in first; a chunk of 500
    // then brings the count to 13500.
    if (gap > toleranceFrames) {
        if (!writeSilence(gap))
            return;
        position = expected;
    } else {
        const int64_t over = written - expected;
        if (over > toleranceFrames) {
            // With 10000 written and 9000 expected, a chunk of 1500 loses its first 1000 frames
            // and ends at 10500. One of 1000 or fewer is already covered and is dropped whole.
            if (over >= frames)
                return;
            skipped = over;
        }
    }
    const size_t offset = static_cast<size_t>(skipped * m_bytesPerFrame);
    const size_t count = static_cast<size_t>((frames - skipped) * m_bytesPerFrame);
    if (!writeBytes(data.data() + offset, count))
        return;
    // Counted only once everything is written, so after a failure the file may hold more bytes
    // than the count covers.
    m_info->frames = position + (frames - skipped);
}

bool AudioTrackWriter::writeBytes(const uint8_t* bytes, size_t count) {
    while (count > 0) {
        // A write may take only part of the bytes, hence the loop. A result of 0 counts as an I/O
        // error, as retrying it could loop forever.
        const ssize_t done = ::write(m_handle.get(), bytes, count);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            m_problem = systemError(done < 0 ? errno : EIO, "Cannot write " + m_file);
            kAudioTrackWriterLog.error("Cannot write {}", m_file);
            return false;
        }
        bytes += done;
        count -= static_cast<size_t>(done);
    }
    return true;
}

bool AudioTrackWriter::writeSilence(int64_t frames) {
    // One shared block serves gaps of any length without allocating for them: 48000 stereo frames,
    // 192000 bytes, take two full pieces and one of 60928.
    static const std::vector<uint8_t> zeros(64 * 1024);
    int64_t bytes = frames * m_bytesPerFrame;
    while (bytes > 0) {
        const size_t piece = static_cast<size_t>(std::min<int64_t>(bytes, static_cast<int64_t>(zeros.size())));
        if (!writeBytes(zeros.data(), piece))
            return false;
        bytes -= static_cast<int64_t>(piece);
    }
    return true;
}

}  // namespace mirovan
