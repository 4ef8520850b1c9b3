#include "media/import/VideoImportError.h"

namespace mirovan {

namespace {

const char* message(VideoImportError::Kind kind) {
    switch (kind) {
    case VideoImportError::Kind::noVideo: return "This file has no video Mirovan can read.";
    case VideoImportError::Kind::unreadable:
        return "Mirovan couldn't read this video. Try exporting it again as MP4 or MOV.";
    }
    return "";
}

}  // namespace

VideoImportError::VideoImportError(Kind kind) : std::runtime_error(message(kind)), m_kind(kind) {}

}  // namespace mirovan
