#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "editor/model/TakeRecorder.h"
#include "media/project/ProjectBundle.h"
#include "media/recording/AudioTrackWriter.h"
#include "media/recording/CaptureRecorders.h"
#include "media/recording/RecordingClocks.h"
#include "media/recording/VideoSegmentWriter.h"

namespace mirovan {

// A camera take recorded from the machine's camera and, when wanted, its microphone into
// the project's "recording" folder, under an id of its own ("take-" and eight hex
// digits): the id's numbered segments and the id's ".pcm" track. Times are seconds since
// the take began; a take has no pause. Made and finished on the main thread.
class CameraTakeRecorder final : public TakeRecorder {
public:
    // `now` reads the host clock that the devices stamp their media with (tests pass
    // virtual time). The bundle's "recording" folder must exist.
    CameraTakeRecorder(const ProjectBundle& bundle, CaptureDevices& devices, std::function<double()> now = hostSeconds);

    const std::string& id() const { return m_id; }
    std::vector<std::string> start(const std::string& cameraID, bool voice) override;
    double startedAt() const override;
    Task<Recording> finish() override;
    VideoFrameRef latestPicture() const override;

private:
    // The take time of a host time, while the take runs; never negative.
    std::optional<double> takeTime(double host) const;

    const std::string m_id;
    const std::function<double()> m_now;
    VideoSegmentWriter m_videoWriter;
    AudioTrackWriter m_voiceWriter;
    mutable std::mutex m_lock;  // guards the three fields below
    double m_began = 0;
    std::optional<double> m_stopped;
    VideoFrameRef m_latest;
    // Last, so they stop delivering before the writers go.
    WebcamRecorder m_webcam;
    VoiceRecorder m_voice;
};

}  // namespace mirovan
