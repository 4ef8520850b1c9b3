/*
 * Renders the parts of a project's sound mix piece by piece: recorded tracks, take voices, tap
 * clicks and music. The open functions and the ClickLane constructor do the work needed once, such
 * as mapping files, finding click times and measuring the song, and render then computes just the
 * span it is asked for. The first three lanes render as const from stored data, so their pieces
 * can come in any order. MusicLane keeps a reader and a position within the song that move forward
 * with each call, so its pieces must follow one another.
 */
#include "media/project/MixLanes.h"

#include <algorithm>
#include <cmath>

#include "media/project/AudioFileDecoder.h"
#include "media/project/MappedTrack.h"
#include "model/project/audio/TapClickTrack.h"
#include "model/project/edit/EditTimeline.h"
#include "model/project/recording/LiveSamples.h"
#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

// Frames of the song read at a time.
constexpr int64_t kSongReadFrames = 16384;

// The mapped file of a track that can be mixed; nothing for one that cannot.
std::shared_ptr<const MappedTrack> mapTrack(const AudioTrackInfo& info, const ProjectContent& content) {
    // NaN fails the comparison and infinity fails isfinite. The rate later multiplies times into
    // frame numbers, which neither could give.
    if (!(info.sampleRate > 0 && std::isfinite(info.sampleRate)))
        return nullptr;
    std::optional<ConfinedPath> path;
    try {
        // An exception from the path lookup becomes a missing track, so one bad entry does not
        // stop the mix.
        path = content.bundle.recordingFile(info.file);
    } catch (const std::exception&) {
        return nullptr;
    }
    auto track = std::make_shared<const MappedTrack>(*path);
    return track->ok() ? track : nullptr;
}

// Copies as many samples as both sides have. When `samples` is shorter, the tail of `piece` keeps
// what it held.
void copyInto(const std::vector<float>& samples, std::span<float> piece) {
    std::copy_n(samples.begin(), std::min(samples.size(), piece.size()), piece.begin());
}

}  // namespace

std::optional<RecordedTrackLane> RecordedTrackLane::open(const AudioTrackInfo& info, const ProjectContent& content,
                                                         const std::vector<ClipSlice>& slices, int channel,
                                                         bool averagesChannels, double rate) {
    auto file = mapTrack(info, content);
    if (!file)
        return std::nullopt;
    RecordedTrackLane lane;
    // `file` is empty after this move, so the lines below go through m_file.
    lane.m_file = std::move(file);
    lane.m_channel.samples = lane.m_file->samples();
    lane.m_channel.channels = info.usableChannels();
    lane.m_channel.frames = info.readableFrames(lane.m_file->size());
    // Asking for channel 1 of a mono track gives min(1, 0) = 0, its only channel.
    lane.m_channel.channel = std::min(channel, lane.m_channel.channels - 1);
    lane.m_channel.averagesChannels = averagesChannels;
    lane.m_channel.start = info.start;
    lane.m_channel.sampleRate = info.sampleRate;
    lane.m_slices = slices;
    lane.m_rate = rate;
    return lane;
}

void RecordedTrackLane::render(int64_t first, std::span<float> piece) const {
    copyInto(audioGainEnvelope(m_slices, m_channel, m_rate, first, first + static_cast<int64_t>(piece.size())), piece);
}

std::optional<TakeVoicesLane> TakeVoicesLane::open(const ProjectContent& content, const ProjectEdits& edits,
                                                   double rate, int64_t length) {
    TakeVoicesLane lane;
    lane.m_rate = rate;
    lane.m_length = length;
    // Tells a project without voices from one whose voices cannot be read: the first gets no lane,
    // the second a lane that renders silence.
    bool voiced = false;
    for (const CameraTake& take : edits.cameraTakes) {
        if (!take.voice)
            continue;
        voiced = true;
        // A take whose voice cannot be read adds nothing.
        auto file = mapTrack(*take.voice, content);
        if (!file)
            continue;
        const int64_t frames = take.voice->readableFrames(file->size());
        if (frames <= 0)
            continue;
        lane.m_voices.push_back({std::move(file), *take.voice, frames, take.start, take.length, take.offset});
    }
    if (!voiced)
        return std::nullopt;
    return lane;
}

