#pragma once

#include <stdexcept>
#include <string_view>

namespace mirovan {

// The recorder's own errors, also the fallback of the movie writer and the compressor
// when FFmpeg reports no error of its own. what() is the sentence shown to the user.
class RecordingError : public std::runtime_error {
public:
    enum class Kind { nothingToRecord, writerFailed };

    explicit RecordingError(Kind kind);
    Kind kind() const { return m_kind; }
    static std::string_view message(Kind kind);

private:
    Kind m_kind;
};

}  // namespace mirovan
