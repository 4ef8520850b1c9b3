/*
 * Builds a grid of preset tiles whose clicks write the look, and marks the chosen one when
 * refresh() is called. Tiles and ids are parallel vectors filled in the same loop, so index i
 * means the same preset in both.
 */
#include "stage/inspector/PresetTiles.h"

#include <QGridLayout>

namespace mirovan {
namespace {

constexpr int kColumns = 3;

}  // namespace

PresetTiles::PresetTiles(AppearanceSettings& settings, BackgroundKind kind, int Appearance::*chosen,
                         const std::vector<Preset>& presets, QWidget* parent)
    : m_settings(settings), m_kind(kind), m_chosen(chosen), m_grid(new QGridLayout) {
    m_grid->setSpacing(6);
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const Preset& preset = presets[i];
        auto* tile = new BackgroundTile(preset.name, preset.paint, parent);
        // The connection ends with the tile, but the lambda uses this object, so the PresetTiles
        // must live as long as its tiles can be clicked.
        QObject::connect(tile, &QAbstractButton::clicked, tile, [this, id = preset.id] {
            m_settings.update([this](Appearance& a) { a.backgroundKind = m_kind; });
            m_settings.update([this, id](Appearance& a) { a.*m_chosen = id; });
        });
        // Fills row by row: index 4 lands in row 4 / 3 = 1, column 4 % 3 = 1.
        m_grid->addWidget(tile, static_cast<int>(i) / kColumns, static_cast<int>(i) % kColumns);
        m_tiles.push_back(tile);
        m_ids.push_back(preset.id);
    }
    for (int column = 0; column < kColumns; ++column)
        m_grid->setColumnStretch(column, 1);
}

void PresetTiles::refresh() {
    const Appearance& look = m_settings.value();
    for (std::size_t i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setSelected(look.backgroundKind == m_kind && look.*m_chosen == m_ids[i]);
}

}  // namespace mirovan
