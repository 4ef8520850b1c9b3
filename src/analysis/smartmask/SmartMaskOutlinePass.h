#pragma once

#include <functional>
#include <optional>
#include <stop_token>

#include "media/project/ProjectContent.h"
#include "model/mask/SmartMaskFrames.h"

namespace mirovan {

// Fits a rounded-rectangle outline to every frame of a followed mask, measured on the
// recording's frames at their recorded size (decoded once, in order), and tidies the
// cells (holes and dents closed). Frames whose strict fit fails or leaves the picture are
// kept as run-length copies, not bitmaps, and fitted again afterwards with the largest
// outline's size; when at least half the frames holding an object fitted strictly, the
// relaxed fits are merged and the sizes evened out around `anchorTime`. Progress runs
// from 0.85 to 1. Throws the frame readers' errors and CancelledError on a stop.
SmartMaskFrames fitFrameOutlines(const SmartMaskFrames& frames, const ProjectContent& content,
                                 std::optional<double> anchorTime, const std::function<void(double)>& progress,
                                 std::stop_token stop = {});

// The corner radius of the mask near `time`, a fraction of the frame's width: the median
// of the radii measured on up to three other frames with a mask, nearest in time first;
// 0 when none can be measured.
double estimateOutlineCornerRadius(const SmartMaskFrames& frames, const ProjectContent& content, double time,
                                   std::stop_token stop = {});

}  // namespace mirovan
