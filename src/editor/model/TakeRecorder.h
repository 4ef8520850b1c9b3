#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/project/audio/AudioMix.h"
#include "model/project/recording/VideoSegment.h"
#include "platform/core/Task.h"
#include "video/VideoFrame.h"

namespace mirovan {

// Records one camera take (camera and voice) into a project's bundle.
class TakeRecorder {
public:
    struct Recording {
        std::vector<VideoSegment> video;
        std::optional<AudioTrackInfo> voice;
        double duration = 0;  // seconds recorded
    };

    virtual ~TakeRecorder() = default;
    // Starts the camera and, when asked, the voice. Throws when the camera does not
    // start (its message is shown); a voice that does not start is returned as a problem.
    virtual std::vector<std::string> start(const std::string& cameraID, bool voice) = 0;
    // Steady-clock seconds (the main executor's clock) at which recording began.
    virtual double startedAt() const = 0;
    virtual Task<Recording> finish() = 0;
    // The camera's newest picture while the take records, for the live bubble; null
    // before the first one. Safe from any thread.
    virtual VideoFrameRef latestPicture() const { return nullptr; }
};

}  // namespace mirovan
