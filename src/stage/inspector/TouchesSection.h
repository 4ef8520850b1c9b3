#pragma once

#include <array>

#include "model/look/RGBAColor.h"
#include "stage/inspector/LookSectionPart.h"

class QCheckBox;
class QComboBox;
class QAbstractButton;
class QToolButton;

namespace mirovan {

class ColorSwatchRow;

// "Pointer & Touches": whether touches are drawn, their style and colour, whether the
// colour adapts to what lies under it, and whether the stage pointer glides.
class TouchesSection : public LookSectionPart {
public:
    static const std::array<RGBAColor, 5> kPresets;  // white, black, blue, orange, pink

    explicit TouchesSection(AppearanceSettings& settings, QWidget* parent = nullptr);
    void refresh() override;

    QCheckBox* showTouches() const { return m_showTouches; }
    QWidget* touchRows() const { return m_touchRows; }
    QComboBox* style() const { return m_style; }
    QAbstractButton* preset(std::size_t index) const;
    QCheckBox* adaptsColor() const { return m_adaptsColor; }
    QCheckBox* smoothMotion() const { return m_smoothMotion; }

private:
    QCheckBox* m_showTouches;
    QWidget* m_touchRows;  // shown only while touches are drawn
    QComboBox* m_style;
    ColorSwatchRow* m_color;
    QCheckBox* m_adaptsColor;
    QCheckBox* m_smoothMotion;
};

}  // namespace mirovan
