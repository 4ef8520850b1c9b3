#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "model/look/RGBAColor.h"

class QToolButton;

namespace mirovan {

// A row of preset colour dots and one dot for any other colour (opening the colour
// picker); the dot of the colour shown is ringed.
class ColorSwatchRow : public QWidget {
public:
    ColorSwatchRow(std::vector<RGBAColor> presets, std::function<RGBAColor()> color,
                   std::function<void(const RGBAColor&)> choose, QWidget* parent = nullptr);
    // Shows the current colour again.
    void refresh();
    QToolButton* preset(std::size_t index) const { return m_presets.at(index); }

private:
    std::vector<RGBAColor> m_colors;
    std::function<RGBAColor()> m_color;
    std::function<void(const RGBAColor&)> m_choose;
    std::vector<QToolButton*> m_presets;
    QToolButton* m_custom;
};

}  // namespace mirovan
