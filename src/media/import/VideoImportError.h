#pragma once

#include <stdexcept>

namespace mirovan {

// Why a screen recording cannot be imported, in the words shown to the user.
class VideoImportError : public std::runtime_error {
public:
    enum class Kind { noVideo, unreadable };

    explicit VideoImportError(Kind kind);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

}  // namespace mirovan
