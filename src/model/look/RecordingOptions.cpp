#include "model/look/RecordingOptions.h"

#include <string>

namespace mirovan {

RecordingFrameRate JsonCoder<RecordingFrameRate>::decode(JsonNode json) {
    // Strictly a number: the text "120" is not a frame rate.
    const int64_t raw = decodeJson<int64_t>(json);
    switch (raw) {
    case 30:
        return RecordingFrameRate::thirty;
    case 60:
        return RecordingFrameRate::sixty;
    case 120:
        return RecordingFrameRate::oneTwenty;
    default:
        throw JsonDecodeError("unknown RecordingFrameRate " + std::to_string(raw));
    }
}

}  // namespace mirovan
