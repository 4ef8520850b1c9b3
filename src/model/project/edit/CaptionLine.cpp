/*
 * Builds caption lines from transcribed words, finds the line for a recording time and works out
 * how a line looks at one instant. fromWords joins the words gathered so far into a line; forLine
 * splits that text again and eases it into a CaptionState. A line keeps no times for its single
 * words, so forLine estimates them from their lengths. The JSON coders carry unknown keys from
 * decode through to encode.
 */
#include "model/project/edit/CaptionLine.h"

#include <algorithm>

#include "model/project/DocumentDecoding.h"
#include "model/text/UnicodeText.h"

namespace mirovan {

// A line whose end is not after its start matches no time.
std::optional<CaptionLine> CaptionLine::lineAt(const std::vector<CaptionLine>& lines, double time) {
    for (const auto& line : lines)
        if (line.start <= time && time < line.end)
            return line;
    return std::nullopt;
}

void CaptionLine::fromWords(std::vector<CaptionWord>& pending, std::vector<CaptionLine>& lines) {
    if (pending.empty())
        return;
    CaptionLine line;
    line.start = pending.front().start;
    // The words must be in time order, since only the first and last set the line's times: words
    // at 1.0 s for 0.4 s and at 1.5 s for 0.5 s give a line from 1.0 to 2.0.
    line.end = pending.back().start + pending.back().duration;
    for (const auto& word : pending) {
        if (!line.text.empty())
            line.text += ' ';
        line.text += word.text;
    }
    lines.push_back(std::move(line));
    pending.clear();
}

std::optional<CaptionState> CaptionState::forLine(const CaptionLine& line, CaptionLook look, CaptionAnimation animation,
                                                  bool uppercase, double time) {
    auto words = splitAtWhiteSpace(uppercase ? upperCased(line.text) : line.text);
    const int count = static_cast<int>(words.size());
    if (count == 0 || time < line.start || time >= line.end)
        return std::nullopt;

    double totalWeight = 0;
    // Each word weighs its graphemes plus one, so even a one-letter word takes up a share of the
    // line and the total is never zero.
    for (const auto& word : words)
        totalWeight += static_cast<double>(graphemeCount(word) + 1);
    const double duration = line.end - line.start;
    // Stays at the last word if rounding leaves the final sum at or below `time`, so the index is
    // valid either way.
    int spoken = count - 1;
    double weightThrough = 0;
    for (int i = 0; i < count; ++i) {
        weightThrough += static_cast<double>(graphemeCount(words[i]) + 1);
        // Finds the first word whose estimated end lies after `time`. For "a bcd" over 0 to 3 s
        // the weights are 2 and 4, so the first word ends at 1.0 s and the second at 3.0 s; at
        // exactly 1.0 s the second is spoken.
        if (line.start + weightThrough / totalWeight * duration > time) {
            spoken = i;
            break;
        }
    }

    double presence = 1;
    if (animation == CaptionAnimation::fade || animation == CaptionAnimation::pop || animation == CaptionAnimation::rise) {
        // Limits each ramp to a third of the line, so easing in and out never meet: a 0.6 s line
        // ramps for 0.2 s, a 2 s line for 0.25 s.
        double ramp = std::min(duration / 3, 0.25);
        if (ramp > 0) {
            // Measures from the nearer end of the line and smooths the result. In a 2 s line,
            // 0.125 s after the start gives x = 0.5 and presence 0.5; at the start itself presence
            // is 0.
            double x = std::clamp(std::min(line.end - time, time - line.start) / ramp, 0.0, 1.0);
            presence = x * x * (3 - 2 * x);
        }
    }
    CaptionState state;
    state.words = std::move(words);
    state.presence = presence;
    state.shownWords = animation == CaptionAnimation::words ? spoken + 1 : count;
    if (look == CaptionLook::karaoke)
        state.activeWord = spoken;
    return state;
}

namespace {

// These lists must name the keys that decode reads, or a known key would be collected as unknown
// too.
constexpr std::array<std::string_view, 4> kLineKeys{"id", "start", "end", "text"};
constexpr std::array<std::string_view, 6> kStyleKeys{"look",     "animation",  "size",
                                                     "position", "horizontal", "uppercase"};

}  // namespace

CaptionLine JsonCoder<CaptionLine>::decode(JsonNode json) {
    JsonObjectReader reader(json, "a caption line");
    CaptionLine line;
    line.id = readId(reader);
    line.start = readTime(reader, "start");
    line.end = readTime(reader, "end");
    line.text = reader.required<std::string>("text");
    line.unknownKeys = collectUnknownKeys(json, kLineKeys);
    return line;
}

Json JsonCoder<CaptionLine>::encode(const CaptionLine& line) {
    return withUnknownKeys(JsonObjectWriter()
                               .set("id", line.id)
                               .set("start", line.start)
                               .set("end", line.end)
                               .set("text", line.text)
                               .take(),
                           line.unknownKeys);
}

CaptionStyle JsonCoder<CaptionStyle>::decode(JsonNode json) {
    JsonObjectReader reader(json, "a caption style");
    CaptionStyle style;
    style.look = reader.optional<CaptionLook>("look", CaptionLook::box);
    style.animation = reader.optional<CaptionAnimation>("animation", CaptionAnimation::fade);
    style.size =
        std::clamp(reader.optional<double>("size", 1.0), CaptionStyle::kSmallestSize, CaptionStyle::kLargestSize);
    style.position = reader.optional<double>("position", 0.12);
    style.horizontal = reader.optional<double>("horizontal", 0.5);
    style.uppercase = reader.optional<bool>("uppercase", false);
    style.unknownKeys = collectUnknownKeys(json, kStyleKeys);
    return style;
}

Json JsonCoder<CaptionStyle>::encode(const CaptionStyle& style) {
    Json known = JsonObjectWriter()
                     .set("look", style.look)
                     .set("animation", style.animation)
                     .set("size", style.size)
                     .set("position", style.position)
                     .set("horizontal", style.horizontal)
                     .set("uppercase", style.uppercase)
                     .take();
    return withUnknownKeys(std::move(known), style.unknownKeys);
}

}  // namespace mirovan
