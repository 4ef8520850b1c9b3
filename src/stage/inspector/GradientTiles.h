#pragma once

#include <QWidget>

#include <vector>

#include "stage/inspector/PresetTiles.h"

class QPushButton;

namespace mirovan {

// The gradient presets as tiles, three a row: the first six, or all after "Show All";
// a click makes the stage background that gradient.
class GradientTiles : public QWidget {
public:
    static constexpr int kCollapsedCount = 6;

    explicit GradientTiles(AppearanceSettings& settings, QWidget* parent = nullptr);
    // Marks the tile of the look's gradient.
    void refresh();
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }

    const std::vector<BackgroundTile*>& tiles() const { return m_presets.tiles(); }
    QPushButton* toggle() const { return m_toggle; }

private:
    PresetTiles m_presets;
    QPushButton* m_toggle;
    bool m_expanded = false;
};

}  // namespace mirovan
