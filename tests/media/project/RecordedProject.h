#pragma once

#include <filesystem>
#include <string>

#include <QColor>
#include <QImage>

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

// A 400 x 300 background picture (the recorded stage's shape) of four solid quarters,
// so that each corner of a picture drawn over the stage tells which quarter reached it.
QImage quarteredPicture();
// Saved as a PNG file at `path`, whose path it returns.
std::string saveQuarteredPicture(const std::filesystem::path& path);
// The colour of `picture` this far (0…1) across and down, averaged over a few pixels.
QColor colourAt(const QImage& picture, double x, double y);

// The first picture of a movie, decoded by ffmpeg; null when it cannot be read.
QImage firstMovieFrame(const std::filesystem::path& movie);

}  // namespace mirovan::test
