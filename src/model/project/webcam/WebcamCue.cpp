#include "model/project/webcam/WebcamCue.h"

#include "model/project/DocumentDecoding.h"

namespace mirovan {

WebcamCue JsonCoder<WebcamCue>::decode(const Json& json) {
    JsonObjectReader reader(json, "a webcam cue");
    return {reader.required<Uuid>("id"), readTime(reader, "start"), readTime(reader, "end"),
            reader.required<WebcamMode>("mode")};
}

Json JsonCoder<WebcamCue>::encode(const WebcamCue& cue) {
    return JsonObjectWriter().set("id", cue.id).set("start", cue.start).set("end", cue.end).set("mode", cue.mode).take();
}

}  // namespace mirovan
