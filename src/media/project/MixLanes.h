#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "media/project/ProjectContent.h"
#include "model/project/audio/AudioGainEnvelope.h"
#include "model/project/edit/ProjectEdits.h"

namespace mirovan {

class AudioFileReader;
class MappedTrack;

// The sources of a project's mix-down, each laid onto the output timeline one piece at a
// time, so that a long edit never needs a whole lane in memory. Pieces are asked for by
// their first output sample and fill the span given; samples past the output are left as
// they are.

// One channel of a raw track of the bundle laid through the cut.
class RecordedTrackLane {
public:
    // Nothing when the track has no usable sample rate or its file cannot be read.
    static std::optional<RecordedTrackLane> open(const AudioTrackInfo& info, const ProjectContent& content,
                                                 const std::vector<ClipSlice>& slices, int channel,
                                                 bool averagesChannels, double rate);
    void render(int64_t first, std::span<float> piece) const;

private:
    std::shared_ptr<const MappedTrack> m_file;
    TrackChannel m_channel;
    std::vector<ClipSlice> m_slices;
    double m_rate = 0;
};

// The voices of the camera takes, added up (clipped) where takes overlap.
class TakeVoicesLane {
public:
    // Nothing when no take carries a voice.
    static std::optional<TakeVoicesLane> open(const ProjectContent& content, const ProjectEdits& edits, double rate,
                                              int64_t length);
    void render(int64_t first, std::span<float> piece) const;

private:
    struct Voice {
        std::shared_ptr<const MappedTrack> file;
        AudioTrackInfo info;
        int64_t frames = 0;
        double start = 0;
        double length = 0;
        double offset = 0;
    };
    std::vector<Voice> m_voices;
    double m_rate = 0;
    int64_t m_length = 0;
};

// The tap clicks at the recorded presses.
class ClickLane {
public:
    ClickLane(const ProjectContent& content, const ProjectEdits& edits, double rate);
    void render(int64_t first, std::span<float> piece) const;

private:
    std::vector<double> m_times;
    double m_duration = 0;
    double m_rate = 0;
};

// The song, read from its file as the mix goes: only what the output plays is decoded,
// from `skip` seconds in up to the output's end, a pass at a time when it loops.
class MusicLane {
public:
    // Called between reads of the file; throws to stop.
    using Checkpoint = std::function<void()>;

    ~MusicLane();
    MusicLane(MusicLane&&) noexcept;
    MusicLane& operator=(MusicLane&&) noexcept;

    // Nothing when the song cannot be decoded; then `problem` says why for the user.
    static std::optional<MusicLane> open(const ProjectContent& content, const MusicTrack& music, double rate,
                                         int64_t length, const Checkpoint& checkpoint, std::string& problem);
    // Pieces in order from sample 0: the song placed, looped and faded.
    void render(int64_t first, std::span<float> left, std::span<float> right);

private:
    MusicLane() = default;
    bool restart();

    ConfinedPath m_file;
    MusicTrack m_music;
    double m_rate = 0;
    int64_t m_length = 0;
    int64_t m_start = 0;  // output sample where the song begins
    int64_t m_skip = 0;   // song frames dropped from its beginning
    int64_t m_played = 0;  // frames of the song after the skip that sound: one pass
    int64_t m_end = 0;    // output sample after the last the song writes
    std::unique_ptr<AudioFileReader> m_reader;
    int64_t m_passIndex = 0;  // frames of the current pass read so far
    std::vector<std::vector<float>> m_read;
};

}  // namespace mirovan
