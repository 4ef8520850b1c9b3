#include "media/project/ProjectAudioMixer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "media/project/AudioFileDecoder.h"
#include "media/project/MediaFileIO.h"
#include "model/project/audio/AudioGainEnvelope.h"
#include "model/project/audio/TapClickTrack.h"
#include "model/project/audio/Waveform.h"
#include "model/project/edit/EditLimits.h"
#include "model/project/edit/EditTimeline.h"
#include "model/project/recording/LiveSamples.h"
#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

// A raw 16-bit track mapped read-only.
class MappedTrack {
public:
    explicit MappedTrack(const ConfinedPath& path) {
        try {
            m_fd = openRegularFileForReading(path);
        } catch (const std::exception&) {
            return;
        }
        struct stat info {};
        if (::fstat(m_fd.get(), &info) != 0)
            return;
        m_size = static_cast<size_t>(info.st_size);
        if (m_size == 0) {
            m_ok = true;
            return;
        }
        void* data = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, m_fd.get(), 0);
        if (data == MAP_FAILED)
            return;
        m_data = data;
        m_ok = true;
    }
    ~MappedTrack() {
        if (m_data)
            ::munmap(m_data, m_size);
    }
    MappedTrack(const MappedTrack&) = delete;
    MappedTrack& operator=(const MappedTrack&) = delete;

    bool ok() const { return m_ok; }
    uint64_t size() const { return m_size; }
    std::span<const int16_t> samples() const {
        return {static_cast<const int16_t*>(m_data), m_data ? m_size / 2 : 0};
    }

private:
    UniqueFd m_fd;
    void* m_data = nullptr;
    size_t m_size = 0;
    bool m_ok = false;
};

