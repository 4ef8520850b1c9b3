/*
 * Keeps three forms of one colour in step: the caller's selection, the working hue, saturation and
 * brightness, and the hex text. The single-component setters clamp their value and go through
 * setColor, which writes nothing when the colour is unchanged. Swatches and accepted hex text go
 * through selectSwatch, which writes the given colour itself first.
 */
#include "ui/ColorPickerState.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

ColorPickerState::ColorPickerState(std::function<RGBAColor()> selection, std::function<void(const RGBAColor&)> select)
    : m_selection(std::move(selection)), m_select(std::move(select)) {
    // The selection is read into the working colour just this once; a later change made by the
    // caller does not move it.
    const RGBAColor current = m_selection();
    m_color = HSBColor::of(current);
    m_hexText = current.hex();
}

void ColorPickerState::setColor(const HSBColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    const RGBAColor rgba = m_color.rgba();
    m_select(rgba);
    m_hexText = rgba.hex();
}

void ColorPickerState::setSaturation(double saturation) {
    setColor({m_color.hue, std::clamp(saturation, 0.0, 1.0), m_color.brightness});
}

void ColorPickerState::setBrightness(double brightness) {
    setColor({m_color.hue, m_color.saturation, std::clamp(brightness, 0.0, 1.0)});
}

void ColorPickerState::setHue(double hue) {
    setColor({std::clamp(hue, 0.0, 1.0), m_color.saturation, m_color.brightness});
}

void ColorPickerState::selectSwatch(const RGBAColor& swatch) {
    const HSBColor hsb = HSBColor::of(swatch);
    const bool changes = hsb != m_color;
    // Written even when the working colour already equals the swatch, where setColor would return
    // without calling the caller.
    m_select(swatch);
    m_hexText = swatch.hex();
    // A new working colour writes the selection again, from hue, saturation and brightness.
    if (changes)
        setColor(hsb);
}

void ColorPickerState::applyHexText() {
    const std::optional<RGBAColor> parsed = RGBAColor::fromHex(m_hexText);
    if (!parsed) {
        // Text that does not parse gives way to the caller's present colour; the working colour
        // stays as it was.
        m_hexText = m_selection().hex();
        return;
    }
    selectSwatch(*parsed);
}

bool ColorPickerState::isSelected(const RGBAColor& swatch) const {
    // Read afresh on each call, so the mark follows changes made outside the picker.
    const RGBAColor current = m_selection();
    return std::abs(current.red - swatch.red) <= 0.01 && std::abs(current.green - swatch.green) <= 0.01 &&
           std::abs(current.blue - swatch.blue) <= 0.01;
}

const std::vector<RGBAColor>& ColorPickerState::swatchPalette() {
    // Built on the first call. The parse result is dereferenced unchecked, so each entry must be a
    // valid hex colour.
    static const std::vector<RGBAColor> palette = [] {
        std::vector<RGBAColor> colors;
        for (const char* hex : {"FFFFFF", "D1D1D6", "8E8E93", "48484A", "1C1C1E", "000000", "FF3B30", "FF9500",
                                "FFCC00", "34C759", "00C7BE", "30B0C7", "007AFF", "5856D6", "AF52DE", "FF2D55",
                                "FFD6B8", "F7D5DC", "E9C3EC", "C7B8F2", "CFE0FF", "B9E6D8", "F5E6C8", "A2845E"})
            colors.push_back(*RGBAColor::fromHex(hex));
        return colors;
    }();
    return palette;
}

}  // namespace mirovan
