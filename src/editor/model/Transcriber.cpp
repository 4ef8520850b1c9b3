/*
 * Words the reasons captions can't be made, and provides a transcriber that refuses every request.
 */
#include "editor/model/Transcriber.h"

namespace mirovan {

std::string TranscriberError::sentence(Kind kind) {
    switch (kind) {
    case Kind::unavailable:
        return "Speech recognition isn't available. Allow it in the desktop's settings › Privacy & Security › "
               "Speech Recognition.";
    case Kind::noVoice: return "This recording has no microphone track. Record with the microphone on to get captions.";
    case Kind::noSpeech: return "No speech was found in the microphone track.";
    }
    return {};
}

Task<std::vector<CaptionLine>> UnavailableTranscriber::captions(const ProjectContent&) {
    throw TranscriberError(TranscriberError::Kind::unavailable);
    // Not reached, but it makes this a coroutine, so the error is carried by the task instead of
    // being thrown at the call.
    co_return std::vector<CaptionLine>{};
}

}  // namespace mirovan
