/*
 * Puts each piece of media on the recording's timeline and passes it to its track's writer, or
 * drops it. The phone's stamps first go through a source clock, while voice and webcam times are
 * used as host times directly. A piece is taken only between begin() and stop() and outside
 * pauses; phone packets are the exception and reach their writer even then, until stop(). Stopping
 * closes no file: finishVideo() and the writers' accessors serve for that.
 */
#include "media/recording/RecordingSink.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

RecordingSink::RecordingSink(const ConfinedPath& folder, bool phoneGivesPackets, std::function<double()> now)
    : m_now(std::move(now)),
      m_audio(folder, "audio.pcm", 2),
      m_voice(folder, "voice.pcm", 1),
      m_webcam(folder, "webcam", VideoSegmentQuality::webcam()) {
    // Later code tests only m_packets and uses m_frames unchecked when it is null, so one of them
    // must be made here.
    if (phoneGivesPackets)
        m_packets = std::make_unique<PacketSegmentWriter>(folder, "video");
    else
        m_frames = std::make_unique<VideoSegmentWriter>(folder, "video", VideoSegmentQuality::phone());
}

RecordingSink::~RecordingSink() = default;

std::optional<double> RecordingSink::acceptedTime(double host) const {
    // A piece refused here is dropped rather than queued. One stamped before the start but
    // arriving after it is taken, at time 0.
    if (!m_clock.isStarted() || m_clock.isPaused() || m_isStopped)
        return std::nullopt;
    return m_clock.recordingTime(host);
}

void RecordingSink::begin(std::optional<VideoFrameRef> frame) {
    // Read before the lock is taken, so waiting for it cannot shift the time.
    const double now = m_now();
    {
        std::lock_guard lock(m_lock);
        m_clock.begin(now);
        m_lastFrame = frame;  // also none: an older picture is not the recording's first
    }
    if (m_packets)
        m_packets->resume(0);
    else if (frame && *frame)
        m_frames->append(*frame, 0);
}

void RecordingSink::appendVideo(VideoFrameRef frame, double stamp) {
    const double now = m_now();
    std::optional<double> time;
    {
        std::lock_guard lock(m_lock);
        // Kept before the time is judged, so a picture that arrives during a pause can still open
        // the next stretch in resume().
        m_lastFrame = frame;
        if (m_packets)
            return;
        // Mapped even when the picture is then refused, so the offset keeps following the source
        // through a pause.
        const double mapped = m_videoClock.map(stamp, now);
        time = acceptedTime(mapped);
    }
    if (time)
        m_frames->append(std::move(frame), *time);
}

void RecordingSink::appendPacket(PhonePacket packet, double stamp) {
    if (!m_packets)
        return;
    const double now = m_now();
    std::optional<double> time;
    {
        std::lock_guard lock(m_lock);
        if (m_isStopped)
            return;
        // A config packet takes the current time and bypasses the video clock, so its stamp cannot
        // re-anchor the clock for the pictures.
        const double mapped = packet.isConfig ? now : m_videoClock.map(stamp, now);
        time = acceptedTime(mapped);
    }
    // Packets also go while nothing is recorded: they wait for the resume.
    m_packets->append(std::move(packet), time.value_or(0), time.has_value());
}

void RecordingSink::appendAudio(std::vector<uint8_t> data, double stamp) {
    const double now = m_now();
    std::optional<double> time;
    {
        std::lock_guard lock(m_lock);
        const double mapped = m_audioClock.map(stamp, now);
        // The stamp is the chunk's end: 2 channels of 16-bit samples at 48 kHz.
        const double length = static_cast<double>(data.size() / 4) / AudioTrackWriter::sampleRate;
        // A chunk of 3840 bytes is 960 frames or 0.02 s, so one whose end maps to 105.00 is placed
        // from 104.98.
        time = acceptedTime(mapped - length);
    }
    if (time)
        m_audio.append(std::move(data), *time);
}

void RecordingSink::appendVoice(std::vector<uint8_t> data, double hostTime) {
    std::optional<double> time;
    double early = 0;
    {
        std::lock_guard lock(m_lock);
        time = acceptedTime(hostTime);
        if (time && m_clock.start)
            early = *m_clock.start - hostTime;
    }
    if (!time)
        return;
    // The microphone runs before the clock starts: of the piece that spans the start,
    // only what follows it is recorded (16-bit mono).
    if (early > 0) {
        // A piece beginning 0.02 s before the start loses 960 samples, or 1920 bytes, and the rest
        // is placed at 0. Doubling after the rounding keeps the cut between two samples.
        const auto skipped = static_cast<size_t>(std::llround(early * AudioTrackWriter::sampleRate)) * 2;
        if (skipped >= data.size())
            return;
        data.erase(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(skipped));
    }
    // Must come before the move empties the data; it counts only what is really recorded.
    m_voiceSilence.add(data);
    m_voice.append(std::move(data), *time);
}

void RecordingSink::appendWebcam(VideoFrameRef frame, double hostTime) {
    std::optional<double> time;
    {
        std::lock_guard lock(m_lock);
        // No trimming as for voice: a picture from just before the start is simply placed at 0.
        time = acceptedTime(hostTime);
    }
    if (time)
        m_webcam.append(std::move(frame), *time);
}

void RecordingSink::pause() {
    const double now = m_now();
    std::lock_guard lock(m_lock);
    m_clock.pause(now);
}

void RecordingSink::resume() {
    const double now = m_now();
    double time = 0;
    std::optional<VideoFrameRef> frame;
    {
        std::lock_guard lock(m_lock);
        m_clock.resume(now);
        // Read after the clock resumes, this is the moment the pause began: start 10, pause 14 and
        // resume 16 give 16 - 10 - 2 = 4, so the stretches join without a gap.
        time = m_clock.elapsed(now);
        frame = m_lastFrame;
    }
    if (m_packets)
        m_packets->resume(time);
    else if (frame && *frame)
        m_frames->append(*frame, time);
}

double RecordingSink::elapsed() const {
    const double now = m_now();
    std::lock_guard lock(m_lock);
    return m_clock.elapsed(now);
}

bool RecordingSink::isPaused() const {
    std::lock_guard lock(m_lock);
    return m_clock.isPaused();
}

double RecordingSink::stop() {
    const double now = m_now();
    std::lock_guard lock(m_lock);
    m_isStopped = true;
    // When stopped during a pause, the end is the moment that pause began.
    return m_clock.elapsed(now);
}

std::exception_ptr RecordingSink::firstProblem() {
    const std::exception_ptr video = m_packets ? m_packets->problem() : m_frames->problem();
    if (video)
        return video;
    if (auto problem = m_audio.problem())
        return problem;
    if (auto problem = m_voice.problem())
        return problem;
    return m_webcam.problem();
}

std::vector<VideoSegment> RecordingSink::videoSegments() {
    return m_packets ? m_packets->segments() : m_frames->segments();
}

Completion<std::vector<VideoSegment>> RecordingSink::finishVideo(double end) {
    return m_packets ? m_packets->finish(end) : m_frames->finish(end);
}

}  // namespace mirovan
