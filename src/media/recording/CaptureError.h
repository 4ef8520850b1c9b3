#pragma once

#include <stdexcept>
#include <string_view>

namespace mirovan {

// Why the microphone or the camera cannot be used; what() is shown to the user.
class CaptureError : public std::runtime_error {
public:
    enum class Kind { noMicrophone, noCamera, cameraUnavailable };
    explicit CaptureError(Kind kind);
    Kind kind() const { return m_kind; }
    static std::string_view message(Kind kind);

private:
    Kind m_kind;
};

}  // namespace mirovan
