#pragma once

#include <string>
#include <vector>

#include "agent/tools/project/TextPlaceReader.h"
#include "media/project/ProjectContent.h"
#include "model/mask/MaskKeys.h"
#include "platform/core/Task.h"

namespace mirovan {

// One followed appearance of a text in a recording, ready to become a moving mask.
struct TextPlace {
    double start = 0;  // recording seconds
    double end = 0;
    Rect rect;                  // the first key's box, unit square
    std::vector<MaskKey> keys;  // empty when the text was seen in one picture only
    friend bool operator==(const TextPlace&, const TextPlace&) = default;
};

// A line containing the text, seen in the picture sampled at `time`.
struct SampledTextSighting {
    double time = 0;
    Rect rect;
};

inline constexpr double kTextSampleStep = 0.25;

// Links sightings of neighbouring pictures into places by predicting each track's next
// box; sorted by start. Each key covers its neighbours' boxes too, and text still moving at
// an end of its track is covered on along its motion while its place lasts. Pure.
std::vector<TextPlace> followSightings(std::vector<SampledTextSighting> sightings, double step, double duration);

// Reads the recording four times a second (pictures at most 1280 pixels a side) and
// follows every line containing `text`, in any case. Where a track moves between two
// pictures, and around its first and last pictures, the pictures between are read too,
// halving the spacing round by round down to a frame at 60 frames a second, so that the
// masks follow fast text and start and stop where it can be read. Each round's pictures
// are cut into `readers` stretches, each decoded and read by its own job on `workers`.
Task<std::vector<TextPlace>> findTextPlaces(std::string text, ProjectContent content, TextPlaceReader& reader,
                                            Executor& workers, std::size_t readers);

}  // namespace mirovan
