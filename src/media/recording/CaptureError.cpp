/*
 * Gives each kind of capture failure one fixed sentence; the constructor copies it into the
 * runtime_error, so what() and message() read the same for a kind.
 */
#include "media/recording/CaptureError.h"

#include <string>

namespace mirovan {

CaptureError::CaptureError(Kind kind) : std::runtime_error(std::string(message(kind))), m_kind(kind) {}

std::string_view CaptureError::message(Kind kind) {
    switch (kind) {
    case Kind::noMicrophone: return "No microphone was found, so your voice isn't being recorded.";
    case Kind::noCamera: return "No camera was found, so your face isn't being recorded.";
    case Kind::cameraUnavailable: return "The camera is busy or unavailable, so your face isn't being recorded.";
    }
    // Reached only by a value outside the enumerators.
    return {};
}

}  // namespace mirovan
