/*
 * Records a camera take by passing what the devices deliver to two writers, one for video and one
 * for voice. start notes the beginning and hooks up the callbacks, which turn each host time into
 * take time before appending. finish marks the end, stops the devices and then waits for the
 * writers. The lock covers the state shared between the callbacks and the other methods.
 */
#include "editor/model/CameraTakeRecorder.h"

#include <algorithm>
#include <cctype>

#include "media/project/MediaError.h"
#include "platform/core/Uuid.h"

namespace mirovan {
namespace {

std::string newTakeID() {
    // A UUID's text has eight hex digits before its first hyphen, so this cut holds digits only.
    std::string digits = Uuid::random().text().substr(0, 8);
    std::transform(digits.begin(), digits.end(), digits.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "take-" + digits;
}

}  // namespace

// m_id is declared ahead of the writers, so it is ready when they take their names from it.
CameraTakeRecorder::CameraTakeRecorder(const ProjectBundle& bundle, CaptureDevices& devices,
                                       std::function<double()> now)
    : m_id(newTakeID()),
      m_now(std::move(now)),
      m_videoWriter(ConfinedPath(bundle.url(), "recording"), m_id, VideoSegmentQuality::webcam()),
      m_voiceWriter(ConfinedPath(bundle.url(), "recording"), m_id + ".pcm", 1),
      m_webcam(devices),
      m_voice(devices) {}

std::optional<double> CameraTakeRecorder::takeTime(double host) const {
    std::lock_guard lock(m_lock);
    if (m_stopped)
        return std::nullopt;
    // Media stamped just before the start counts as 0: host time 9.98 in a take begun at 10.0
    // gives 0, not -0.02.
    return std::max(0.0, host - m_began);
}

std::vector<std::string> CameraTakeRecorder::start(const std::string& cameraID, bool voice) {
    {
        // Set before the devices start, or the first frames would be timed from 0.
        std::lock_guard lock(m_lock);
        m_began = m_now();
    }
    m_webcam.onFrame = [this](VideoFrameRef frame, double host) {
        {
            // Released before takeTime, which takes the same non-recursive mutex and would
            // otherwise deadlock.
            std::lock_guard lock(m_lock);
            m_latest = frame;
        }
        if (const auto time = takeTime(host))
            m_videoWriter.append(std::move(frame), *time);
    };
    m_webcam.start(cameraID);
    if (!voice)
        return {};
    m_voice.onData = [this](std::vector<uint8_t> pcm, double host) {
        if (const auto time = takeTime(host))
            m_voiceWriter.append(std::move(pcm), *time);
    };
    try {
        m_voice.start();
    } catch (...) {
        // The take goes on with the camera alone.
        return {describeError(std::current_exception())};
    }
    return {};
}

VideoFrameRef CameraTakeRecorder::latestPicture() const {
    std::lock_guard lock(m_lock);
    return m_latest;
}

double CameraTakeRecorder::startedAt() const {
    std::lock_guard lock(m_lock);
    return m_began;
}

Task<TakeRecorder::Recording> CameraTakeRecorder::finish() {
    double duration = 0;
    {
        std::lock_guard lock(m_lock);
        const double end = m_now();
        // Marked before the devices stop, so media arriving meanwhile gets no take time and is
        // dropped.
        m_stopped = end;
        duration = std::max(0.0, end - m_began);
    }
    m_webcam.stop();
    m_voice.stop();
    auto videoDone = m_videoWriter.finish(duration);
    Recording recording;
    recording.video = co_await videoDone.wait();
    auto voiceDone = m_voiceWriter.finish();
    recording.voice = co_await voiceDone.wait();
    recording.duration = duration;
    co_return recording;
}

}  // namespace mirovan
