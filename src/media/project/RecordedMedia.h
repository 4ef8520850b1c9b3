#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace mirovan {

struct ProjectContent;

// How much longer than its media a recording's documents may state it to be and still be
// believed: the first picture or sound can come a moment after the start, and a recording
// cut off leaves its last movie fragment (up to 2 s) unwritten.
inline constexpr double kRecordedMediaSlack = 2;

// A movie of the recording's screen video that cannot be read: missing, not a regular
// file, damaged, cut off before its index, or holding no pictures. Nothing may be measured
// from it, since a length read from it would be a length the recording does not have.
class UnreadableMovieError : public std::runtime_error {
public:
    // `file` is the movie's path inside the bundle ("recording/display-0.mp4"); `reason`
    // the reader's sentence.
    UnreadableMovieError(std::string file, const std::string& reason);
    const std::string& file() const { return m_file; }

private:
    std::string m_file;
};

// Seconds of recording the bundle's media really hold, measured from the files rather
// than from the documents that list them: the longest of the raw sound tracks (by file
// size) and of the phone and webcam videos (each movie by its own index, no longer than
// its listing, every file counted once). A screen movie that cannot be read throws
// UnreadableMovieError; a webcam movie or sound track that cannot be read holds nothing.
// None when the documents list no media at all.
std::optional<double> recordedMediaSeconds(const ProjectContent& content);

// Throws UnreadableMovieError for the first movie of the screen video that cannot be read.
void requireReadableScreenMovies(const ProjectContent& content);

// The most pictures the screen video's movies can hold (each by its own index, no longer
// than its listing, at the 120 a second a phone records at most): what a smart mask's
// frames file may follow. None without a readable movie, whatever meta.json states.
uint64_t recordedPictureLimit(const ProjectContent& content);

}  // namespace mirovan
