/*
 * Reads the cutout line of a window dump into a box of fractions, places that box on a displayed
 * screen, and converts it to and from JSON. Parsing yields nothing without a positive width and a
 * usable path, and its result is in natural rotation. Placing the box scales it first and turns it
 * afterwards, so the stored fractions are the same for each screen size.
 */
#include "model/phone/DisplayCutout.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "model/look/CutoutPath.h"
#include "model/look/LenientMember.h"

namespace mirovan {

namespace {

// The whole text has to be the number: "2.625" gives 2.625, while "2.6x" and an empty text give
// nothing.
std::optional<double> decimal(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The text after `marker` up to the next "}" (or the end); nothing without the marker.
std::optional<std::string_view> braced(std::string_view text, std::string_view marker) {
    const size_t found = text.find(marker);
    if (found == std::string_view::npos)
        return std::nullopt;
    auto rest = text.substr(found + marker.size());
    return rest.substr(0, rest.find('}'));
}

}  // namespace

std::optional<DisplayCutout> DisplayCutout::parse(std::string_view text) {
    constexpr std::string_view widthMarker = "physicalDisplayWidth=";
    const size_t widthAt = text.find(widthMarker);
    if (widthAt == std::string_view::npos)
        return std::nullopt;
    auto digits = text.substr(widthAt + widthMarker.size());
    size_t length = 0;
    while (length < digits.size() && (std::isdigit(static_cast<unsigned char>(digits[length])) || digits[length] == '.'))
        ++length;
    const auto physicalWidth = decimal(digits.substr(0, length));
    // The width divides all four results below, so zero has to stop here.
    if (!physicalWidth || !(*physicalWidth > 0))
        return std::nullopt;

    const auto spec = braced(text, "cutoutSpec={");
    if (!spec || spec->empty())
        return std::nullopt;
    // A missing or unreadable density counts as 1, which leaves the path's units unscaled.
    const auto densityText = braced(text, "density={");
    const double density = densityText ? decimal(*densityText).value_or(1.0) : 1.0;

    const auto box = cutoutPathFromSpec(spec->substr(0, spec->find('@')));
    if (!box || (box->width() <= 0 && box->height() <= 0))
        return std::nullopt;
    const double scale = spec->find("@dp") != std::string_view::npos ? density : 1.0;
    // Without "@left" the path's x runs from the middle of the screen. On a width of 1080, a midX
    // of 0 becomes 540 and then the fraction 0.5. The origin is already in pixels, so the density
    // does not scale it.
    const double originX = spec->find("@left") != std::string_view::npos ? 0 : *physicalWidth / 2;
    const double w = *physicalWidth;
    // Vertical values are divided by the width too, which keeps the box's proportions.
    return DisplayCutout{(box->midX() * scale + originX) / w, box->midY() * scale / w, box->width() * scale / w,
                         box->height() * scale / w, ScreenRotation::natural};
}

Rect DisplayCutout::rect(double screenWidth, double screenHeight) const {
    const double side = std::min(screenWidth, screenHeight);
    const Rect r{{(centerX - width / 2) * side, (centerY - height / 2) * side}, {width * side, height * side}};
    const Size unrotated = orientedSize(rotation, screenWidth, screenHeight);
    // The box is turned within the unrotated screen. With 1080 × 2400 unrotated and a box at x 486
    // to 594, y 0 to 108, a quarter turn puts it at (0, 486) on the left edge, and three quarters
    // at (2292, 486) on the right.
    switch (rotation) {
    case ScreenRotation::natural:
        break;
    case ScreenRotation::quarter:
        return {{r.minY(), unrotated.width - r.maxX()}, {r.height(), r.width()}};
    case ScreenRotation::half:
        return {{unrotated.width - r.maxX(), unrotated.height - r.maxY()}, {r.width(), r.height()}};
    case ScreenRotation::threeQuarters:
        return {{unrotated.height - r.maxY(), r.minX()}, {r.height(), r.width()}};
    }
    return r;
}

DisplayCutout JsonCoder<DisplayCutout>::decode(JsonNode json) {
    JsonObjectReader reader(json, "DisplayCutout");
    DisplayCutout cutout{reader.required<double>("centerX"), reader.required<double>("centerY"),
                         reader.required<double>("width"), reader.required<double>("height"),
                         ScreenRotation::natural};
    readLenient(json, "rotation", cutout.rotation);
    return cutout;
}

Json JsonCoder<DisplayCutout>::encode(const DisplayCutout& cutout) {
    return JsonObjectWriter()
        .set("centerX", cutout.centerX)
        .set("centerY", cutout.centerY)
        .set("width", cutout.width)
        .set("height", cutout.height)
        .set("rotation", cutout.rotation)
        .take();
}

}  // namespace mirovan
