#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "model/look/RGBAColor.h"

namespace mirovan {

// One round swatch of the row: a preset's colour with a hairline edge, or (without a
// colour) the rainbow that stands for any other colour; ringed in the accent colour
// when it stands for the colour shown.
class ColorSwatch : public QAbstractButton {
public:
    explicit ColorSwatch(std::optional<RGBAColor> color, QWidget* parent = nullptr);
    void setRinged(bool ringed);
    bool isRinged() const { return m_ringed; }

    QSize sizeHint() const override { return {side, side}; }

    static constexpr int disc = 15;
    static constexpr int padding = 2;
    static constexpr int side = disc + 2 * padding;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<RGBAColor> m_color;
    bool m_ringed = false;
};

// A row of preset colour swatches and a last one for any other colour (opening the
// colour picker). The presets within 0.01 of the colour shown on red, green and blue
// are ringed, alpha aside; the custom swatch is ringed when none is.
class ColorSwatchRow : public QWidget {
public:
    ColorSwatchRow(std::vector<RGBAColor> presets, std::function<RGBAColor()> color,
                   std::function<void(const RGBAColor&)> choose, QWidget* parent = nullptr);
    // Shows the current colour again.
    void refresh();

    static bool matches(const RGBAColor& selection, const RGBAColor& preset);
    bool isCustom() const;
    // The custom colour's picker is open.
    bool isCustomPresented() const;

    ColorSwatch* preset(std::size_t index) const { return m_presets.at(index); }
    ColorSwatch* custom() const { return m_custom; }

private:
    std::vector<RGBAColor> m_colors;
    std::function<RGBAColor()> m_color;
    std::function<void(const RGBAColor&)> m_choose;
    std::vector<ColorSwatch*> m_presets;
    ColorSwatch* m_custom;
    QPointer<QWidget> m_picker;
};

}  // namespace mirovan
