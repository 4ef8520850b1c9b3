/*
 * Converts one live sample to and from a JSON object, with the same member names in both
 * directions. Only the pointer and the fingers may be absent; a sample lacking another member is
 * refused.
 */
#include "model/project/recording/LiveSample.h"

#include "model/project/DocumentDecoding.h"

namespace mirovan {

LiveSample JsonCoder<LiveSample>::decode(JsonNode json) {
    JsonObjectReader reader(json, "a live sample");
    LiveSample sample;
    sample.time = readTime(reader, "time");
    sample.focus = reader.required<Point>("focus");
    sample.zoom = reader.required<double>("zoom");
    sample.showsPhone = reader.required<bool>("showsPhone");
    sample.pointer = reader.optional<Point>("pointer");
    sample.isPressed = reader.required<bool>("isPressed");
    sample.isResting = reader.required<bool>("isResting");
    sample.fingers = reader.optional<std::vector<Point>>("fingers");
    return sample;
}

// writeRecordingLogText writes these members by hand and PlainLogReader matches their names one by
// one, so a member added or renamed here has to change in both.
Json JsonCoder<LiveSample>::encode(const LiveSample& sample) {
    return JsonObjectWriter()
        .set("time", sample.time)
        .set("focus", sample.focus)
        .set("zoom", sample.zoom)
        .set("showsPhone", sample.showsPhone)
        .setOptional("pointer", sample.pointer)
        .set("isPressed", sample.isPressed)
        .set("isResting", sample.isResting)
        .setOptional("fingers", sample.fingers)
        .take();
}

}  // namespace mirovan
