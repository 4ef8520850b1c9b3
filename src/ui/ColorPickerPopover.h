#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "ui/ColorPickerState.h"
#include "ui/Popover.h"

class QLineEdit;

namespace mirovan {

// The square of saturation (left to right) and brightness (top to bottom) for the
// working hue; a press or drag anywhere sets both.
class SaturationBrightnessPad : public QWidget {
public:
    explicit SaturationBrightnessPad(ColorPickerState& state, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {232, 120}; }

    std::function<void()> onChange;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void pick(QPointF at);
    ColorPickerState& m_state;
};

// The hue track with its thumb; a press or drag sets the hue, pinned at the ends.
class HueSlider : public QWidget {
public:
    explicit HueSlider(ColorPickerState& state, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {232, 16}; }

    std::function<void()> onChange;

    static constexpr int thumb = 16;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void pick(double x);
    ColorPickerState& m_state;
};

// The full colour picker: the 24 preset swatches, the saturation and brightness square,
// the hue slider and the hex field. Every change is written to the caller's colour at
// once; closing keeps the last one.
class ColorPickerPopover : public Popover {
public:
    ColorPickerPopover(std::function<RGBAColor()> selection, std::function<void(const RGBAColor&)> select,
                       QWidget* parent = nullptr);

    ColorPickerState& state() { return m_state; }
    SaturationBrightnessPad& pad() { return *m_pad; }
    HueSlider& hueSlider() { return *m_hue; }
    QLineEdit& hexField() { return *m_hex; }
    const std::vector<QWidget*>& swatches() const { return m_swatches; }

    // Shows the state again after a change.
    void refresh();

private:
    ColorPickerState m_state;
    SaturationBrightnessPad* m_pad = nullptr;
    HueSlider* m_hue = nullptr;
    QLineEdit* m_hex = nullptr;
    QWidget* m_preview = nullptr;
    std::vector<QWidget*> m_swatches;
};

}  // namespace mirovan
