/*
 * Keeps the built-in gradients as compact 24-bit constants and turns them into colour objects
 * once, when the table is first asked for. Lookups by index go through that table, which lives
 * until the program ends, so the references handed out stay valid. The mesh points are one shared
 * array, tied to a preset's colours by position alone.
 */
#include "model/look/GradientPreset.h"

#include <algorithm>
#include <cstdint>

namespace mirovan {

namespace {

// 24-bit sRGB colours in the order of the mesh points; a preset's id is its position.
struct PresetValues {
    const char* name;
    std::array<std::uint32_t, 9> colors;
};

// Inserting or reordering rows changes which gradient an already saved index selects, so a new row
// belongs at the end.
constexpr PresetValues kPresets[] = {
    {"Peach Haze", {0xFFD6B8, 0xFFB199, 0xF6C6D9, 0xFF9E80, 0xF7A6B8, 0xC9B6F2, 0xFFE3C7, 0xE8A8D0, 0xB9A7EE}},
    {"Midnight", {0x0C0D14, 0x2B2F6B, 0x0C0D14, 0x0A0B11, 0x171A36, 0x0B0C12, 0x060608, 0x0A0B10, 0x060608}},
    {"Ember", {0x0A0606, 0x140909, 0x0A0606, 0x2A0C06, 0x5E1A0A, 0x220A07, 0xB8360F, 0xF2731C, 0x8E220C}},
    {"Lilac Dusk", {0xE6DDFB, 0xC7B8F2, 0xA99BE6, 0xB7A6EC, 0x8F7BD8, 0x6E61C4, 0x7A6BCB, 0x5646A8, 0x3B2F86}},
    {"Rose Quartz", {0xFBE7EF, 0xF5CFE0, 0xEAD9F7, 0xF7D5DC, 0xE9C3EC, 0xF3E6F0, 0xFFF1E6, 0xF1D2E6, 0xDCCDF5}},
    {"Aurora", {0x04121A, 0x0B3B4A, 0x061A24, 0x0E5C5A, 0x2BB39A, 0x3D2A7A, 0x050B14, 0x1E7F8C, 0x2A1450}},
    {"Crimson", {0x14030A, 0x3A0716, 0x14030A, 0x5C0A1E, 0xC1122F, 0x7A0C24, 0x0C0206, 0x8E1026, 0x1A0409}},
    {"Apricot", {0xFFF3E4, 0xFFE0C2, 0xFFD1B0, 0xFFE8D2, 0xFFC49E, 0xFBB396, 0xFFF0E0, 0xFCCFB8, 0xF5A99A}},
    {"Deep Ocean", {0x050A1A, 0x0B1D45, 0x06112B, 0x0A1E4F, 0x1B3F8F, 0x0C2560, 0x040914, 0x0E2A6B, 0x050C1F}},
    {"Plum", {0x1A0716, 0x3B0E36, 0x1C0718, 0x4A1245, 0x8C2A7A, 0x3F0F3B, 0x14050F, 0x5A1650, 0x1A0614}},
    {"Amber Glow", {0x0B0906, 0x151008, 0x0B0906, 0x2B1A08, 0x6B420F, 0x241507, 0xB7791C, 0xF0B23A, 0x8F5A14}},
    {"Sunrise", {0xFFF4D6, 0xFFE2A8, 0xFFD0B5, 0xFFD37A, 0xFFB08A, 0xF9A3B5, 0xFFE6B8, 0xFFC1A6, 0xF2A6C8}},
    {"Pearl", {0xFFFFFF, 0xF4F4F6, 0xECECEF, 0xF7F7F9, 0xE6E6EA, 0xDDDDE2, 0xFCFCFD, 0xEEEEF1, 0xE3E3E8}},
    {"Graphite Glow", {0x121214, 0x2A2B30, 0x121214, 0x17181B, 0x3A3C44, 0x1A1B1F, 0x0B0B0C, 0x1E1F23, 0x0B0B0C}},
    {"Tropic", {0x00B3A4, 0x3FD1B5, 0xF9E27A, 0x008F9A, 0x2EC4B6, 0xFFC857, 0x006D8F, 0x00A6A6, 0xFF9F43}},
    {"Neon Night", {0x0A0620, 0x2A0B5E, 0x0A0620, 0x4B12B8, 0xD41FB0, 0x1F3BE0, 0x06031A, 0x7A1FD6, 0x0B1A6B}},
    {"Forest", {0x06140C, 0x0E2E1A, 0x06140C, 0x14452A, 0x2F8F4E, 0x16502E, 0x040C07, 0x1E6B3A, 0x07170D}},
};

// Splits the number into its three bytes and scales each to 0…1, fully opaque: 0xFFD6B8 gives 1,
// 214/255 ≈ 0.839 and 184/255 ≈ 0.722.
RGBAColor colorOf(std::uint32_t hex) {
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, 1};
}

}  // namespace

const std::array<Point, 9>& GradientPreset::points() {
    // The outer eight points lie on the border, so the mesh reaches all four edges; the inner one
    // sits off centre.
    static const std::array<Point, 9> mesh{
        {{0, 0}, {0.55, 0}, {1, 0}, {0, 0.45}, {0.42, 0.58}, {1, 0.40}, {0, 1}, {0.60, 1}, {1, 1}}};
    return mesh;
}

const std::vector<GradientPreset>& GradientPreset::all() {
    static const std::vector<GradientPreset> table = [] {
        std::vector<GradientPreset> presets;
        for (const PresetValues& values : kPresets) {
            // The size before the push is the row's position, so ids run from 0 without gaps.
            GradientPreset preset{static_cast<int>(presets.size()), values.name, {}};
            std::transform(values.colors.begin(), values.colors.end(), preset.colors.begin(), colorOf);
            presets.push_back(std::move(preset));
        }
        return presets;
    }();
    return table;
}

const GradientPreset& GradientPreset::preset(int index) {
    const auto& table = all();
    // The last index is 16, so -1 selects Peach Haze and 99 selects Forest.
    return table[std::size_t(std::clamp(index, 0, int(table.size()) - 1))];
}

}  // namespace mirovan
