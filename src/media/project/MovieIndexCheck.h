#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mirovan {

// FFmpeg's MPEG-4/QuickTime reader sizes its tables from the entry counts a movie's index
// states, before it reads the entries: a few bytes claiming eighty million samples make
// it ask for gigabytes. This walks the index's boxes first and finds the claims that the
// file cannot back: a table whose entries would not fit in its box, or more samples than
// the file has bytes (a sample holds at least one). Every file is walked, whatever its
// first box: FFmpeg takes a file for a movie by any of the boxes it finds at the top. The
// other formats a project reads start with four bytes that, read as a box's size, reach a
// gigabyte or more ("RIFF", "fLaC", "OggS", "ID3", "FORM", "caff", a frame's sync), so
// their walk meets one box there, of no kind it checks.

// Why the movie behind `fd` (of `fileSize` bytes) cannot be what its index claims, or
// nothing when every claim fits.
std::optional<std::string> movieIndexOverclaim(int fd, uint64_t fileSize);

}  // namespace mirovan
