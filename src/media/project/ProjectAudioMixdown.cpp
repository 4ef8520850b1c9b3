/*
 * Streams the mix of an edit. The constructor opens the lanes that play, measures those that ask
 * for enhancement and counts what will sound; read then moves m_position forward piece by piece,
 * and mixPiece has every open lane render the same range, applies its gain and adds it to the
 * result. Position and scratch buffers are shared between calls, so reads must come one at a time,
 * and there is no way back to an earlier sample.
 */
#include "media/project/ProjectAudioMixdown.h"

#include <algorithm>
#include <functional>

#include "model/project/edit/EditLimits.h"
#include "model/project/edit/EditTimeline.h"
#include "platform/core/Numeric.h"
#include "platform/core/Task.h"

namespace mirovan {

namespace {

// The gain a lane plays at: its volume capped at 2, as a 32-bit float; nothing when the
// lane is muted or silent.
std::optional<float> audibleGain(const AudioLane& lane) {
    const auto gain = static_cast<float>(std::min(lane.volume, 2.0));
    // Written as a negated test so that a NaN volume, which passes through std::min, also counts
    // as silent.
    if (lane.isMuted || !(gain > 0))
        return std::nullopt;
    return gain;
}
float clampedGain(double volume) { return static_cast<float>(std::clamp(volume, 0.0, 2.0)); }

// Voice and clicks are mono here, so the second channel is left empty.
void applyGain(float gain, std::span<float> samples) { applyGainClipped(gain, samples, {}); }

void addClipped(std::span<float> into, std::span<const float> from) {
    const size_t count = std::min(into.size(), from.size());
    // The sum is held to full scale: 0.75 + 0.5 comes out as 1.
    for (size_t i = 0; i < count; ++i)
        into[i] = std::clamp(into[i] + from[i], -1.0f, 1.0f);
}

}  // namespace

// A mono lane, enhanced when its audio lane asks for it.
struct ProjectAudioMixdown::Enhanced {
    // Fills a piece starting at a given output sample. The measuring gets this same function, so
    // an enhanced lane is rendered before the first read.
    std::function<void(int64_t, std::span<float>)> render;
    std::optional<VoiceEnhancement> enhancement;

