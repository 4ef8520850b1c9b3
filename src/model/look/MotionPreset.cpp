/*
 * Builds the table of animated backgrounds from hex text on first use and answers lookups by index
 * and the list of names from it. The table is built once and lives until the program ends, so
 * references to its presets stay valid. A style travels through JSON as its enumerator's number,
 * which is checked before it is cast back.
 */
#include "model/look/MotionPreset.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace mirovan {

namespace {

// Turns one table row into a preset. Hex text that does not parse raises no error: a bad palette
// entry is dropped, which shortens the colour list, and a bad base leaves the opaque black set at
// the start.
MotionPreset make(int id, std::string_view name, MotionStyle style, std::initializer_list<std::string_view> palette,
                  std::string_view base, double speed, double grain, double scale) {
    MotionPreset preset{id, std::string(name), style, {}, RGBAColor{0, 0, 0, 1}, speed, grain, scale};
    for (auto hex : palette)
        if (auto color = RGBAColor::fromHex(hex))
            preset.colors.push_back(*color);
    if (auto color = RGBAColor::fromHex(base))
        preset.base = *color;
    return preset;
}

std::vector<MotionPreset> buildTable() {
    using S = MotionStyle;
    // Each id is typed by hand and must equal the row's position, because lookup goes by position
    // and does not look at the id.
    return {
        make(0, "Velvet", S::mesh, {"6A00F4", "DB00B6", "2D00F7", "FF7AA2"}, "000000", 1.0, 0.05, 1.0),
        make(1, "Peach", S::mesh, {"FFD6C9", "FFB4A2", "F5E6E8", "D5C6E0", "FFE5B4"}, "000000", 0.8, 0.04, 1.0),
        make(2, "Lagoon", S::mesh, {"00B4D8", "0077B6", "90E0EF", "48CAE4", "023E8A"}, "000000", 1.0, 0.04, 1.0),
        make(3, "Ember", S::grain, {"FF5400", "FF0054", "390099"}, "0B0614", 1.0, 0.14, 1.0),
        make(4, "Noir", S::grain, {"3A86FF", "8338EC", "0A0A0A"}, "050508", 1.0, 0.15, 1.0),
        make(5, "Marble", S::warp, {"F8F7FF", "E2DFF7", "B8B1E3", "8E86C9"}, "000000", 1.0, 0.03, 2.2),
        make(6, "Nebula", S::warp, {"0D0221", "3B0A57", "A3176D", "F7567C", "FFC48C"}, "000000", 1.0, 0.05, 2.6),
        make(7, "Chrome", S::metal, {"B8C6FF", "F2D7FF", "C7F0FF", "FFE3C2"}, "101218", 1.0, 0.03, 1.0),
        make(8, "Dusk Dither", S::dither, {"120E2B", "5C2A9D", "FF6B6B", "FFD93D"}, "000000", 1.0, 0.0, 1.0),
        make(9, "Halftone", S::halftone, {"FF4D6D", "FF8FA3", "FFD6A5"}, "14111F", 1.0, 0.0, 1.0),
        make(10, "Rays", S::rays, {"FFF4D6", "FFB86B", "FF6B9E", "7B61FF"}, "07060D", 1.0, 0.06, 1.0),
        make(11, "Eclipse", S::smokeRing, {"7DF9FF", "FFFFFF", "FFB347", "C77DFF"}, "030305", 1.0, 0.05, 1.0),
        make(12, "Aurora", S::aurora, {"00F5A0", "00D9F5", "7B61FF", "F72585"}, "040714", 1.0, 0.04, 1.0),
        make(13, "Topo", S::contours, {"0F172A", "1E3A8A", "38BDF8", "E0F2FE"}, "000000", 1.0, 0.02, 1.0),
        make(14, "Lava", S::metaballs, {"FF7B00", "FF006E", "FFBE0B"}, "120612", 1.0, 0.04, 1.0),
        make(15, "Silk", S::silk, {"1B1035", "5B2A86", "C04CFD", "FF9ECD"}, "000000", 1.0, 0.03, 1.0),
    };
}

}  // namespace

const std::vector<MotionPreset>& MotionPreset::all() {
    static const std::vector<MotionPreset> table = buildTable();
    return table;
}

const MotionPreset& MotionPreset::preset(int index) {
    const auto& table = all();
    // Sixteen rows make 15 the last index, so 20 selects Silk and -4 selects Velvet.
    return table[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(table.size()) - 1))];
}

std::string MotionPreset::namesList() {
    std::string names;
    for (const auto& preset : all()) {
        // Only the first name finds the text empty, so no separator leads or trails.
        if (!names.empty())
            names += ", ";
        names += preset.name;
    }
    return names;
}

MotionStyle JsonCoder<MotionStyle>::decode(JsonNode json) {
    const int raw = decodeJson<int>(json);
    // silk is the last enumerator, with value 11, so 11 passes and 12 throws. A style added after
    // it must take its place in this test or it would be rejected, and reordering the enumerators
    // changes what saved numbers mean.
    if (raw < 0 || raw > static_cast<int>(MotionStyle::silk))
        throw JsonDecodeError("unknown MotionStyle " + std::to_string(raw));
    return static_cast<MotionStyle>(raw);
}

}  // namespace mirovan
