#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "media/recording/AudioTrackWriter.h"
#include "media/recording/PacketSegmentWriter.h"
#include "media/recording/PhonePacket.h"
#include "media/recording/RecordingClocks.h"
#include "media/recording/SilenceWatch.h"
#include "media/recording/VideoSegmentWriter.h"

namespace mirovan {

// Where the capture threads meet the main thread during a recording: it owns the
// recording clock and the writers, puts a recording time on every piece of media and
// hands it to its writer. One lock guards the clocks, the last phone picture and the
// stopped flag; writers are fed after it is released, and queue their work, so no
// capture thread waits for encoding or the disk.
class RecordingSink {
public:
    // `phoneGivesPackets`: the phone's compressed pictures are stored as they come and
    // its decoded pictures only serve as the last picture; otherwise the decoded
    // pictures are encoded. `now` reads the host clock (tests pass virtual time).
    RecordingSink(const ConfinedPath& folder, bool phoneGivesPackets, std::function<double()> now = hostSeconds);
    ~RecordingSink();

    // Starts the clock (a second call keeps the first start) and writes the current
    // phone picture at 0. Main thread.
    void begin(std::optional<VideoFrameRef> frame);
    // Capture threads; `stamp` is the source's own time in seconds.
    void appendVideo(VideoFrameRef frame, double stamp);
    void appendPacket(PhonePacket packet, double stamp);
    void appendAudio(std::vector<uint8_t> data, double stamp);
    // These come stamped on the host clock already.
    void appendVoice(std::vector<uint8_t> data, double hostTime);
    void appendWebcam(VideoFrameRef frame, double hostTime);

    // Main thread.
    void pause();
    // Adds the pause to the paused total and opens the resumed stretch with the current
    // phone picture.
    void resume();
    double elapsed() const;
    bool isPaused() const;
    // Stops taking media and gives the end time, in one step.
    double stop();
    // The first problem stored by a writer, in the order video, audio, voice, webcam.
    std::exception_ptr firstProblem();

    // The phone screen's segments so far (the open one with its current end).
    std::vector<VideoSegment> videoSegments();
    Completion<std::vector<VideoSegment>> finishVideo(double end);

    AudioTrackWriter& audio() { return m_audio; }
    AudioTrackWriter& voice() { return m_voice; }
    // The seconds of exact zeros the voice track has held since it began; 0 once it heard sound.
    double silentVoiceSeconds() const { return m_voiceSilence.silentSeconds(); }
    VideoSegmentWriter& webcam() { return m_webcam; }
    bool phoneGivesPackets() const { return m_packets != nullptr; }

private:
    // The recording time of a host time, when media is taken now; call with the lock held.
    std::optional<double> acceptedTime(double host) const;

    const std::function<double()> m_now;
    // Set once at creation: exactly one of the two phone writers.
    std::unique_ptr<VideoSegmentWriter> m_frames;
    std::unique_ptr<PacketSegmentWriter> m_packets;
    AudioTrackWriter m_audio;
    AudioTrackWriter m_voice;
    SilenceWatch m_voiceSilence{AudioTrackWriter::sampleRate * 2};  // 16-bit mono
    VideoSegmentWriter m_webcam;

    mutable std::mutex m_lock;  // guards everything below
    PausableClock m_clock;
    SourceClock m_videoClock;
    SourceClock m_audioClock;
    std::optional<VideoFrameRef> m_lastFrame;
    bool m_isStopped = false;
};

}  // namespace mirovan
