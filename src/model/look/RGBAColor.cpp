/*
 * Converts colours to and from six-digit hex text and JSON, and derives a more saturated copy of a
 * palette. Hex text carries no alpha: writing drops it and reading sets it to 1. JSON keeps all
 * four components.
 */
#include "model/look/RGBAColor.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Numeric.h"
#include "platform/core/TextScanning.h"

namespace mirovan {

namespace {

// Scales to 0…255 and rounds: 0.5 gives 127.5 and so 128. The negated test sends NaN to 0 along
// with negatives, and anything above 1 ends at 255.
int hexByte(double component) {
    if (!(component > 0))
        return 0;
    return saturatingCast<int>(std::round(std::min(component, 1.0) * 255));
}

// Blanks that surround typed hex text: space, tab and the other Unicode space
// separators, but not line breaks.
constexpr std::string_view kBlanks[] = {
    " ", "\t", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005",
    "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u202F", "\u205F", "\u3000"};

// Length of the blank at the start of `text`, or 0.
size_t leadingBlank(std::string_view text) {
    // Some blanks take several bytes, so the length of the whole sequence is returned for the
    // caller to remove.
    for (auto separator : kBlanks)
        if (text.starts_with(separator))
            return separator.size();
    return 0;
}

size_t trailingBlank(std::string_view text) {
    for (auto separator : kBlanks)
        if (text.ends_with(separator))
            return separator.size();
    return 0;
}

}  // namespace

std::string RGBAColor::hex() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (double component : {red, green, blue}) {
        const int byte = hexByte(component);
        // The high four bits come first: 214 is 13 × 16 + 6 and adds "D6".
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

std::optional<RGBAColor> RGBAColor::fromHex(std::string_view text) {
    while (size_t n = leadingBlank(text))
        text.remove_prefix(n);
    while (size_t n = trailingBlank(text))
        text.remove_suffix(n);
    std::string digits;
    // Drops every '#', wherever it stands, so "#FF8000" and "FF8000" read alike.
    for (char c : text)
        if (c != '#')
            digits += c;
    // Anything but ASCII fails the parse below, so counting bytes counts characters.
    if (digits.size() != 6)
        return std::nullopt;
    // A sign counts as one of the six characters; "-00000" is black, any other negative fails.
    const auto value = parseWholeInteger(digits, 16);
    if (!value || *value < 0)
        return std::nullopt;
    return RGBAColor{((*value >> 16) & 0xFF) / 255.0, ((*value >> 8) & 0xFF) / 255.0, (*value & 0xFF) / 255.0,
                     1.0};
}

std::vector<RGBAColor> boostSaturation(const std::vector<RGBAColor>& colors) {
    std::vector<RGBAColor> boosted;
    boosted.reserve(colors.size());
    for (const auto& color : colors) {
        // The weights add up to 1, so a grey has its own level as luma and boosting leaves it
        // practically unchanged.
        const double luma = 0.7152 * color.green + 0.2126 * color.red + 0.0722 * color.blue;
        const auto boost = [luma](double component) {
            // Moves a component 25% further from luma. For (0.8, 0.4, 0.4) luma is about 0.485, so
            // red rises to about 0.879 and the others fall to about 0.379.
            const double value = luma + (component - luma) * 1.25;
            return value <= 0 ? 0.0 : std::min(value, 1.0);
        };
        // The result is opaque whatever alpha the input had.
        boosted.push_back({boost(color.red), boost(color.green), boost(color.blue), 1.0});
    }
    return boosted;
}

RGBAColor JsonCoder<RGBAColor>::decode(JsonNode json) {
    JsonObjectReader reader(json, "RGBAColor");
    // Components are taken as read, so values outside 0…1 survive decoding; hex() and
    // boostSaturation() limit them in their own results.
    return {reader.required<double>("red"), reader.required<double>("green"), reader.required<double>("blue"),
            reader.required<double>("alpha")};
}

Json JsonCoder<RGBAColor>::encode(const RGBAColor& color) {
    return JsonObjectWriter()
        .set("red", color.red)
        .set("green", color.green)
        .set("blue", color.blue)
        .set("alpha", color.alpha)
        .take();
}

}  // namespace mirovan
