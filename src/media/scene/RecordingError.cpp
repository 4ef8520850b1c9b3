/*
 * Gives each kind of failure a fixed sentence, which the base class copies for what(), and keeps
 * the kind so handlers can branch on it.
 */
#include "media/scene/RecordingError.h"

#include <string>

namespace mirovan {

RecordingError::RecordingError(Kind kind) : std::runtime_error(std::string(message(kind))), m_kind(kind) {}

std::string_view RecordingError::message(Kind kind) {
    switch (kind) {
    case Kind::nothingToRecord:
        return "There's nothing on the canvas to record yet.";
    case Kind::writerFailed:
        return "Couldn't write the video file.";
    }
    return {};
}

}  // namespace mirovan
