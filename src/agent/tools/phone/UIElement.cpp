/*
 * Turns the phone's screen contents into something the agent can read and search. Elements are
 * written as one-line summaries with escaped texts, ranked against a query by how well their
 * labels match, and given rectangles parsed from bounds strings. Matching lower-cases and trims
 * both query and label before they are compared, and ranking adds clickability as a tie-breaker.
 * The functions hold no shared state, so they can be called in any order.
 */
#include "agent/tools/phone/UIElement.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "model/text/UnicodeText.h"
#include "platform/core/TextScanning.h"

namespace mirovan {
namespace {

// Bounds parsing refuses any number whose magnitude is above this.
constexpr uint64_t kLargestCoordinate = 100000;

// The last piece that is not empty: "android.widget.Button" split at dots gives "Button", and
// "a//" split at slashes gives "a". Text made only of separators comes back whole.
std::string_view lastPiece(std::string_view text, char separator) {
    std::string_view last;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            last = text.substr(start, end - start);
        start = end + 1;
    }
    return last.empty() ? text : last;
}

int64_t roundedHalfAway(double value) { return static_cast<int64_t>(std::round(value)); }

// 0 equal, 2 beginning, 4 containing; nothing when no label shows the query.
std::optional<int> matchKind(const UIElement& element, const std::string& query) {
    std::optional<int> best;
    for (const std::string* label : {&element.text, &element.description}) {
        // A label that is blank after trimming is skipped, so it can neither match nor spoil the
        // result of the other label.
        const std::string lowered = lowerCased(trimmedWhiteSpace(*label));
        if (lowered.empty())
            continue;
        int kind;
        if (lowered == query)
            kind = 0;
        else if (lowered.starts_with(query))
            kind = 2;
        else if (lowered.find(query) != std::string::npos)
            kind = 4;
        else
            continue;
        // The better of the two labels counts: with the query "save", a text "Save file" scores 2
        // and a description "Save" scores 0, so the element scores 0.
        best = std::min(best.value_or(kind), kind);
    }
    return best;
}

}  // namespace

Point UIElement::roundedCenter() const {
    return {static_cast<double>(roundedHalfAway(bounds.midX())), static_cast<double>(roundedHalfAway(bounds.midY()))};
}

// Joins the filled parts with spaces, for example: text="OK" id=ok Button clickable
// center=(540,1200). Empty labels and ids are left out; the class and the centre are always added.
std::string UIElement::summaryLine() const {
    std::vector<std::string> parts;
    if (!text.empty())
        parts.push_back("text=\"" + escapedScreenText(text) + "\"");
    if (!description.empty())
        parts.push_back("desc=\"" + escapedScreenText(description) + "\"");
    if (!resourceID.empty())
        parts.push_back("id=" + escapedScreenText(lastPiece(resourceID, '/')));
    parts.push_back(escapedScreenText(lastPiece(className, '.')));
    if (isClickable)
        parts.push_back("clickable");
    if (isScrollable)
        parts.push_back("scrollable");
    const Point center = roundedCenter();
    parts.push_back(fmt::format("center=({},{})", static_cast<int64_t>(center.x), static_cast<int64_t>(center.y)));
    return fmt::format("{}", fmt::join(parts, " "));
}

std::string escapedScreenText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '"': escaped += "\\\""; break;
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        case '\t': escaped += "\\t"; break;
        default:
            // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
            // negative there and be escaped as control characters. With it they pass through
            // unchanged, while byte 0x1B becomes \x1b.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                escaped += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
            else
                escaped += c;
        }
    }
    return escaped;
}

std::vector<UIElement> findElements(const std::vector<UIElement>& elements, std::string_view query) {
    const std::string wanted = lowerCased(trimmedWhiteSpace(query));
    if (wanted.empty())
        return {};
    std::vector<std::pair<int, const UIElement*>> scored;
    // Kinds are two apart so that the one point for not being clickable never outweighs a better
    // match: an equal label that is not clickable scores 1, still ahead of a clickable one that
    // merely begins with the query at 2.
    for (const UIElement& element : elements)
        if (const auto kind = matchKind(element, wanted))
            scored.emplace_back(*kind + (element.isClickable ? 0 : 1), &element);
    // The sort has to be stable, since equal scores must keep the order of the input. It moves
    // only pointers into the input; the elements are copied afterwards.
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<UIElement> found;
    found.reserve(scored.size());
    for (const auto& [score, element] : scored)
        found.push_back(*element);
    return found;
}

// Collects the numbers and ignores whatever stands between them. "[0,100][200,160]" gives the
// origin (0,100) with a width of 200 and a height of 60.
std::optional<Rect> parseBounds(std::string_view text) {
    std::vector<double> numbers;
    size_t i = 0;
    while (i < text.size()) {
        if (!(text[i] == '-' || (text[i] >= '0' && text[i] <= '9'))) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && (text[i] == '-' || (text[i] >= '0' && text[i] <= '9')))
            ++i;
        std::string_view run = text.substr(start, i - start);
        const bool negative = takeSign(run);
        if (!isDigits(run, 10))
            continue;  // "-" alone, or "1-2": no number
        const auto value = parseDigits(run, 10);
        // A number that is too large rejects the whole text, unlike a run that is no number, which
        // is just passed over.
        if (!value || *value > kLargestCoordinate)
            return std::nullopt;
        numbers.push_back(negative ? -static_cast<double>(*value) : static_cast<double>(*value));
    }
    if (numbers.size() != 4)
        return std::nullopt;
    // The second corner is turned into a size by subtracting the first.
    return Rect{{numbers[0], numbers[1]}, {numbers[2] - numbers[0], numbers[3] - numbers[1]}};
}

}  // namespace mirovan
