/*
 * Converts lane, mix and track descriptions to and from JSON, and limits how much of a raw track
 * is read to what its file holds. Lanes and the mix are lenient: an absent key takes a default,
 * and unrecognised keys are kept aside on decode and merged back on encode. A track description is
 * strict instead: its keys are required, its numbers are range-checked, and other keys are not
 * kept.
 */
#include "model/project/audio/AudioMix.h"

#include <algorithm>

#include "model/project/DocumentDecoding.h"

namespace mirovan {

int64_t AudioTrackInfo::readableFrames(uint64_t fileBytes) const {
    // Two bytes per sample, and both divisions round down, so a partly written last frame is left
    // out: 1003 bytes of stereo give 501 samples and 250 frames.
    const uint64_t whole = fileBytes / 2 / static_cast<uint64_t>(usableChannels());
    // Must come before the cast below, where a negative count would turn into a huge unsigned one
    // and the file size alone would decide.
    if (frames <= 0)
        return 0;
    return static_cast<int64_t>(std::min<uint64_t>(static_cast<uint64_t>(frames), whole));
}

namespace {

// Must list the same keys that decode and encode handle; a handled key left out here would also be
// collected as unknown.
constexpr std::array<std::string_view, 3> kLaneKeys{"volume", "isMuted", "enhances"};
constexpr std::array<std::string_view, 4> kMixKeys{"phone", "voice", "clicks", "music"};

}  // namespace

AudioLane JsonCoder<AudioLane>::decode(JsonNode json) {
    JsonObjectReader reader(json, "an audio lane");
    AudioLane lane;
    lane.volume = reader.optional<double>("volume", 1.0);
    lane.isMuted = reader.optional<bool>("isMuted", false);
    lane.enhances = reader.optional<bool>("enhances", false);
    lane.unknownKeys = collectUnknownKeys(json, kLaneKeys);
    return lane;
}

Json JsonCoder<AudioLane>::encode(const AudioLane& lane) {
    return withUnknownKeys(JsonObjectWriter()
                               .set("volume", lane.volume)
                               .set("isMuted", lane.isMuted)
                               .set("enhances", lane.enhances)
                               .take(),
                           lane.unknownKeys);
}

AudioMix JsonCoder<AudioMix>::decode(JsonNode json) {
    JsonObjectReader reader(json, "an audio mix");
    AudioMix mix;
    // The fallback stands in for a lane as a whole, which is how absent clicks stay muted. Inside
    // a lane that is present, the lane decoder's own defaults apply.
    mix.phone = reader.optional<AudioLane>("phone", mix.phone);
    mix.voice = reader.optional<AudioLane>("voice", mix.voice);
    mix.clicks = reader.optional<AudioLane>("clicks", mix.clicks);
    mix.music = reader.optional<MusicTrack>("music");
    mix.unknownKeys = collectUnknownKeys(json, kMixKeys);
    return mix;
}

Json JsonCoder<AudioMix>::encode(const AudioMix& mix) {
    Json known = JsonObjectWriter()
                     .set("phone", mix.phone)
                     .set("voice", mix.voice)
                     .set("clicks", mix.clicks)
                     .setOptional("music", mix.music)
                     .take();
    return withUnknownKeys(std::move(known), mix.unknownKeys);
}

AudioTrackInfo JsonCoder<AudioTrackInfo>::decode(JsonNode json) {
    JsonObjectReader reader(json, "an audio track");
    AudioTrackInfo info;
    info.file = readFileName(reader, "file");
    info.start = readTime(reader, "start");
    info.sampleRate = requireFinite(reader.required<double>("sampleRate"), "sampleRate");
    if (!(info.sampleRate > 0))
        throw JsonDecodeError("expected a sample rate above 0", "sampleRate");
    info.channels = reader.required<int>("channels");
    // 0 is accepted and written back unchanged; usableChannels() turns it into 1 for reading.
    if (info.channels < 0)
        throw JsonDecodeError("expected a channel count of at least 0", "channels");
    info.frames = reader.required<int64_t>("frames");
    if (info.frames < 0)
        throw JsonDecodeError("expected a frame count of at least 0", "frames");
    return info;
}

Json JsonCoder<AudioTrackInfo>::encode(const AudioTrackInfo& info) {
    return JsonObjectWriter()
        .set("file", info.file)
        .set("start", info.start)
        .set("sampleRate", info.sampleRate)
        .set("channels", info.channels)
        .set("frames", info.frames)
        .take();
}

}  // namespace mirovan
