/*
 * Maps each import failure to its fixed user-facing sentence, which becomes the exception's
 * what(), while the kind is kept for code that branches on it.
 */
#include "media/import/VideoImportError.h"

namespace mirovan {

namespace {

const char* message(VideoImportError::Kind kind) {
    // Without a default label, compilers can warn about a kind that has no sentence; the empty
    // return covers values outside the enum.
    switch (kind) {
    case VideoImportError::Kind::noVideo: return "This file has no video Mirovan can read.";
    case VideoImportError::Kind::unreadable:
        return "Mirovan couldn't read this video. Try exporting it again as MP4 or MOV.";
    case VideoImportError::Kind::notRegularFile:
        return "This is not a regular file (it is a pipe, a device or a folder), so it holds no video Mirovan can "
               "read.";
    case VideoImportError::Kind::empty: return "This file is empty, so it holds no video Mirovan can read.";
    case VideoImportError::Kind::tooFewPictures:
        return "This video shows a new picture less than once a second, so it is no screen recording Mirovan can "
               "edit.";
    }
    return "";
}

}  // namespace

VideoImportError::VideoImportError(Kind kind) : std::runtime_error(message(kind)), m_kind(kind) {}

}  // namespace mirovan
