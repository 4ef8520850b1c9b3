#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/HSBColor.h"

namespace mirovan {

// What the colour picker edits: the caller's colour (read and written through the two
// functions), the picker's working hue, saturation and brightness, and the hex field's
// text. Every change of the working colour writes the caller's colour at once, opaque,
// recomputed from hue, saturation and brightness.
class ColorPickerState {
public:
    ColorPickerState(std::function<RGBAColor()> selection, std::function<void(const RGBAColor&)> select);

    const HSBColor& color() const { return m_color; }
    const std::string& hexText() const { return m_hexText; }
    RGBAColor selection() const { return m_selection(); }

    // The square and the slider.
    void setColor(const HSBColor& color);
    void setSaturation(double saturation);
    void setBrightness(double brightness);
    void setHue(double hue);
    void selectSwatch(const RGBAColor& swatch);
    void setHexText(std::string text) { m_hexText = std::move(text); }
    // Return in the hex field: a valid colour is taken, anything else is put back.
    void applyHexText();
    // Within 0.01 per component of the selection (alpha not compared).
    bool isSelected(const RGBAColor& swatch) const;

    // The 24 preset colours of the swatch grid.
    static const std::vector<RGBAColor>& swatchPalette();

private:
    std::function<RGBAColor()> m_selection;
    std::function<void(const RGBAColor&)> m_select;
    HSBColor m_color;
    std::string m_hexText;
};

}  // namespace mirovan
