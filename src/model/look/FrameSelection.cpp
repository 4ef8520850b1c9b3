/*
 * Converts a frame choice to its one-string form and back, with the automatic choice as the
 * fallback in both directions; JSON decoding reads a string and goes through the same parser.
 */
#include "model/look/FrameSelection.h"

namespace mirovan {

std::string FrameSelection::text() const {
    switch (kind) {
    case Kind::skin:
        return "skin:" + skinID;
    case Kind::generic:
        return "generic";
    case Kind::automatic:
        break;
    }
    return "auto";
}

FrameSelection FrameSelection::fromText(const std::string& text) {
    if (text == "generic")
        return generic();
    if (text.starts_with("skin:"))
        return skin(text.substr(5));
    return automatic();
}

FrameSelection JsonCoder<FrameSelection>::decode(JsonNode json) {
    return FrameSelection::fromText(JsonCoder<std::string>::decode(json));
}

}  // namespace mirovan
