/*
 * Turns skin ids and model names into display text, series and lookup keys, and picks skins whose
 * screen shape suits an aspect ratio. Ids and cleaned-up model names go through one splitter that
 * cuts at underscores. Matching builds candidate ids and takes the first that both exists and
 * passes the same aspect test the filter uses.
 */
#include <cctype>
#include <charconv>
#include <cmath>

#include "model/look/DeviceSkin.h"
#include "model/look/SkinSeries.h"

namespace mirovan {

namespace {

// Empty pieces, from leading, trailing or doubled underscores, are dropped. `displayName` relies
// on this when it takes the first character of a piece.
std::vector<std::string> pieces(std::string_view text) {
    std::vector<std::string> result;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('_', start), text.size());
        if (end > start)
            result.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// The cast matters here and below: a negative char passed to these C functions is undefined
// behaviour.
bool isLetterOrDigit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

constexpr std::string_view kClosedSuffix = "_closed";

}  // namespace

// "pixel_9_pro_xl" becomes "Pixel 9 Pro XL" and "pixel_9a" becomes "Pixel 9A". The closed suffix
// is removed before splitting and returns as " (Closed)".
std::string DeviceSkin::displayName(std::string_view id) {
    if (id.ends_with(kClosedSuffix))
        return displayName(id.substr(0, id.size() - kClosedSuffix.size())) + " (Closed)";
    std::string name;
    for (std::string piece : pieces(id)) {
        const bool hasDigit = std::any_of(piece.begin(), piece.end(), isDigit);
        if (piece == "xl" || hasDigit)
            std::transform(piece.begin(), piece.end(), piece.begin(), upper);
        else
            piece.front() = upper(piece.front());
        if (!name.empty())
            name += ' ';
        name += piece;
    }
    return name;
}

SkinSeries SkinSeries::fromName(std::string_view id) {
    const auto parts = pieces(id);
    if (std::find(parts.begin(), parts.end(), "fold") != parts.end())
        return foldables();
    if (parts.size() >= 2 && parts[0] == "pixel") {
        const std::string& second = parts[1];
        int number = 0;
        // Parsing stops at the first non-digit, so "9a" gives 9. The digit check refuses a minus
        // sign, and a number too large for int reports an error and ends up in the last group.
        const auto [end, error] = std::from_chars(second.data(), second.data() + second.size(), number);
        if (error == std::errc() && end != second.data() && isDigit(second.front()))
            return pixel(number);
    }
    return other();
}

// Each run of other characters collapses to one underscore, and none is left at the ends: "Pixel 9
// (Pro)" becomes "pixel_9_pro".
std::string DeviceSkin::modelKey(std::string_view modelName) {
    std::string spaced;
    spaced.reserve(modelName.size());
    for (char c : modelName)
        spaced += isLetterOrDigit(c) ? lower(c) : '_';
    std::string key;
    for (const auto& piece : pieces(spaced)) {
        if (!key.empty())
            key += '_';
        key += piece;
    }
    return key;
}

bool DeviceSkin::fitsAspect(double aspect) const {
    if (!(aspect > 0))
        return false;
    // A sideways skin's ratio is inverted before comparing. The tolerance is 2% of the requested
    // aspect, so for 0.5 a skin from about 0.49 to 0.51 fits.
    double own = screenRect.width() / screenRect.height();
    if (isSideways(rotation) && own > 0)
        own = 1 / own;
    return std::abs(own - aspect) / aspect <= 0.02;
}

std::optional<DeviceSkin> DeviceSkin::matching(const FrameSelection& selection,
                                               const std::optional<std::string>& modelName,
                                               const std::vector<DeviceSkin>& skins, double aspect) {
    std::vector<std::string> candidates;
    switch (selection.kind) {
    case FrameSelection::Kind::generic:
        return std::nullopt;
    case FrameSelection::Kind::skin:
        candidates = {selection.skinID};
        break;
    case FrameSelection::Kind::automatic:
        if (!modelName)
            return std::nullopt;
        // The plain id comes first; the closed variant is reached when the plain skin is absent or
        // its aspect does not fit.
        candidates = {modelKey(*modelName), modelKey(*modelName) + std::string(kClosedSuffix)};
        break;
    }
    for (const auto& candidate : candidates) {
        const auto found = std::find_if(skins.begin(), skins.end(),
                                        [&](const DeviceSkin& skin) { return skin.id == candidate; });
        if (found != skins.end() && found->fitsAspect(aspect))
            return *found;
    }
    return std::nullopt;
}

std::vector<DeviceSkin> DeviceSkin::filterByAspect(const std::vector<DeviceSkin>& skins, double aspect) {
    std::vector<DeviceSkin> fitting;
    std::copy_if(skins.begin(), skins.end(), std::back_inserter(fitting),
                 [aspect](const DeviceSkin& skin) { return skin.fitsAspect(aspect); });
    return fitting;
}

}  // namespace mirovan
