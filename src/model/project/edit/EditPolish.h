#pragma once

#include <optional>
#include <vector>

#include "model/project/recording/LiveSample.h"
#include "model/project/recording/LiveSamples.h"
#include "model/project/edit/ProjectEdits.h"

namespace mirovan {

// The one-step tidy-up of an edit: the cut is trimmed to where something happens (0.6 s
// before the first activity, 1.2 s after the last), pauses inside may play at speed 4,
// only hand-set zooms stay, and the aspect may change. Everything else is carried over.
ProjectEdits polished(const ProjectEdits& edits, const std::vector<LiveSample>& samples,
                      const std::vector<double>& keystrokes, std::optional<CanvasAspect> aspect, bool speedsUpPauses,
                      double duration);

// Each slice limited to lower … upper; slices left with nothing are dropped.
std::vector<ClipSlice> clippedToSpan(const std::vector<ClipSlice>& slices, double lower, double upper);

// The parts of start … end that no zoom block covers, keeping those of at least 1 s.
std::vector<LiveSamples::TimeRange> uncoveredPieces(const std::vector<ZoomBlock>& zooms, double start, double end);

}  // namespace mirovan
