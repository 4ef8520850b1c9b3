#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

#include "model/project/webcam/WebcamBubble.h"

namespace mirovan {

class SegmentedPicker;

// The name a shape goes by in the pickers ("Circle", "Sunny", …).
QString webcamShapePickerLabel(WebcamShape shape);

// The shape's preview as the grid draws it: the outline at its own aspect (the adaptive
// one as if near the top-right corner, the bubble still at phase 0.8) fitted into `side`
// points, filled with the pickers' blue-to-violet gradient.
QImage webcamShapePreview(WebcamShape shape, int side, qreal devicePixelRatio = 1);

// One tile of the shape grid: the preview over its label, on a rounded plate that is
// stronger, with an accent ring, when the shape is the chosen one.
class WebcamShapeTile : public QAbstractButton {
public:
    WebcamShapeTile(WebcamShape shape, QWidget* parent = nullptr);
    WebcamShape shape() const { return m_shape; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

    // The plate behind the preview, centred at the top of the tile.
    static constexpr QSize plate{44, 40};
    static constexpr int previewSide = 32;
    static constexpr int labelGap = 4;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WebcamShape m_shape;
    bool m_selected = false;
};

// The grid of the twelve outlines, four to a row. It reads the bound shape on refresh()
// and writes it only when a tile is clicked.
class WebcamShapePicker : public QWidget {
public:
    WebcamShapePicker(std::function<WebcamShape()> selection, std::function<void(WebcamShape)> choose,
                      QWidget* parent = nullptr);
    void refresh();
    void choose(WebcamShape shape) { m_choose(shape); }
    WebcamShapeTile* tile(WebcamShape shape) const { return m_tiles[size_t(shape)]; }

private:
    std::function<WebcamShape()> m_selection;
    std::function<void(WebcamShape)> m_choose;
    std::array<WebcamShapeTile*, 12> m_tiles{};
};

// "Size" with the segments S, M, L, XL. A stored size between presets shows the nearest
// one and stays as it is until a segment is chosen.
class WebcamSizePicker : public QWidget {
public:
    struct Preset {
        const char* label;
        double size;
    };
    static constexpr std::array<Preset, 4> presets{{{"S", 0.18}, {"M", 0.26}, {"L", 0.36}, {"XL", 0.48}}};

    // The preset shown for `size`; on a tie the smaller one.
    static double nearestPreset(double size);

    WebcamSizePicker(std::function<double()> size, std::function<void(double)> setSize, QWidget* parent = nullptr);
    void refresh();
    SegmentedPicker& segments() const { return *m_segments; }

private:
    std::function<double()> m_size;
    SegmentedPicker* m_segments;
};

// "Style" with the segments None, Shadow and Border (a border comes with its shadow).
class WebcamStylePicker : public QWidget {
public:
    static int styleIndex(const WebcamBubble& bubble);
    // `bubble` with the style of `index`, every other field as it was.
    static WebcamBubble withStyleIndex(WebcamBubble bubble, int index);

    WebcamStylePicker(std::function<WebcamBubble()> bubble, std::function<void(const WebcamBubble&)> setBubble,
                      QWidget* parent = nullptr);
    void refresh();
    SegmentedPicker& segments() const { return *m_segments; }

private:
    std::function<WebcamBubble()> m_bubble;
    SegmentedPicker* m_segments;
};

}  // namespace mirovan
