#pragma once

#include <filesystem>

#include "media/project/ProjectContent.h"
#include "platform/core/Geometry.h"

namespace mirovan::testing {

// A recording of a white disc (radius 30 px) swinging left and right on black over a
// 320 x 640 phone video at 30 fps, made with ffmpeg in segments of `segmentSeconds`,
// key frames every second.
ProjectContent makeDiscRecording(const std::filesystem::path& folder, double seconds, double segmentSeconds);

// The same recording as a bundle that opens in the editor: its segments and its meta,
// with the phone on a 1000 x 600 stage, written.
ProjectBundle makeDiscBundle(const std::filesystem::path& folder, double seconds, double segmentSeconds);

// Where the disc's centre is at a recording time, normalised to the video.
Point discCentre(double time);

}  // namespace mirovan::testing
