#pragma once

#include <array>
#include <filesystem>

#include <QColor>

#include "media/project/ProjectBundle.h"

namespace mirovan::test {

// An eight-second recording with something on every lane of the timeline, for tests
// that look at the timeline's pixels. Times are recording seconds unless named output.
namespace TimelineFixture {

inline constexpr double kDuration = 8;
// Second k of the video is a solid picture of colour k, so a filmstrip tile tells which
// second it shows.
inline const std::array<QColor, 8> kSecondColours{
    QColor(230, 30, 30), QColor(30, 200, 40),  QColor(40, 60, 230),  QColor(20, 20, 20),
    QColor(240, 240, 240), QColor(30, 210, 220), QColor(220, 40, 210), QColor(130, 90, 20)};

// The slices: 0–3 s at speed 1, a cut, 3.5–6 s at speed 2, 6–8 s at speed 1; so the
// edit lasts 3 + 1.25 + 2 = 6.25 s.
inline constexpr double kOutputDuration = 6.25;
// The phone sound: a tone at half the loudest level for 0–2 s, silence for 2–4 s, the
// loudest level for 4–8 s.
inline constexpr double kQuietToneEnd = 2;
inline constexpr double kLoudToneStart = 4;
// Presses at these times: the one at 3.4 s falls in the cut. 0.3 → 3.4 s is the only
// stretch of 2 s or more without activity.
inline constexpr std::array<double, 4> kTaps{0.3, 3.4, 5.0, 6.8};
inline constexpr double kFlag = 6.5;
// Captions "Hello" 0.4–2 s and "World" 4–5 s, a zoom 2.2–2.8 s, a blur mask 6.5–7.5 s.
inline constexpr double kHelloStart = 0.4, kHelloEnd = 2;
inline constexpr double kWorldStart = 4, kWorldEnd = 5;
inline constexpr double kZoomStart = 2.2, kZoomEnd = 2.8;
inline constexpr double kMaskStart = 6.5, kMaskEnd = 7.5;
// A 1.5 s song that loops from output 0.5 s at volume 0.5.
inline constexpr double kSongLength = 1.5;
inline constexpr double kSongOffset = 0.5;
inline constexpr double kSongVolume = 0.5;

ProjectBundle make(const std::filesystem::path& folder);

}  // namespace TimelineFixture

}  // namespace mirovan::test
