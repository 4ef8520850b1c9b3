#include "stage/inspector/GradientTiles.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "media/scene/paint/GradientPainter.h"
#include "model/look/GradientPreset.h"
#include "stage/inspector/BackgroundTile.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

GradientTiles::GradientTiles(AppearanceSettings& settings, QWidget* parent) : QWidget(parent), m_settings(settings) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(6);
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    const auto& presets = GradientPreset::all();
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const GradientPreset& preset = presets[i];
        auto* tile = new BackgroundTile(QString::fromStdString(preset.name),
                                        [&preset](QSize pixels) { return meshGradientImage(preset, pixels); }, this);
        const int id = preset.id;
        connect(tile, &QAbstractButton::clicked, this, [this, id] {
            // Two writes, as a user would make them: the kind, then the preset.
            m_settings.update([](Appearance& a) { a.backgroundKind = BackgroundKind::gradient; });
            m_settings.update([id](Appearance& a) { a.gradientIndex = id; });
        });
        grid->addWidget(tile, static_cast<int>(i / 3), static_cast<int>(i % 3));
        m_tiles.push_back(tile);
    }
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    layout->addLayout(grid);

    m_toggle = new QPushButton(this);
    m_toggle->setFlat(true);
    m_toggle->setFixedHeight(28);
    m_toggle->setFocusPolicy(Qt::TabFocus);
    m_toggle->setLayoutDirection(Qt::RightToLeft);  // the chevron after the words
    m_toggle->setVisible(static_cast<int>(presets.size()) > kCollapsedCount);
    connect(m_toggle, &QPushButton::clicked, this, [this] { setExpanded(!m_expanded); });
    layout->addWidget(m_toggle);
    setExpanded(false);
    refresh();
}

void GradientTiles::setExpanded(bool expanded) {
    m_expanded = expanded;
    for (std::size_t i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setVisible(expanded || static_cast<int>(i) < kCollapsedCount);
    m_toggle->setText(expanded ? QStringLiteral("Show Less")
                               : QStringLiteral("Show All %1 Gradients").arg(m_tiles.size()));
    m_toggle->setIcon(symbolIcon(expanded ? "chevron.up" : "chevron.down"));
}

void GradientTiles::refresh() {
    const Appearance& look = m_settings.value();
    for (std::size_t i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setSelected(look.backgroundKind == BackgroundKind::gradient &&
                                look.gradientIndex == GradientPreset::all()[i].id);
}

}  // namespace mirovan
