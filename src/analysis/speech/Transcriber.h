#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "media/project/ProjectContent.h"
#include "model/project/edit/CaptionLine.h"
#include "platform/core/Task.h"

namespace mirovan {

// Why captions could not be made from the recording's voice; what() is the sentence
// shown to the user.
class TranscriberError : public std::runtime_error {
public:
    enum class Kind { unavailable, noVoice, noSpeech };

    explicit TranscriberError(Kind kind) : std::runtime_error(sentence(kind)), m_kind(kind) {}
    Kind kind() const { return m_kind; }
    static std::string sentence(Kind kind);

private:
    Kind m_kind;
};

// Turns the speech in a recording's voice track into caption lines, on this computer.
class Transcriber {
public:
    virtual ~Transcriber() = default;
    // Caption lines with fresh ids; throws `TranscriberError` or the recogniser's error.
    virtual Task<std::vector<CaptionLine>> captions(const ProjectContent& content) = 0;
};

// Lines of at most 7 words; a pause of more than 0.8 s between two words starts a new line.
std::vector<CaptionLine> captionLinesFromWords(const std::vector<CaptionWord>& words);

}  // namespace mirovan