void TakeVoicesLane::render(int64_t first, std::span<float> piece) const {
    // Voices are added to what the piece holds, so it must start from zero.
    std::fill(piece.begin(), piece.end(), 0.0f);
    const int64_t end = std::min(m_length, first + static_cast<int64_t>(piece.size()));
    for (const Voice& voice : m_voices) {
        const int channels = voice.info.usableChannels();
        const auto samples = voice.file->samples();
        const int64_t from = std::max({first, int64_t(0), saturatingInt64(m_rate * voice.start)});
        const int64_t to = std::min(end, saturatingInt64((voice.start + voice.length) * m_rate));
        for (int64_t j = from; j < to; ++j) {
            // Output sample to output time, to time within the take, to time within the voice
            // file, to its frame. At a rate of 48000 with start 2, offset 0.5, info.start 0.25 and
            // a 48000 Hz voice, j = 144000 is 3 s, then 1.25 s into the file, frame 60000. One
            // frame is picked, without interpolation.
            const int64_t source = saturatingInt64(
                (static_cast<double>(j) / m_rate - voice.start + voice.offset - voice.info.start) *
                voice.info.sampleRate);
            // The voice may begin later or end earlier than its take; there the sample keeps what
            // other takes put in it.
            if (source < 0 || source >= voice.frames)
                continue;
            double sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += samples[static_cast<size_t>(source * channels + c)];
            float& sample = piece[static_cast<size_t>(j - first)];
            // The channels are averaged and 32767 becomes 1.0. Clipping follows each addition, so
            // the order of takes counts: 0.8 + 0.6 stops at 1.0, and a third voice of -0.5 then
            // gives 0.5, not 0.9.
            sample = std::clamp(sample + static_cast<float>(sum / channels / 32767.0), -1.0f, 1.0f);
        }
    }
}

ClickLane::ClickLane(const ProjectContent& content, const ProjectEdits& edits, double rate) : m_rate(rate) {
    const EditTimeline timeline{edits.slices};
    // The presses are carried through the cut once here; render only makes the clicks of its
    // piece.
    m_times = tapClickTimes(LiveSamples::tapEvents(content.log.samples), timeline);
    m_duration = timeline.outputDuration();
}

void ClickLane::render(int64_t first, std::span<float> piece) const {
    copyInto(tapClickTrack(m_times, m_duration, m_rate, first, first + static_cast<int64_t>(piece.size())), piece);
}

// These are defined here because the header only declares AudioFileReader, and a unique_ptr needs
// the whole type to delete it.
MusicLane::~MusicLane() = default;
MusicLane::MusicLane(MusicLane&&) noexcept = default;
MusicLane& MusicLane::operator=(MusicLane&&) noexcept = default;

// Decodes the song once just to count its frames, then opens it again for render. The count has to
// come first, as the seams of a loop and the end of the song depend on it. A `checkpoint` that
// throws ends the count, and its exception reaches the caller unless it is bad_alloc.
std::optional<MusicLane> MusicLane::open(const ProjectContent& content, const MusicTrack& music, double rate,
                                         int64_t length, const Checkpoint& checkpoint, std::string& problem) {
    const std::string cannot = "The music \"" + music.title + "\" couldn't be used";
    auto file = content.bundle.musicURL(music.file);
    std::error_code error;
    // With the error_code overload a failed lookup does not throw and counts as a missing file.
    if (!file || !std::filesystem::exists(file->full(), error)) {
        problem = cannot + ": its file is missing from the project.";
        return std::nullopt;
    }
    MusicLane lane;
    lane.m_file = *file;
    lane.m_music = music;
    lane.m_rate = rate;
    lane.m_length = length;
    // Kept within 0 and `length`. An offset past the output gives m_start = length, which leaves
    // no room, counts no frames and renders silence.
    lane.m_start = std::min(length, std::max<int64_t>(0, saturatingInt64(rate * music.offset)));
    lane.m_skip = std::max<int64_t>(0, saturatingInt64(music.skip * rate));
    try {
        if (!lane.restart()) {
            problem = cannot + ": it isn't a sound file Mirovan can read.";
            return std::nullopt;
        }
        // One pass is at most what the output has room for: a longer song is never heard
        // past it, and a shorter one is counted whole for its loops' seams.
        const int64_t room = length - lane.m_start;
        std::vector<std::vector<float>> counted(static_cast<size_t>(lane.m_reader->channels()));
        while (lane.m_played < room) {
            checkpoint();
            for (auto& channel : counted)
                channel.clear();
            const int64_t got = lane.m_reader->read(std::min(kSongReadFrames, room - lane.m_played), counted);
            if (got == 0)
                break;
            lane.m_played += got;
        }
        // Counting has moved the reader on, so the first render needs a fresh one at the start of
        // the pass.
        if (!lane.restart()) {
            problem = cannot + ": it isn't a sound file Mirovan can read.";
            return std::nullopt;
        }
    } catch (const std::bad_alloc&) {
        problem = cannot + ": there isn't enough memory to decode it.";
        return std::nullopt;
    }
    // With m_start 48000, 96000 frames played and a length of 480000, a looping song ends at
    // 480000 and a single pass at 144000. A song without frames must end where it starts: a pass
    // of zero frames would never advance the loop in render.
    lane.m_end = lane.m_played == 0 ? lane.m_start
                 : music.loops      ? length
                                    : std::min(length, lane.m_start + lane.m_played);
    return lane;
}

