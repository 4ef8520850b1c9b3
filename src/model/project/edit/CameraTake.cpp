/*
 * Finds the camera take that covers a moment, and converts takes to and from JSON. Keys that the
 * decoder does not know are collected in the take and handed back when it is encoded, so both
 * directions must agree on the known keys.
 */
#include "model/project/edit/CameraTake.h"

#include "model/project/DocumentDecoding.h"

namespace mirovan {

// Searching from the back lets the later entry win where takes overlap: with 0–5 followed by 3–4,
// time 3.5 gives the second. The end is exclusive, so time 5 gives nothing.
std::optional<CameraTake> CameraTake::takeAt(const std::vector<CameraTake>& takes, double time) {
    for (auto it = takes.rbegin(); it != takes.rend(); ++it)
        if (it->start <= time && time < it->start + it->length)
            return *it;
    return std::nullopt;
}

namespace {

// A new field has to be added here as well as in decode and encode.
constexpr std::array<std::string_view, 8> kCameraTakeKeys{"id",       "start", "offset", "length",
                                                          "duration", "video", "voice",  "moves"};

}  // namespace

CameraTake JsonCoder<CameraTake>::decode(JsonNode json) {
    JsonObjectReader reader(json, "a camera take");
    CameraTake take;
    take.id = readId(reader);
    take.start = readTime(reader, "start");
    // Only `offset`, `voice` and `moves` may be absent.
    take.offset = readTime(reader, "offset", 0);
    take.length = readNonNegative(reader, "length");
    take.duration = readNonNegative(reader, "duration");
    take.video = reader.required<std::vector<VideoSegment>>("video");
    take.voice = reader.optional<AudioTrackInfo>("voice");
    take.moves = reader.optional<std::vector<WebcamKeyframe>>("moves", {});
    take.unknownKeys = collectUnknownKeys(json, kCameraTakeKeys);
    return take;
}

Json JsonCoder<CameraTake>::encode(const CameraTake& take) {
    Json known = JsonObjectWriter()
                     .set("id", take.id)
                     .set("start", take.start)
                     .set("offset", take.offset)
                     .set("length", take.length)
                     .set("duration", take.duration)
                     .set("video", take.video)
                     .setOptional("voice", take.voice)
                     .set("moves", take.moves)
                     .take();
    return withUnknownKeys(std::move(known), take.unknownKeys);
}

}  // namespace mirovan
