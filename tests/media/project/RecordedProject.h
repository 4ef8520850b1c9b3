#pragma once

#include <filesystem>
#include <string>

#include <QColor>

#include "media/project/ProjectBundle.h"
#include "model/project/edit/ProjectEdits.h"

namespace mirovan::test {

// The phone video's colour in recorded projects (a solid picture, so a sampled pixel
// tells where the video landed).
inline const QColor kRecordedColour(200, 50, 100);

// A bundle `name`.mirovan in `folder` as the recorder leaves it: `seconds` of solid
// 320 x 640 phone video at 30 fps (a moving test pattern when `moving`), optional phone sound (a 440 Hz tone, 48 kHz stereo
// raw PCM), a pointer resting on the screen's middle, a stage of 800 x 600 points and an
// edit that keeps the whole recording on a plain background.
ProjectBundle makeRecordedProject(const std::filesystem::path& folder, const std::string& name, double seconds,
                                  bool withSound, bool moving = false);

// The edit written by makeRecordedProject.
ProjectEdits plainEdits(double seconds);

}  // namespace mirovan::test
