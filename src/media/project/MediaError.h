#pragma once

#include <stdexcept>
#include <string>

namespace mirovan {

// A failure reported by FFmpeg or by the file system underneath it, passed on with the
// library's own wording. `code` is the FFmpeg error code (a negative errno for system
// errors), shown in parentheses.
class MediaError : public std::runtime_error {
public:
    MediaError(const std::string& what, int code);
    int code() const { return m_code; }

private:
    int m_code;
};

// FFmpeg's text for an error code ("No such file or directory").
std::string ffmpegErrorText(int code);

// Throws MediaError("<what>: <FFmpeg text> (<code>)") when `result` is negative;
// otherwise returns it.
int checkFFmpeg(int result, const char* what);

}  // namespace mirovan