    void next(int64_t first, std::span<float> piece) {
        render(first, piece);
        if (enhancement)
            enhancement->apply(piece);
    }
};

ProjectAudioMixdown::ProjectAudioMixdown(const ProjectContent& content, const ProjectEdits& edits, double rate,
                                         std::stop_token stop, int64_t pieceLength)
    : m_stop(std::move(stop)), m_rate(rate), m_pieceLength(std::max<int64_t>(1, pieceLength)) {
    requireWithinEditLimits(edits.slices);
    m_length = saturatingInt64(EditTimeline{edits.slices}.outputDuration() * rate);
    // At a rate of 48000, an edit of 0.00001 s comes to 0.48 and is cut to 0 samples: no lane is
    // opened and hasSound stays false.
    if (m_length < 1)
        return;
    // Passed to the measuring and to the opening of the music, the long steps of construction, so
    // that they can be stopped as well.
    const auto checkpoint = [this] { this->checkpoint(); };
    auto lane = [&](std::function<void(int64_t, std::span<float>)> render, bool enhances) {
        auto made = std::make_unique<Enhanced>();
        made->render = std::move(render);
        if (enhances)
            made->enhancement = VoiceEnhancement::measure(made->render, m_length, m_pieceLength, m_rate, checkpoint);
        return made;
    };
    auto recorded = [&](const RecordedTrackLane& track, bool enhances) {
        // The track is captured by value: the opened lane is a local of this constructor, while
        // the closure is called by later reads.
        return lane([track](int64_t first, std::span<float> piece) { track.render(first, piece); }, enhances);
    };

    const AudioMix& mix = edits.audio;
    m_phoneGain = audibleGain(mix.phone);
    if (m_phoneGain && content.audio) {
        auto left = RecordedTrackLane::open(*content.audio, content, edits.slices, 0, false, rate);
        std::optional<RecordedTrackLane> right;
        if (left && content.audio->channels >= 2)
            right = RecordedTrackLane::open(*content.audio, content, edits.slices, 1, false, rate);
        // A recording with two or more channels needs both of its lanes. If the right one cannot
        // be opened the phone is left out, rather than played from the left alone.
        if (left && (right || content.audio->channels < 2)) {
            m_phoneLeft = recorded(*left, mix.phone.enhances);
            if (right)
                m_phoneRight = recorded(*right, mix.phone.enhances);
            ++m_lanes;
        }
    }

    m_voiceGain = audibleGain(mix.voice);
    if (m_voiceGain) {
        if (content.voice)
            if (auto voice = RecordedTrackLane::open(*content.voice, content, edits.slices, 0, true, rate))
                m_recordedVoice = recorded(*voice, mix.voice.enhances);
        if (auto takes = TakeVoicesLane::open(content, edits, rate, m_length))
            m_takeVoices = lane([takes = *takes](int64_t first, std::span<float> piece) { takes.render(first, piece); },
                                mix.voice.enhances);
        // Recorded voice and take voices count as one lane, because mixPiece joins them before
        // adding them to the mix.
        if (m_recordedVoice || m_takeVoices)
            ++m_lanes;
    }

    if (!mix.clicks.isMuted) {
        m_clicks.emplace(content, edits, rate);
        // A volume at or below zero silences the clicks, but the lane still counts as played.
        m_clickGain = clampedGain(mix.clicks.volume);
        ++m_lanes;
    }

    if (mix.music) {
        std::string problem;
        m_music = MusicLane::open(content, *mix.music, rate, m_length, checkpoint, problem);
        if (m_music) {
            m_musicGain = clampedGain(mix.music->volume);
            if (mix.music->ducks)
                m_ducking.emplace(rate);
            ++m_lanes;
        } else {
            m_musicProblem = problem;
        }
    }
}

ProjectAudioMixdown::~ProjectAudioMixdown() = default;

void ProjectAudioMixdown::checkpoint() const {
    if (m_stop.stop_requested())
        throw CancelledError();
}

int64_t ProjectAudioMixdown::read(int64_t frames, std::vector<float>& left, std::vector<float>& right) {
    if (!hasSound())
        return 0;
    // With 100000 samples in all and 96000 already read, a request for 48000 gives 4000, the next
    // gives 0, and a negative one gives 0.
    const int64_t count = std::clamp<int64_t>(frames, 0, m_length - m_position);
    for (int64_t done = 0; done < count;) {
        checkpoint();
        const int64_t piece = std::min(m_pieceLength, count - done);
        // Both channels are resized and filled from the left one's old end, so the caller must
        // pass vectors of equal length.
        const size_t at = left.size();
        left.resize(at + static_cast<size_t>(piece));
        right.resize(at + static_cast<size_t>(piece));
        mixPiece(m_position, std::span<float>(left).subspan(at), std::span<float>(right).subspan(at));
        m_position += piece;
        done += piece;
    }
    return count;
}

void ProjectAudioMixdown::mixPiece(int64_t first, std::span<float> left, std::span<float> right) {
    const size_t size = left.size();
    m_scratchLeft.resize(size);
    m_scratchRight.resize(size);
    const std::span<float> laneLeft(m_scratchLeft);
    const std::span<float> laneRight(m_scratchRight);
    // The first lane becomes the mix; the others are added onto it, clipped.
    bool mixed = false;
    auto add = [&](std::span<const float> fromLeft, std::span<const float> fromRight) {
        if (mixed) {
            mixIntoBuffer(fromLeft, fromRight, left, right);
            return;
        }
        std::copy(fromLeft.begin(), fromLeft.end(), left.begin());
        std::copy(fromRight.begin(), fromRight.end(), right.begin());
        mixed = true;
    };

    if (m_phoneLeft) {
        m_phoneLeft->next(first, laneLeft);
        if (m_phoneRight)
            m_phoneRight->next(first, laneRight);
        else
            std::copy(laneLeft.begin(), laneLeft.end(), laneRight.begin());
        // Gain comes after next, so the enhancement works on the lane at its recorded level,
        // whatever the volume setting.
        applyGainClipped(*m_phoneGain, laneLeft, laneRight);
        add(laneLeft, laneRight);
    }

    // The voice has a buffer of its own because the clicks overwrite the scratch, and ducking
    // still needs the voice when the music comes last.
    m_voice.resize(size);
    const std::span<float> voice(m_voice);
    const bool hasVoice = m_recordedVoice || m_takeVoices;
    if (m_recordedVoice) {
        m_recordedVoice->next(first, voice);
        applyGain(*m_voiceGain, voice);
    }
    if (m_takeVoices) {
        // Next to a recorded voice the takes go to scratch, since rendering them into the voice
        // buffer would wipe the recording. Alone, they go straight into it.
        const std::span<float> takes = m_recordedVoice ? laneLeft : voice;
        m_takeVoices->next(first, takes);
        applyGain(*m_voiceGain, takes);
        if (m_recordedVoice)
            addClipped(voice, takes);
    }
    if (hasVoice)
        add(voice, voice);

    if (m_clicks) {
        m_clicks->render(first, laneLeft);
        applyGain(m_clickGain, laneLeft);
        add(laneLeft, laneLeft);
    }

    if (m_music) {
        m_music->render(first, laneLeft, laneRight);
        // Ducking gets the voice after its gain, as it sounds in the mix. Without any voice lane
        // the music keeps its level.
        if (hasVoice && m_ducking)
            m_ducking->apply(voice, laneLeft, laneRight);
        applyGainClipped(m_musicGain, laneLeft, laneRight);
        add(laneLeft, laneRight);
    }
}

}  // namespace mirovan
