#pragma once

#include <stdexcept>

namespace mirovan {

// Why a screen recording cannot be imported, in the words shown to the user.
class VideoImportError : public std::runtime_error {
public:
    enum class Kind {
        noVideo,
        unreadable,
        // A pipe, a device or a folder: nothing a recording is kept in.
        notRegularFile,
        empty,
        // Pictures seconds apart: a slide show, no screen recording to edit.
        tooFewPictures,
    };

    explicit VideoImportError(Kind kind);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

}  // namespace mirovan
