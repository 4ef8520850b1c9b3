#pragma once

#include <filesystem>
#include <stop_token>
#include <vector>

#include "model/project/recording/MotionSample.h"

namespace mirovan {

// Where and how much the screen of a video changes, from frames every 0.2 s (at most
// 3000 frames: a longer video spreads them over its duration) compared on a grey grid 48
// cells wide (the top 6 % of rows, the status bar, left out): one sample per frame after
// the first. Frames that cannot be read are skipped. Never fails; a stop request ends it
// early with the samples so far. Blocking: run it off the main thread.
std::vector<MotionSample> sampleMotion(const std::filesystem::path& url, double width, double height,
                                       double duration, std::stop_token stop = {});

// The grid's rows for a picture of width x height.
int motionGridRows(double width, double height);

}  // namespace mirovan
