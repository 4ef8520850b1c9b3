#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EnumCoding.h"
#include "platform/core/JsonCoding.h"
#include "platform/core/UnknownKeys.h"
#include "platform/core/Uuid.h"

namespace mirovan {

enum class CaptionLook { box, light, outline, shadow, karaoke };
enum class CaptionAnimation { none, fade, pop, rise, words };

template <>
struct EnumTexts<CaptionLook> {
    static constexpr std::string_view name = "caption look";
    static constexpr std::array<EnumText<CaptionLook>, 5> table{{
        {CaptionLook::box, "box"},
        {CaptionLook::light, "light"},
        {CaptionLook::outline, "outline"},
        {CaptionLook::shadow, "shadow"},
        {CaptionLook::karaoke, "karaoke"},
    }};
};

template <>
struct EnumTexts<CaptionAnimation> {
    static constexpr std::string_view name = "caption animation";
    static constexpr std::array<EnumText<CaptionAnimation>, 5> table{{
        {CaptionAnimation::none, "none"},
        {CaptionAnimation::fade, "fade"},
        {CaptionAnimation::pop, "pop"},
        {CaptionAnimation::rise, "rise"},
        {CaptionAnimation::words, "words"},
    }};
};

// One transcribed word.
struct CaptionWord {
    std::string text;
    double start = 0;
    double duration = 0;
    friend bool operator==(const CaptionWord&, const CaptionWord&) = default;
};

// A line of caption text shown for start ≤ t < end of recording time.
struct CaptionLine {
    Uuid id = Uuid::random();
    double start = 0;
    double end = 0;
    std::string text;

    // The first line in list order that shows at `time`.
    static std::optional<CaptionLine> lineAt(const std::vector<CaptionLine>& lines, double time);
    // Appends one line made of the pending words and empties them; nothing for no words.
    static void fromWords(std::vector<CaptionWord>& pending, std::vector<CaptionLine>& lines);

    // Keys written by a newer version, kept for the next save.
    UnknownKeys unknownKeys{};
    friend bool operator==(const CaptionLine&, const CaptionLine&) = default;
};

// How a line shows at one instant.
struct CaptionState {
    std::vector<std::string> words;
    double presence = 1;                // 0…1, eased in and out by the animation
    int shownWords = 0;                 // how many words, from the first, are shown
    std::optional<int> activeWord;      // the word being spoken, karaoke only

    // Nothing when `time` is outside the line or the line has no words.
    static std::optional<CaptionState> forLine(const CaptionLine& line, CaptionLook look, CaptionAnimation animation,
                                               bool uppercase, double time);

    friend bool operator==(const CaptionState&, const CaptionState&) = default;
};

// The look of every caption of a document.
struct CaptionStyle {
    // The sizes the editor offers; a stored size outside them is read as the nearest,
    // since the caption's picture grows with the square of it.
    static constexpr double kSmallestSize = 0.6;
    static constexpr double kLargestSize = 1.8;

    CaptionLook look = CaptionLook::shadow;
    CaptionAnimation animation = CaptionAnimation::none;
    double size = 1.0;
    double position = 0.12;
    double horizontal = 0.5;
    bool uppercase = false;

    // Keys written by a newer version, kept for the next save.
    UnknownKeys unknownKeys{};
    friend bool operator==(const CaptionStyle&, const CaptionStyle&) = default;
};

template <>
struct JsonCoder<CaptionLine> {
    static CaptionLine decode(JsonNode json);
    static Json encode(const CaptionLine& line);
};

template <>
struct JsonCoder<CaptionStyle> {
    // Missing keys of a stored style read as look box and animation fade, unlike the
    // default style of a document without one.
    static CaptionStyle decode(JsonNode json);
    static Json encode(const CaptionStyle& style);
};

}  // namespace mirovan
