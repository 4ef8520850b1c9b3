#pragma once

#include <optional>

namespace mirovan {

struct ProjectContent;

// How much longer than its media a recording's documents may state it to be and still be
// believed: the first picture or sound can come a moment after the start, and a recording
// cut off leaves its last movie fragment (up to 2 s) unwritten.
inline constexpr double kRecordedMediaSlack = 2;

// Seconds of recording the bundle's media really hold, measured from the files rather
// than from the documents that list them: the longest of the raw sound tracks (by file
// size) and of the phone and webcam videos (each movie by its own index, no longer than
// its listing, every file counted once). A listed file that is missing or unreadable
// holds nothing. None when the documents list no media at all.
std::optional<double> recordedMediaSeconds(const ProjectContent& content);

}  // namespace mirovan
