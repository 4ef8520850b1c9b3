/*
 * Gathers the notable moments of an edit as timed cues and writes them into a prompt for a music
 * generator. Presses, zooms, slices and flags are each turned into edited time and appended to one
 * shared list, which soundtrackBrief then sorts and shortens. soundtrackPrompt puts that list
 * between a fixed start line and an end line, so the text also works for an edit without cues.
 */
#include "model/project/audio/MusicCue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "model/project/edit/EditTimeline.h"
#include "platform/core/NumberFormat.h"

namespace mirovan {

namespace {

constexpr double kSwipeDistance = 0.04;
// Edited seconds, used both as the shortest zoom worth a cue and as the gap below which two zooms
// count as joined.
constexpr double kZoomTolerance = 0.05;
constexpr std::size_t kMostCues = 60;

// printf's "%g" (six significant digits, no trailing zeros), whatever the locale.
std::string formatGeneral(double value) {
    // Six digits with sign and exponent, as in -1.23457e-308, fit easily. to_chars writes no
    // terminator, so the string is built from the end pointer.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    if (error != std::errc())
        return {};
    return std::string(buffer, end);
}

// Each unbroken run of pressed samples that have a pointer becomes one cue, placed at the run's
// first sample. The samples must be in time order. If that first moment has no edited time, the
// whole run is dropped, even when later samples of it are still in the edit.
void addPressCues(const EditTimeline& timeline, const std::vector<LiveSample>& samples, std::vector<MusicCue>& cues) {
    bool inRun = false;
    double runTime = 0;
    Point first;
    double farthest = 0;
    auto closeRun = [&] {
        if (inRun)
            if (auto at = timeline.outputTime(runTime))
                cues.push_back({*at, farthest > kSwipeDistance ? "swipe" : "tap"});
        inRun = false;
    };
    for (const auto& sample : samples) {
        if (!(sample.pointer && sample.isPressed)) {
            closeRun();
            continue;
        }
        if (!inRun) {
            inRun = true;
            runTime = sample.time;
            first = *sample.pointer;
            farthest = 0;
        }
        // Measured from the first point and kept at its maximum, so a drag that returns still
        // counts: x going 0.50, 0.56, 0.50 reaches 0.06, above 0.04, and is a swipe.
        farthest = std::max(farthest, std::hypot(sample.pointer->x - first.x, sample.pointer->y - first.y));
    }
    // Closes a press that still lasts at the final sample.
    closeRun();
}

void addZoomCues(const ProjectEdits& edits, const EditTimeline& timeline, std::vector<MusicCue>& cues) {
    std::vector<ZoomBlock> zooms = edits.zooms;
    // Joining compares each zoom with the one before it, so they have to be in order of start; the
    // edit's own list stays as it is.
    std::stable_sort(zooms.begin(), zooms.end(), [](const ZoomBlock& a, const ZoomBlock& b) { return a.start < b.start; });
    std::optional<double> previousEnd;
    for (const auto& zoom : zooms) {
        double s = timeline.clampedOutputTime(zoom.start);
        double e = timeline.clampedOutputTime(zoom.end);
        // A zoom that is mostly cut away gets no cue and leaves previousEnd alone, so its
        // neighbours can still be joined.
        if (e - s <= kZoomTolerance)
            continue;
        // Zooms at 2.0–5.0 and 5.02–8.0 edited seconds are 0.02 apart: the "zoom out" at 5.0 is
        // removed again and "zoom moves to" is put at 5.02, leaving one "zoom out" at 8.0.
        if (previousEnd && std::abs(*previousEnd - s) < kZoomTolerance) {
            double joined = *previousEnd;
            // Exact comparison works because previousEnd is the very value stored in that cue.
            std::erase_if(cues, [&](const MusicCue& cue) { return cue.time == joined && cue.text == "zoom out"; });
            cues.push_back({s, "zoom moves to " + formatFixed(zoom.zoom, 1) + "x"});
        } else {
            cues.push_back({s, "zoom in " + formatFixed(zoom.zoom, 1) + "x"});
        }
        cues.push_back({e, "zoom out"});
        previousEnd = e;
    }
}

void addSliceCues(const ProjectEdits& edits, std::vector<MusicCue>& cues) {
    // Sum of the output lengths so far, which is the edited time where the current slice begins.
    double played = 0;
    for (std::size_t i = 0; i < edits.slices.size(); ++i) {
        const ClipSlice& slice = edits.slices[i];
        // Only a jump in the recording is a cut: slices 0–4 and 4–10 give none, while 0–4 and 6–10
        // do.
        if (i > 0 && edits.slices[i - 1].end != slice.start)
            cues.push_back({played, "hard cut"});
        if (slice.speed != 1)
            cues.push_back({played, formatGeneral(slice.speed) + "x fast-forward for " +
                                        formatFixed(slice.outputLength(), 1) + " s"});
        played += slice.outputLength();
    }
}

}  // namespace

std::vector<MusicCue> soundtrackBrief(const ProjectEdits& edits, const std::vector<LiveSample>& samples,
                                      const RecordingLog& log) {
    EditTimeline timeline{edits.slices};
    std::vector<MusicCue> cues;
    addPressCues(timeline, samples, cues);
    addZoomCues(edits, timeline, cues);
    addSliceCues(edits, cues);
    for (double flag : edits.visibleFlags(log.flags))
        if (auto at = timeline.outputTime(flag))
            cues.push_back({*at, "highlight moment"});
    // The helpers append by kind, not by time, so sorting has to come before the shortening, which
    // then drops the latest cues. Being stable, it leaves cues of equal time in the order press,
    // zoom, slice, flag.
    std::stable_sort(cues.begin(), cues.end(), [](const MusicCue& a, const MusicCue& b) { return a.time < b.time; });
    if (cues.size() > kMostCues)
        cues.resize(kMostCues);
    return cues;
}

std::string MusicCue::soundtrackPrompt(const ProjectEdits& edits, const std::vector<LiveSample>& samples,
                                       const RecordingLog& log, bool hasVoiceover) {
    // Formatted once, so every mention of the length in the prompt agrees to the digit.
    const std::string length = formatFixed(EditTimeline{edits.slices}.outputDuration(), 1);
    std::vector<std::string> lines{
        "Compose an instrumental background track for a " + length + "-second screen recording of a mobile app demo.",
        "",
        "Length: exactly " + length + " seconds, starting at 0.0 s.",
        "Style: modern, clean and confident, like a product launch video. No vocals.",
        hasVoiceover ? "There is a voiceover on top, so keep the mix light and leave room in the mid range."
                     : "There is no voiceover, so the music carries the energy.",
        "Pick a tempo whose beats land close to the key moments below.",
        "",
        "Key moments (seconds from the start):",
        "- 0.00 s - start",
    };
    auto brief = soundtrackBrief(edits, samples, log);
    for (const auto& cue : brief)
        lines.push_back("- " + formatFixed(cue.time, 2) + " s - " + cue.text);
    if (brief.empty())
        lines.emplace_back();
    lines.push_back("- " + length + " s - end, resolve softly");
    lines.emplace_back();
    lines.push_back(
        "Put soft percussive accents on taps and swipes, a short riser before each zoom in, a gentle release on "
        "zoom out, a quick transition on hard cuts, and a busier groove during fast-forward parts. Keep calm "
        "stretches sparse.");
    lines.emplace_back();
    lines.push_back(
        "If you can run code, synthesize the track yourself instead of describing it. On a Mac, use Swift with "
        "AVFoundation and no external dependencies: build the samples in a Float array in one pass, place every "
        "accent at the exact times above, and write a 48 kHz stereo .m4a of exactly " +
        length +
        " seconds with AVAudioFile. Without macOS, use Python with numpy, vectorized operations only (no per-sample "
        "loops), and write a WAV with scipy.io.wavfile. Check the accent times once by reading the file back, then "
        "give me the file to drop into my video editor.");

    std::string prompt;
    // Line breaks go between lines only; the empty entries become blank lines and the text ends
    // without a break.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            prompt += '\n';
        prompt += lines[i];
    }
    return prompt;
}

}  // namespace mirovan
