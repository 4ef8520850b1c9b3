/*
 * Gives whole mixes and single lanes as vectors in memory. The full mix, the phone lane and the
 * voice lane each run one ProjectAudioMixdown from start to end, the two lanes on a copy of the
 * edits with the other sources taken out. Rendering a recorded track and reading a take's voice go
 * around the mixdown, so no volume, mute or enhancement setting touches them.
 */
#include "media/project/ProjectAudioMixer.h"

#include <algorithm>
#include <cmath>

#include "media/project/MappedTrack.h"
#include "media/project/MixLanes.h"
#include "media/project/ProjectAudioMixdown.h"
#include "model/project/audio/AudioGainEnvelope.h"
#include "model/project/edit/EditLimits.h"

namespace mirovan {

namespace {

// The mix of the edit, whole.
std::optional<ProjectAudioMixer::Stereo> mixWhole(const ProjectContent& content, ProjectEdits edits, double rate) {
    ProjectAudioMixdown mixdown(content, edits, rate);
    if (!mixdown.hasSound())
        return std::nullopt;
    ProjectAudioMixer::Stereo out;
    // Reserving the full length keeps the piecewise growth in read from reallocating.
    out.first.reserve(static_cast<size_t>(mixdown.length()));
    out.second.reserve(static_cast<size_t>(mixdown.length()));
    mixdown.read(mixdown.length(), out.first, out.second);
    return out;
}

}  // namespace

std::optional<ProjectAudioMixer::Stereo> ProjectAudioMixer::mix(const ProjectContent& content,
                                                                const ProjectEdits& edits, double rate) {
    return mixWhole(content, edits, rate);
}

std::optional<std::vector<float>> ProjectAudioMixer::renderRecordedTrack(const AudioTrackInfo& info,
                                                                         const ProjectContent& content,
                                                                         const std::vector<ClipSlice>& slices,
                                                                         int channel, bool averagesChannels,
                                                                         double rate) {
    // Checked before the vector below is sized from the slices.
    requireWithinEditLimits(slices);
    auto lane = RecordedTrackLane::open(info, content, slices, channel, averagesChannels, rate);
    if (!lane)
        return std::nullopt;
    std::vector<float> samples(static_cast<size_t>(envelopeLength(slices, rate)));
    lane->render(0, samples);
    return samples;
}

std::optional<std::vector<float>> ProjectAudioMixer::readTakeVoice(const AudioTrackInfo& info,
                                                                   const ProjectContent& content) {
    // Turns away zero, negative, NaN and infinite rates. The rate is not used further: samples
    // come back at the file's own rate, not resampled.
    if (!(info.sampleRate > 0 && std::isfinite(info.sampleRate)))
        return std::nullopt;
    std::optional<ConfinedPath> path;
    // A path the bundle refuses means no voice, not an error for the caller.
    try {
        path = content.bundle.recordingFile(info.file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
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
        // Channels lie interleaved, so frame 2 of a stereo file is samples 4 and 5. Their average
        // is scaled so that 32767 becomes 1: the pair 32767 and 0 gives 0.5.
        mono[static_cast<size_t>(f)] = static_cast<float>(sum / channels / 32767.0);
    }
    return mono;
}

std::optional<ProjectAudioMixer::Stereo> ProjectAudioMixer::phoneLane(const ProjectContent& content,
                                                                      const ProjectEdits& edits, double rate) {
    ProjectEdits alone = edits;
    // Muted lanes are not opened at all, and the phone keeps its own volume and enhancement. With
    // the phone muted too, no lane counts and the result is empty.
    alone.audio.voice.isMuted = true;
    alone.audio.clicks.isMuted = true;
    alone.audio.music.reset();
    return mixWhole(content, std::move(alone), rate);
}

std::optional<std::vector<float>> ProjectAudioMixer::voiceLane(const ProjectContent& content,
                                                               const ProjectEdits& edits, double rate) {
    ProjectEdits alone = edits;
    alone.audio.phone.isMuted = true;
    alone.audio.clicks.isMuted = true;
    alone.audio.music.reset();
    // Take voices play under the same voice setting as the recorded voice, so muting could not
    // part them; they are removed from the copied takes instead.
    for (CameraTake& take : alone.cameraTakes)
        take.voice.reset();
    auto mixed = mixWhole(content, std::move(alone), rate);
    if (!mixed)
        return std::nullopt;
    // The mixdown lays the voice on both sides alike, so the left channel holds all of it.
    return std::move(mixed->first);
}

}  // namespace mirovan
