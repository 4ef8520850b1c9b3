#include "model/project/audio/AudioMix.h"

#include <algorithm>

#include "model/project/DocumentDecoding.h"

namespace mirovan {

int64_t AudioTrackInfo::readableFrames(uint64_t fileBytes) const {
    const uint64_t whole = fileBytes / 2 / static_cast<uint64_t>(usableChannels());
    if (frames <= 0)
        return 0;
    return static_cast<int64_t>(std::min<uint64_t>(static_cast<uint64_t>(frames), whole));
}

AudioLane JsonCoder<AudioLane>::decode(const Json& json) {
    JsonObjectReader reader(json, "an audio lane");
    return {reader.optional<double>("volume", 1.0), reader.optional<bool>("isMuted", false),
            reader.optional<bool>("enhances", false)};
}

Json JsonCoder<AudioLane>::encode(const AudioLane& lane) {
    return JsonObjectWriter().set("volume", lane.volume).set("isMuted", lane.isMuted).set("enhances", lane.enhances).take();
}

AudioMix JsonCoder<AudioMix>::decode(const Json& json) {
    JsonObjectReader reader(json, "an audio mix");
    AudioMix mix;
    mix.phone = reader.optional<AudioLane>("phone", mix.phone);
    mix.voice = reader.optional<AudioLane>("voice", mix.voice);
    mix.clicks = reader.optional<AudioLane>("clicks", mix.clicks);
    mix.music = reader.optional<MusicTrack>("music");
    return mix;
}

Json JsonCoder<AudioMix>::encode(const AudioMix& mix) {
    return JsonObjectWriter()
        .set("phone", mix.phone)
        .set("voice", mix.voice)
        .set("clicks", mix.clicks)
        .setOptional("music", mix.music)
        .take();
}

AudioTrackInfo JsonCoder<AudioTrackInfo>::decode(const Json& json) {
    JsonObjectReader reader(json, "an audio track");
    AudioTrackInfo info;
    info.file = readFileName(reader, "file");
    info.start = readTime(reader, "start");
    info.sampleRate = reader.required<double>("sampleRate");
    info.channels = reader.required<int>("channels");
    info.frames = reader.required<int64_t>("frames");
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
