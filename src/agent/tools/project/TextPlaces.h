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
// box; sorted by start. Pure.
std::vector<TextPlace> followSightings(std::vector<SampledTextSighting> sightings, double step, double duration);

// Reads the recording four times a second (pictures at most 1280 pixels a side) and
// follows every line containing `text`, in any case. The recording is cut into
// `readers` stretches, each decoded and read by its own job on `workers` at once.
Task<std::vector<TextPlace>> findTextPlaces(std::string text, ProjectContent content, TextPlaceReader& reader,
                                            Executor& workers, std::size_t readers);

}  // namespace mirovan
