/*
 * Words the message for each kind of caption failure and packs recognised words into short caption
 * lines.
 */
#include "analysis/speech/Transcriber.h"

namespace mirovan {

std::string TranscriberError::sentence(Kind kind) {
    switch (kind) {
    case Kind::unavailable:
        // Nothing here asks for permission: what can be missing is the speech model.
        return "Speech recognition isn't available. Install the package pocketsphinx-en-us (its US English "
               "model) to get captions.";
    case Kind::noVoice: return "This recording has no microphone track. Record with the microphone on to get captions.";
    case Kind::noSpeech: return "No speech was found in the microphone track.";
    }
    return {};
}

std::vector<CaptionLine> captionLinesFromWords(const std::vector<CaptionWord>& words) {
    constexpr std::size_t kMaxWords = 7;
    constexpr double kMaxPause = 0.8;
    std::vector<CaptionLine> lines;
    std::vector<CaptionWord> pending;
    for (const CaptionWord& word : words) {
        // The pause runs from the end of the last pending word: one at 1.0 s lasting 0.4 s and the
        // next at 2.3 s leave 0.9 s, so the line ends. `pending` isn't cleared here, so the loop
        // relies on fromWords to empty it.
        if (pending.size() >= kMaxWords ||
            (!pending.empty() && word.start - (pending.back().start + pending.back().duration) > kMaxPause))
            CaptionLine::fromWords(pending, lines);
        pending.push_back(word);
    }
    CaptionLine::fromWords(pending, lines);
    return lines;
}

}  // namespace mirovan
