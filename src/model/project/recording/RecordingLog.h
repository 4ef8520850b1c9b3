#pragma once

#include <string>
#include <vector>

#include "model/project/recording/LiveSample.h"
#include "model/project/webcam/WebcamKeyframe.h"

namespace mirovan {

// What happened on the stage during a recording besides the media: one sample per
// tick, flag and keystroke times, and the bubble moves made while recording.
struct RecordingLog {
    std::vector<LiveSample> samples;
    std::vector<double> flags;
    std::vector<WebcamKeyframe> webcamMoves;
    std::vector<double> keystrokes;

    friend bool operator==(const RecordingLog&, const RecordingLog&) = default;
};

template <>
struct JsonCoder<RecordingLog> {
    // Every member is optional (missing or null: empty); an element that fails to decode
    // fails the whole log.
    static RecordingLog decode(JsonNode json);
    // The same from the log's text, read as it stands without parsing it whole first.
    static RecordingLog decodeText(std::string text);
    static Json encode(const RecordingLog& log);
};

// The log as compact JSON text with sorted keys, exactly as writeJson(encodeJson(log))
// gives it, but written straight into one string: the log is rewritten every few
// seconds while recording and holds 108,000 samples after half an hour. Fails with
// JsonWriteError for a number that is not finite.
std::string writeRecordingLogText(const RecordingLog& log);

}  // namespace mirovan
