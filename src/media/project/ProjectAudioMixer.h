#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "media/project/ProjectContent.h"
#include "model/project/edit/ProjectEdits.h"

namespace mirovan {

// The whole soundtrack of an edit as float stereo at a chosen rate (48 kHz for export,
// 24 kHz for the editor): phone sound, voice (recorded and from camera takes), tap
// clicks and music, each by its lane of the edit's audio mix, laid through the cut. Synchronous
// and pure; run it off the main thread. Unreadable sources, and tracks without a usable
// sample rate, are left out silently. A cut beyond the edit limits (EditLimits.h) throws
// EditLimitError before anything is allocated. The mix is made a piece at a time by
// ProjectAudioMixdown, which an export streams from instead of holding it whole.
class ProjectAudioMixer {
public:
    using Stereo = std::pair<std::vector<float>, std::vector<float>>;

    // Both channels hold trunc(output duration x rate) samples in -1...1; none when that
    // is below one sample or no lane contributed.
    static std::optional<Stereo> mix(const ProjectContent& content, const ProjectEdits& edits, double rate);

    // A raw track of the bundle laid through the cut; none when its file cannot be read.
    static std::optional<std::vector<float>> renderRecordedTrack(const AudioTrackInfo& info,
                                                                 const ProjectContent& content,
                                                                 const std::vector<ClipSlice>& slices, int channel,
                                                                 bool averagesChannels, double rate);
    // A take's raw voice as mono floats (channel average / 32767).
    static std::optional<std::vector<float>> readTakeVoice(const AudioTrackInfo& info, const ProjectContent& content);

    // One lane as the mix plays it (enhanced and at its gain); none when it is skipped.
    static std::optional<Stereo> phoneLane(const ProjectContent& content, const ProjectEdits& edits, double rate);
    // The recorded voice alone, without the camera takes' voices.
    static std::optional<std::vector<float>> voiceLane(const ProjectContent& content, const ProjectEdits& edits,
                                                       double rate);
};

}  // namespace mirovan
