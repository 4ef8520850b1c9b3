#pragma once

#include <vector>

#include "model/look/AppearanceSettings.h"
#include "stage/inspector/BackgroundTile.h"

class QGridLayout;

namespace mirovan {

// The tiles of one kind of background preset, three a row. A click stores the kind and
// then the preset's number in the look (two writes, as a user would make them); the tile
// of the look's own preset is marked while the look has that kind.
class PresetTiles {
public:
    struct Preset {
        QString name;
        int id = 0;
        BackgroundTile::Paint paint;
    };

    PresetTiles(AppearanceSettings& settings, BackgroundKind kind, int Appearance::*chosen,
                const std::vector<Preset>& presets, QWidget* parent);
    void refresh();

    QGridLayout* grid() const { return m_grid; }
    const std::vector<BackgroundTile*>& tiles() const { return m_tiles; }

private:
    AppearanceSettings& m_settings;
    BackgroundKind m_kind;
    int Appearance::*m_chosen;
    std::vector<int> m_ids;
    std::vector<BackgroundTile*> m_tiles;
    QGridLayout* m_grid;
};

}  // namespace mirovan
