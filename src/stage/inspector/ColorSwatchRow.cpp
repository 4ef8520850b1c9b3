/*
 * Offers preset colours and a custom picker as round buttons without keeping a copy of the chosen
 * colour. The row reads the colour through m_color and hands each choice to m_choose. A click does
 * not move the ring: refresh() does, by comparing the current colour with the presets. The owner
 * therefore has to call refresh() after the colour changes.
 */
#include "stage/inspector/ColorSwatchRow.h"

#include <QConicalGradient>
#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/ColorPickerPopover.h"

namespace mirovan {
namespace {

constexpr double kMatchTolerance = 0.01;
constexpr double kHairline = 0.5;
constexpr double kRing = 2;

// The rainbow of the custom swatch, clockwise from the right: the system's red, yellow,
// green, cyan, blue and purple, and red again.
QConicalGradient rainbow(QPointF centre) {
    static const QColor colours[] = {{255, 59, 48}, {255, 204, 0}, {40, 205, 65}, {90, 200, 245},
                                     {0, 122, 255}, {175, 82, 222}, {255, 59, 48}};
    // Qt's conical gradient runs counter-clockwise on the screen: the stops go backwards.
    QConicalGradient gradient(centre, 0);
    constexpr int last = int(std::size(colours)) - 1;
    // Entry 0 goes to stop 1.0 and the last entry to 0.0. Entry 1 lands at 1 - 1/6, about 0.83,
    // which is 300 degrees counter-clockwise or 60 clockwise. Both ends are the same red, so no
    // seam shows at the right.
    for (int i = 0; i <= last; ++i)
        gradient.setColorAt(1.0 - double(i) / last, colours[i]);
    return gradient;
}

}  // namespace

ColorSwatch::ColorSwatch(std::optional<RGBAColor> color, QWidget* parent) : QAbstractButton(parent), m_color(color) {
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(side, side);
    // A swatch without a colour is the custom one; preset swatches get no name or tooltip here.
    if (!color) {
        setToolTip(QStringLiteral("Custom color"));
        setAccessibleName(QStringLiteral("Custom color"));
    }
}

void ColorSwatch::setRinged(bool ringed) {
    if (ringed == m_ringed)
        return;
    m_ringed = ringed;
    setAccessibleDescription(ringed ? QStringLiteral("selected") : QString());
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF discArea(padding, padding, disc, disc);
    painter.setPen(Qt::NoPen);
    if (m_color) {
        // fromRgbF gives an invalid colour for an alpha outside 0 to 1, hence the clamp.
        painter.setBrush(QColor::fromRgbF(float(m_color->red), float(m_color->green), float(m_color->blue),
                                          float(std::clamp(m_color->alpha, 0.0, 1.0))));
        painter.drawEllipse(discArea);
        // The hairline edge, inside the disc.
        QColor separator = palette().color(QPalette::WindowText);
        separator.setAlphaF(0.25);
        painter.setPen(QPen(separator, kHairline));
        painter.setBrush(Qt::NoBrush);
        // A stroke is centred on its path, so moving in by half its width keeps it from widening
        // the disc.
        painter.drawEllipse(discArea.adjusted(kHairline / 2, kHairline / 2, -kHairline / 2, -kHairline / 2));
    } else {
        painter.setBrush(rainbow(discArea.center()));
        painter.drawEllipse(discArea);
    }
    if (m_ringed) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), kRing));
        painter.setBrush(Qt::NoBrush);
        // The 2-wide ring fills the padding exactly: it covers 0 to 2 from the edge, and the disc
        // begins at 2.
        painter.drawEllipse(QRectF(rect()).adjusted(kRing / 2, kRing / 2, -kRing / 2, -kRing / 2));
    }
}

ColorSwatchRow::ColorSwatchRow(std::vector<RGBAColor> presets, std::function<RGBAColor()> color,
                               std::function<void(const RGBAColor&)> choose, QWidget* parent)
    : QWidget(parent), m_colors(std::move(presets)), m_color(std::move(color)), m_choose(std::move(choose)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Adds to m_presets in the order of m_colors; refresh() relies on equal indices in both lists.
    for (const RGBAColor& preset : m_colors) {
        auto* button = new ColorSwatch(preset, this);
        connect(button, &QAbstractButton::clicked, this, [this, preset] { m_choose(preset); });
        layout->addWidget(button);
        m_presets.push_back(button);
    }
    m_custom = new ColorSwatch(std::nullopt, this);
    connect(m_custom, &QAbstractButton::clicked, this, [this] {
        // m_picker is a QPointer, so it turns null when a closed picker deletes itself. One that
        // still exists is closed first, which keeps a second click from stacking another on top.
        if (m_picker)
            m_picker->close();
        // The picker gets the row's own getter and setter, so a custom colour takes the same path
        // as a preset.
        auto* picker = new ColorPickerPopover(m_color, m_choose, this);
        picker->setAttribute(Qt::WA_DeleteOnClose);
        picker->showBelow(m_custom);
        m_picker = picker;
    });
    layout->addWidget(m_custom);
    layout->addStretch(1);
    // Calls m_color at once, so the getter has to work before the constructor returns.
    refresh();
}

bool ColorSwatchRow::matches(const RGBAColor& selection, const RGBAColor& preset) {
    // A hair over the tolerance: decimals such as 0.51 and 0.5 differ by a little more
    // than 0.01 in binary.
    const auto near = [](double a, double b) { return std::abs(a - b) <= kMatchTolerance + 1e-9; };
    // All three channels have to be near. With the preset 0.97, 0.97, 0.98, a red of 0.98 still
    // matches and a red of 0.99 does not.
    return near(selection.red, preset.red) && near(selection.green, preset.green) && near(selection.blue, preset.blue);
}

bool ColorSwatchRow::isCustomPresented() const { return m_picker && m_picker->isVisible(); }

bool ColorSwatchRow::isCustom() const {
    const RGBAColor current = m_color();
    // With no presets at all, none_of is true and the colour counts as custom.
    return std::none_of(m_colors.begin(), m_colors.end(),
                        [&current](const RGBAColor& preset) { return matches(current, preset); });
}

void ColorSwatchRow::refresh() {
    const RGBAColor current = m_color();
    // Each preset is judged on its own, so two presets close to each other can both be ringed.
    for (std::size_t i = 0; i < m_colors.size(); ++i)
        m_presets[i]->setRinged(matches(current, m_colors[i]));
    m_custom->setRinged(isCustom());
}

}  // namespace mirovan