// Opens the song anew at the mix rate, so that one song frame counts as one output sample, and
// drops the skipped beginning. Both open and each new pass of a loop use it.
bool MusicLane::restart() {
    m_reader = AudioFileReader::open(m_file, true, saturatingInt(std::round(m_rate)));
    if (!m_reader)
        return false;
    m_read.assign(static_cast<size_t>(m_reader->channels()), {});
    m_reader->skip(m_skip);
    m_passIndex = 0;
    return true;
}

void MusicLane::render(int64_t first, std::span<float> left, std::span<float> right) {
    std::fill(left.begin(), left.end(), 0.0f);
    std::fill(right.begin(), right.end(), 0.0f);
    const auto size = static_cast<int64_t>(std::min(left.size(), right.size()));
    // 15 ms, or 720 samples at 48000, over which a loop fades out and in again around its seam.
    const int64_t seam = saturatingInt64(0.015 * m_rate);
    int64_t position = std::max(first, m_start);
    const int64_t stop = std::min(first + size, m_end);
    while (position < stop) {
        if (m_passIndex == m_played && !restart())
            return;
        const bool laterPass = position - m_start >= m_played;
        // A run stops at the end of the pass, so `laterPass` holds for all of it and the reader is
        // reopened only between runs.
        const int64_t run = std::min(stop - position, m_played - m_passIndex);
        for (auto& channel : m_read)
            channel.clear();
        m_reader->read(run, m_read);
        // A read error midway leaves the rest of the pass silent.
        for (auto& channel : m_read)
            channel.resize(static_cast<size_t>(run), 0.0f);
        for (int side = 0; side < 2; ++side) {
            // A mono song feeds both sides, since the index stops at its last channel.
            const std::vector<float>& song = m_read[std::min<size_t>(static_cast<size_t>(side), m_read.size() - 1)];
            float* target = (side == 0 ? left : right).data() + (position - first);
            if (!m_music.loops) {
                std::copy(song.begin(), song.end(), target);
                continue;
            }
            for (int64_t k = 0; k < run; ++k) {
                const int64_t index = m_passIndex + k;
                float factor = 1.0f;
                if (seam > 0) {
                    // The first pass is left out, so the song's own beginning is not faded here.
                    // In later passes frame 0 gets 0 and frame 360 of a 720-frame seam gets 0.5.
                    if (laterPass && index < seam)
                        factor *= static_cast<float>(index) / static_cast<float>(seam);
                    // The last 720 frames of a pass fall from 1 to 1/720, except where 720 or
                    // fewer output samples remain.
                    if (index >= m_played - seam && m_length - (position + k) > seam)
                        factor *= static_cast<float>(m_played - index) / static_cast<float>(seam);
                }
                target[k] = song[static_cast<size_t>(k)] * factor;
            }
        }
        position += run;
        m_passIndex += run;
    }
    // Positions are given in output samples, as a fade can run across several pieces.
    for (std::span<float> side : {left, right})
        MusicTrack::applyFades(side.first(static_cast<size_t>(size)), static_cast<size_t>(first),
                               static_cast<size_t>(m_start), static_cast<size_t>(m_end), m_music.fadesIn,
                               m_music.fadesOut, m_rate);
}

}  // namespace mirovan
