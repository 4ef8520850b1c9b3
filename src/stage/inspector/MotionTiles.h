#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "stage/inspector/PresetTiles.h"

namespace mirovan {

// The animated background presets as live tiles, three a row; a click makes the stage
// background that preset. One timer steps every tile at 30 frames a second, only while
// the grid is shown, and only tiles on screen are drawn again.
class MotionTiles : public QWidget {
public:
    static constexpr int kFramesPerSecond = 30;
    // How many points of a tile share one pixel of its moving picture.
    static constexpr double kPointsPerPixel = 2;

    explicit MotionTiles(AppearanceSettings& settings, QWidget* parent = nullptr);
    // Marks the tile of the look's preset.
    void refresh();
    // Moves the animation to now and redraws the tiles on screen.
    void step();
    bool isAnimating() const { return m_clock.isActive(); }

    const std::vector<BackgroundTile*>& tiles() const { return m_presets.tiles(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::vector<PresetTiles::Preset> motionPresets();

    double m_time = 0;  // seconds of animation shown
    QTimer m_clock;
    QElapsedTimer m_started;
    PresetTiles m_presets;
};

}  // namespace mirovan
