#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Geometry.h"

namespace mirovan {

// One thing on the phone's screen, from the app layout or from text read off the picture.
struct UIElement {
    // The class of an element read off the picture; such labels may sit under the real button.
    static constexpr std::string_view recognizedTextClass = "text on screen";

    std::string text{};
    std::string description{};
    std::string resourceID{};
    std::string className{};
    bool isClickable = false;
    bool isScrollable = false;
    Rect bounds;  // device pixels, origin top left

    // The centre of the bounds in whole pixels, halves away from zero.
    Point roundedCenter() const;

    // The line the agent reads about the element. Screen texts are escaped, so that a label
    // with quotes or line feeds cannot pass for further elements.
    std::string summaryLine() const;

    friend bool operator==(const UIElement&, const UIElement&) = default;
};

// The text between the quotes of a summary: backslash, double quote and control
// characters written as escapes.
std::string escapedScreenText(std::string_view text);

// The elements that show `query` in their text or description, best first: equal,
// beginning, containing; a clickable one before one that is not; screen order on ties.
// Compared trimmed and lower-cased; a blank query finds nothing.
std::vector<UIElement> findElements(const std::vector<UIElement>& elements, std::string_view query);

// "[x1,y1][x2,y2]" as a rectangle: exactly four plain integers within ±100000, each an
// optional "-" and digits; nothing otherwise.
std::optional<Rect> parseBounds(std::string_view text);

}  // namespace mirovan
