/*
 * Holds the table of iPhone display families and finds the one that fits a video size. The lookup
 * tries the table, then the aliases, and for a video that must have some family falls back on the
 * ratio of its sides. Aliases and fallbacks name table rows by id, so these ids have to stay in
 * step with the table.
 */
#include "model/phone/IPhoneDisplay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

using Kind = IPhoneCutout::Kind;

constexpr IPhoneCutout kIsland{Kind::dynamicIsland, 0, 0};
constexpr IPhoneCutout kNoCutout{Kind::none, 0, 0};
constexpr IPhoneCutout notch(double width, double height) { return {Kind::notch, width, height}; }

// Video sizes that stand for a family although they differ from its pixel size.
const std::pair<PixelSize, std::string_view> kSizeAliases[] = {{{1080, 1920}, "8-plus"}};

// Expects the shorter side first, as in the table's portrait sizes. A difference of exactly 4
// still matches.
bool near(const PixelSize& size, int64_t shortSide, int64_t longSide) {
    // In doubles, so that a saturated side cannot overflow the difference.
    return std::fabs(static_cast<double>(size.width) - static_cast<double>(shortSide)) <= 4 &&
           std::fabs(static_cast<double>(size.height) - static_cast<double>(longSide)) <= 4;
}

}  // namespace

// The order of the rows decides between families of equal size. A video of 1320 × 2868 finds
// "17-pro-max", and "16-pro-max" is reached only by its id; the same holds for "17" and "16-pro".
// The table is built on the first call and the reference stays valid afterwards.
const std::vector<IPhoneDisplay>& IPhoneDisplay::all() {
    static const std::vector<IPhoneDisplay> table{
        {"17-pro-max", "iPhone 17 Pro Max", {1320, 2868}, 440, 62, kIsland, 14},
        {"17", "iPhone 17 / 17 Pro", {1206, 2622}, 402, 62, kIsland, 14},
        {"air", "iPhone Air", {1260, 2736}, 420, 62, kIsland, 14},
        {"16-pro-max", "iPhone 16 Pro Max", {1320, 2868}, 440, 62, kIsland, 14},
        {"16-pro", "iPhone 16 Pro", {1206, 2622}, 402, 62, kIsland, 14},
        {"16-plus", "iPhone 14 Pro Max \u2013 16 Plus", {1290, 2796}, 430, 55, kIsland, 11},
        {"16", "iPhone 14 Pro \u2013 16", {1179, 2556}, 393, 55, kIsland, 11},
        {"14-plus", "iPhone 12 Pro Max \u2013 14 Plus", {1284, 2778}, 428, 53.33, notch(0.415, 0.085), 11},
        {"14", "iPhone 12 \u2013 14", {1170, 2532}, 390, 47.33, notch(0.415, 0.085), 11},
        {"13-mini", "iPhone 12 mini / 13 mini", {1080, 2340}, 375, 44, notch(0.557, 0.08), 11},
        {"11-pro-max", "iPhone XS Max / 11 Pro Max", {1242, 2688}, 414, 39, notch(0.557, 0.08), 11},
        {"11", "iPhone XR / 11", {828, 1792}, 414, 41.5, notch(0.557, 0.08), 11},
        {"x", "iPhone X / XS / 11 Pro", {1125, 2436}, 375, 39, notch(0.557, 0.08), 11},
        {"8-plus", "iPhone 8 Plus", {1242, 2208}, 414, 0, kNoCutout, 11},
        {"se", "iPhone SE / 8", {750, 1334}, 375, 0, kNoCutout, 11},
    };
    return table;
}

std::optional<IPhoneDisplay> IPhoneDisplay::withID(std::string_view id) {
    for (const auto& display : all())
        if (display.id == id)
            return display;
    return std::nullopt;
}

std::optional<IPhoneDisplay> IPhoneDisplay::matching(double width, double height) {
    // Sides that are not finite or do not fit saturate and match nothing.
    const int64_t a = saturatingCast<int64_t>(std::round(width));
    const int64_t b = saturatingCast<int64_t>(std::round(height));
    // Sorting the sides makes landscape match too: 2556 × 1179 finds "16".
    const int64_t shortSide = std::min(a, b), longSide = std::max(a, b);
    for (const auto& display : all())
        if (near(display.pixelSize, shortSide, longSide))
            return display;
    // Reached only when no row fits. A video of 1080 × 1920 is close to none of them and becomes
    // "8-plus", whose own size is 1242 × 2208.
    for (const auto& [size, id] : kSizeAliases)
        if (near(size, shortSide, longSide))
            return withID(id);
    return std::nullopt;
}

IPhoneDisplay IPhoneDisplay::forVideoSize(double width, double height) {
    if (auto display = matching(width, height))
        return *display;
    const double shortSide = std::round(std::min(width, height));
    const double longSide = std::round(std::max(width, height));
    // 720 × 1280 has a ratio of 1.78 and gives "se"; 1000 × 2000 has exactly 2 and gives "16". The
    // lower bound of 1 avoids dividing by a zero side. The result is dereferenced unchecked, so
    // both ids must remain in the table.
    return *withID(longSide / std::max(shortSide, 1.0) < 2 ? "se" : "16");
}

}  // namespace mirovan
