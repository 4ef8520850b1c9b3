#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace mirovan {

// A failure reported by FFmpeg or by the file system underneath it, told as a sentence a
// user can read ("Cannot read song.mkv: it is not a kind of media file this program
// reads."). `code` keeps the FFmpeg error code (a negative errno for system errors).
class MediaError : public std::runtime_error {
public:
    MediaError(const std::string& what, int code);
    // With a reason of the caller's own in place of the code's sentence.
    MediaError(const std::string& what, int code, const std::string& reason);
    int code() const { return m_code; }

private:
    int m_code;
};

// A sentence part for an FFmpeg or system error code ("the disk is full"); FFmpeg's own
// text for codes without one.
std::string mediaErrorReason(int code);

// The sentence of a caught error: what() of a standard exception, else "Unknown error".
std::string describeError(const std::exception_ptr& error);

// Throws MediaError("<what>: <reason>.") when `result` is negative; otherwise returns it.
int checkFFmpeg(int result, const char* what);

}  // namespace mirovan
