/*
 * Shows the gradient presets in a grid that a button below folds and unfolds. PresetTiles makes
 * the tiles and ties them to the look's gradient index, while this widget only decides which of
 * them are visible. Folding hides tiles without destroying them.
 */
#include "stage/inspector/GradientTiles.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "media/scene/paint/GradientPainter.h"
#include "model/look/GradientPreset.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

std::vector<PresetTiles::Preset> gradientPresets() {
    std::vector<PresetTiles::Preset> presets;
    // Each closure keeps a reference to its preset, so the list behind GradientPreset::all() has
    // to outlive the tiles. The picture is made when the closure is called, at the pixel size
    // asked for then.
    for (const GradientPreset& preset : GradientPreset::all())
        presets.push_back({QString::fromStdString(preset.name), preset.id,
                           [&preset](QSize pixels) { return meshGradientImage(preset, pixels); }});
    return presets;
}

}  // namespace

GradientTiles::GradientTiles(AppearanceSettings& settings, QWidget* parent)
    : QWidget(parent), m_presets(settings, BackgroundKind::gradient, &Appearance::gradientIndex, gradientPresets(), this) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(6);
    layout->addLayout(m_presets.grid());

    m_toggle = new QPushButton(this);
    m_toggle->setFlat(true);
    m_toggle->setFixedHeight(28);
    m_toggle->setFocusPolicy(Qt::TabFocus);
    m_toggle->setLayoutDirection(Qt::RightToLeft);  // the chevron after the words
    // With six presets or fewer there is nothing to unfold, so the button is hidden.
    m_toggle->setVisible(static_cast<int>(tiles().size()) > kCollapsedCount);
    connect(m_toggle, &QPushButton::clicked, this, [this] { setExpanded(!m_expanded); });
    layout->addWidget(m_toggle);
    // Sets the button's first text and icon as well as the tiles, so it needs both to exist.
    setExpanded(false);
    refresh();
}

// The count in the text is the total: with 20 presets the button reads "Show All 20 Gradients"
// while six are showing.
void GradientTiles::setExpanded(bool expanded) {
    m_expanded = expanded;
    for (std::size_t i = 0; i < tiles().size(); ++i)
        tiles()[i]->setVisible(expanded || static_cast<int>(i) < kCollapsedCount);
    m_toggle->setText(expanded ? QStringLiteral("Show Less")
                               : QStringLiteral("Show All %1 Gradients").arg(tiles().size()));
    m_toggle->setIcon(symbolIcon(expanded ? "chevron.up" : "chevron.down"));
}

void GradientTiles::refresh() { m_presets.refresh(); }

}  // namespace mirovan
