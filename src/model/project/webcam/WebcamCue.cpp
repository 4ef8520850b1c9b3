/*
 * Converts a webcam cue to and from JSON, carrying keys it doesn't recognise from reading through
 * to writing.
 */
#include "model/project/webcam/WebcamCue.h"

#include "model/project/DocumentDecoding.h"

namespace mirovan {

namespace {

// Must name each key that the coder below reads and writes; one left out would be collected as
// unknown as well.
constexpr std::array<std::string_view, 4> kWebcamCueKeys{"id", "start", "end", "mode"};

}  // namespace

WebcamCue JsonCoder<WebcamCue>::decode(JsonNode json) {
    JsonObjectReader reader(json, "a webcam cue");
    WebcamCue cue;
    cue.id = readId(reader);
    cue.start = readTime(reader, "start");
    cue.end = readTime(reader, "end");
    cue.mode = reader.required<WebcamMode>("mode");
    cue.unknownKeys = collectUnknownKeys(json, kWebcamCueKeys);
    return cue;
}

Json JsonCoder<WebcamCue>::encode(const WebcamCue& cue) {
    return withUnknownKeys(
        JsonObjectWriter().set("id", cue.id).set("start", cue.start).set("end", cue.end).set("mode", cue.mode).take(),
        cue.unknownKeys);
}

}  // namespace mirovan