// The bundle path of a track that can be mixed; nothing for one that cannot.
std::optional<ConfinedPath> trackPath(const AudioTrackInfo& info, const ProjectContent& content) {
    if (!(info.sampleRate > 0 && std::isfinite(info.sampleRate)))
        return std::nullopt;
    try {
        return content.bundle.recordingFile(info.file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The gain a lane plays at: its volume capped at 2, as a 32-bit float; nothing when the
// lane is muted or silent.
std::optional<float> audibleGain(const AudioLane& lane) {
    const auto gain = static_cast<float>(std::min(lane.volume, 2.0));
    if (lane.isMuted || !(gain > 0))
        return std::nullopt;
    return gain;
}
float clampedGain(double volume) { return static_cast<float>(std::clamp(volume, 0.0, 2.0)); }

void enhance(std::vector<float>& channel, double rate) {
    if (channel.empty())
        return;
    channel = blockLevels(noiseGate(highPassFilter(channel, rate), rate));
}

void applyGain(float gain, std::vector<float>& samples) {
    std::vector<float> none;
    applyGainClipped(gain, samples, none);
}

void addClipped(std::vector<float>& into, const std::vector<float>& from) {
    const size_t count = std::min(into.size(), from.size());
    for (size_t i = 0; i < count; ++i)
        into[i] = std::clamp(into[i] + from[i], -1.0f, 1.0f);
}

}  // namespace

std::optional<std::vector<float>> ProjectAudioMixer::renderRecordedTrack(const AudioTrackInfo& info,
                                                                         const ProjectContent& content,
                                                                         const std::vector<ClipSlice>& slices,
                                                                         int channel, bool averagesChannels,
                                                                         double rate) {
    auto path = trackPath(info, content);
    if (!path)
        return std::nullopt;
    MappedTrack track(*path);
    if (!track.ok())
        return std::nullopt;
    TrackChannel source;
    source.samples = track.samples();
    source.channels = info.usableChannels();
    source.frames = info.readableFrames(track.size());
    source.channel = std::min(channel, source.channels - 1);
    source.averagesChannels = averagesChannels;
    source.start = info.start;
    source.sampleRate = info.sampleRate;
    return audioGainEnvelope(slices, source, rate);
}

std::optional<std::vector<float>> ProjectAudioMixer::readTakeVoice(const AudioTrackInfo& info,
                                                                   const ProjectContent& content) {
    auto path = trackPath(info, content);
    if (!path)
        return std::nullopt;
    MappedTrack track(*path);
    if (!track.ok())
        return std::nullopt;
    const int channels = info.usableChannels();
    const int64_t frames = info.readableFrames(track.size());
    auto samples = track.samples();
    std::vector<float> mono(static_cast<size_t>(std::max<int64_t>(frames, 0)));
    for (int64_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += samples[static_cast<size_t>(f * channels + c)];
        mono[static_cast<size_t>(f)] = static_cast<float>(sum / channels / 32767.0);
    }
    return mono;
}

std::optional<ProjectAudioMixer::Stereo> ProjectAudioMixer::phoneLane(const ProjectContent& content,
                                                                      const ProjectEdits& edits, double rate) {
    const AudioLane& lane = edits.audio.phone;
    const auto gain = audibleGain(lane);
    if (!gain || !content.audio)
        return std::nullopt;
    auto left = renderRecordedTrack(*content.audio, content, edits.slices, 0, false, rate);
    if (!left)
        return std::nullopt;
    std::vector<float> right;
    if (content.audio->channels < 2) {
        right = *left;
    } else {
        auto second = renderRecordedTrack(*content.audio, content, edits.slices, 1, false, rate);
        if (!second)
            return std::nullopt;
        right = std::move(*second);
    }
    if (lane.enhances) {
        enhance(*left, rate);
        enhance(right, rate);
    }
    applyGainClipped(*gain, *left, right);
    return Stereo{std::move(*left), std::move(right)};
}

std::optional<std::vector<float>> ProjectAudioMixer::voiceLane(const ProjectContent& content,
                                                               const ProjectEdits& edits, double rate) {
    const AudioLane& lane = edits.audio.voice;
    const auto gain = audibleGain(lane);
    if (!gain || !content.voice)
        return std::nullopt;
    auto samples = renderRecordedTrack(*content.voice, content, edits.slices, 0, true, rate);
    if (!samples)
        return std::nullopt;
    if (lane.enhances)
        enhance(*samples, rate);
    applyGain(*gain, *samples);
    return samples;
}

std::optional<std::vector<float>> ProjectAudioMixer::takeVoices(const ProjectContent& content,
                                                                const ProjectEdits& edits, double rate,
                                                                size_t length) {
    const AudioLane& lane = edits.audio.voice;
    const auto gain = audibleGain(lane);
    std::vector<const CameraTake*> voiced;
    for (const CameraTake& take : edits.cameraTakes)
        if (take.voice)
            voiced.push_back(&take);
    if (!gain || voiced.empty())
        return std::nullopt;
    std::vector<float> out(length, 0.0f);
    const auto n = static_cast<int64_t>(length);
    for (const CameraTake* take : voiced) {
        const AudioTrackInfo& voice = *take->voice;
        auto samples = readTakeVoice(voice, content);
        if (!samples || samples->empty() || !(voice.sampleRate > 0))
            continue;
        const int64_t first = std::max<int64_t>(0, saturatingInt64(rate * take->start));
        const int64_t last = std::min(n, saturatingInt64((take->start + take->length) * rate));
        for (int64_t j = first; j < last; ++j) {
            const int64_t source = saturatingInt64(
                (static_cast<double>(j) / rate - take->start + take->offset - voice.start) * voice.sampleRate);
            if (source < 0 || source >= static_cast<int64_t>(samples->size()))
                continue;
            float& sample = out[static_cast<size_t>(j)];
            sample = std::clamp(sample + (*samples)[static_cast<size_t>(source)], -1.0f, 1.0f);
        }
    }
    if (lane.enhances)
        enhance(out, rate);
    applyGain(*gain, out);
    return out;
}

std::optional<ProjectAudioMixer::Stereo> ProjectAudioMixer::musicLane(const ProjectContent& content,
                                                                      const MusicTrack& music, double rate,
                                                                      size_t length) {
    auto file = content.bundle.musicURL(music.file);
    if (!file)
        return std::nullopt;
    auto decoded = AudioFileDecoder::decodeStereo(*file, rate);
    if (!decoded)
        return std::nullopt;
    const auto n = static_cast<int64_t>(length);
    const int64_t start = std::min(n, std::max<int64_t>(0, saturatingInt64(rate * music.offset)));
    const auto skip = static_cast<size_t>(std::max<int64_t>(0, saturatingInt64(music.skip * rate)));
    const int64_t seam = saturatingInt64(0.015 * rate);
    Stereo out{std::vector<float>(length, 0.0f), std::vector<float>(length, 0.0f)};
    int64_t end = start;
    for (int side = 0; side < 2; ++side) {
        const std::vector<float>& source = side == 0 ? decoded->first : decoded->second;
        std::vector<float>& target = side == 0 ? out.first : out.second;
        const auto remaining = static_cast<int64_t>(source.size() > skip ? source.size() - skip : 0);
        if (remaining == 0)
            continue;
        const float* music0 = source.data() + skip;
        if (!music.loops) {
            end = std::min(n, start + remaining);
            std::copy(music0, music0 + (end - start), target.begin() + start);
            continue;
        }
        end = n;
        for (int64_t position = start, pass = 0; position < n; ++pass) {
            for (int64_t index = 0; index < remaining && position < n; ++index, ++position) {
                float factor = 1.0f;
                if (seam > 0) {
                    if (pass > 0 && index < seam)
                        factor *= static_cast<float>(index) / static_cast<float>(seam);
                    if (index >= remaining - seam && n - position > seam)
                        factor *= static_cast<float>(remaining - index) / static_cast<float>(seam);
                }
                target[static_cast<size_t>(position)] = music0[index] * factor;
            }
        }
    }
    MusicTrack::applyFades(out.first, static_cast<size_t>(start), static_cast<size_t>(end), music.fadesIn,
                           music.fadesOut, rate);
    MusicTrack::applyFades(out.second, static_cast<size_t>(start), static_cast<size_t>(end), music.fadesIn,
                           music.fadesOut, rate);
    return out;
}

std::optional<ProjectAudioMixer::Stereo> ProjectAudioMixer::mix(const ProjectContent& content,
                                                                const ProjectEdits& edits, double rate) {
    requireWithinEditLimits(edits.slices);
    const double duration = EditTimeline{edits.slices}.outputDuration();
    const int64_t n = saturatingInt64(duration * rate);
    if (n < 1)
        return std::nullopt;
    const auto length = static_cast<size_t>(n);

    std::optional<Stereo> mixed;
    auto add = [&](const std::vector<float>& left, const std::vector<float>& right) {
        if (!mixed)
            mixed = Stereo{left, right};
        else
            mixIntoBuffer(left, right, mixed->first, mixed->second);
    };

    if (auto phone = phoneLane(content, edits, rate))
        add(phone->first, phone->second);

    auto recordedVoice = voiceLane(content, edits, rate);
    auto takes = takeVoices(content, edits, rate, length);
    std::optional<std::vector<float>> voice;
    if (recordedVoice && takes) {
        voice = std::move(recordedVoice);
        if (!voice->empty() && !takes->empty())
            addClipped(*voice, *takes);
    } else if (recordedVoice) {
        voice = std::move(recordedVoice);
    } else if (takes) {
        voice = std::move(takes);
    }
    if (voice)
        add(*voice, *voice);

    if (!edits.audio.clicks.isMuted) {
        const auto taps = LiveSamples::tapEvents(content.log.samples);
        const EditTimeline timeline{edits.slices};
        auto clicks = tapClickTrack(tapClickTimes(taps, timeline), timeline.outputDuration(), rate);
        // A volume at or below zero silences the clicks, but the lane still counts as played.
        applyGain(clampedGain(edits.audio.clicks.volume), clicks);
        add(clicks, clicks);
    }

    if (edits.audio.music) {
        const MusicTrack& track = *edits.audio.music;
        if (auto music = musicLane(content, track, rate, length)) {
            if (voice && !voice->empty() && track.ducks) {
                MusicTrack::duck(music->first, *voice, rate);
                MusicTrack::duck(music->second, *voice, rate);
            }
            applyGainClipped(clampedGain(track.volume), music->first, music->second);
            add(music->first, music->second);
        }
    }
    return mixed;
}

}  // namespace mirovan
