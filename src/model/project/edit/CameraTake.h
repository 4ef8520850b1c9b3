#pragma once

#include <optional>
#include <vector>

#include "model/project/audio/AudioMix.h"
#include "model/project/recording/VideoSegment.h"
#include "model/project/webcam/WebcamKeyframe.h"
#include "platform/core/UnknownKeys.h"
#include "platform/core/Uuid.h"

namespace mirovan {

// Webcam video and voice recorded in the editor over the edited video. It covers edited
// times start ≤ t < start + length and plays its media from t − start + offset.
struct CameraTake {
    Uuid id = Uuid::random();
    double start = 0;  // edited seconds
    double offset = 0;
    double length = 0;
    double duration = 0;  // of the recorded media
    std::vector<VideoSegment> video;
    std::optional<AudioTrackInfo> voice;
    std::vector<WebcamKeyframe> moves;  // in the take's media seconds

    // The last take in list order that covers edited time `time`.
    static std::optional<CameraTake> takeAt(const std::vector<CameraTake>& takes, double time);

    // Keys written by a newer version, kept for the next save.
    UnknownKeys unknownKeys{};
    friend bool operator==(const CameraTake&, const CameraTake&) = default;
};

template <>
struct JsonCoder<CameraTake> {
    static CameraTake decode(JsonNode json);
    static Json encode(const CameraTake& take);
};

}  // namespace mirovan
