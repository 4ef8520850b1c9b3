#include "stage/inspector/ColorSwatchRow.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

#include "ui/ColorPickerPopover.h"

namespace mirovan {
namespace {

QIcon swatchIcon(const RGBAColor& color, bool chosen) {
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(chosen ? QColor(10, 132, 255) : QColor(128, 128, 128), chosen ? 2 : 1));
    painter.setBrush(QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha)));
    painter.drawEllipse(QRectF(1.5, 1.5, 15, 15));
    return QIcon(pixmap);
}

QToolButton* swatch(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

}  // namespace

ColorSwatchRow::ColorSwatchRow(std::vector<RGBAColor> presets, std::function<RGBAColor()> color,
                               std::function<void(const RGBAColor&)> choose, QWidget* parent)
    : QWidget(parent), m_colors(std::move(presets)), m_color(std::move(color)), m_choose(std::move(choose)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (const RGBAColor& preset : m_colors) {
        QToolButton* button = swatch(this);
        connect(button, &QToolButton::clicked, this, [this, preset] { m_choose(preset); });
        layout->addWidget(button);
        m_presets.push_back(button);
    }
    m_custom = swatch(this);
    m_custom->setToolTip(QStringLiteral("Custom Color"));
    connect(m_custom, &QToolButton::clicked, this, [this] {
        auto* popover = new ColorPickerPopover(m_color, m_choose, this);
        popover->setAttribute(Qt::WA_DeleteOnClose);
        popover->showBelow(m_custom);
    });
    layout->addWidget(m_custom);
    layout->addStretch(1);
    refresh();
}

void ColorSwatchRow::refresh() {
    const RGBAColor current = m_color();
    bool presetChosen = false;
    for (std::size_t i = 0; i < m_colors.size(); ++i) {
        const bool chosen = current == m_colors[i];
        presetChosen = presetChosen || chosen;
        m_presets[i]->setIcon(swatchIcon(m_colors[i], chosen));
    }
    m_custom->setIcon(swatchIcon(current, !presetChosen));
}

}  // namespace mirovan
