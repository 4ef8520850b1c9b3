#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "model/look/AppearanceSettings.h"

namespace mirovan {

class BackgroundTile;

// The animated background presets as live tiles, three a row; a click makes the stage
// background that preset. One timer steps every tile at 30 frames a second, only while
// the grid is shown, and only tiles on screen are drawn again.
class MotionTiles : public QWidget {
public:
    static constexpr int kFramesPerSecond = 30;

    explicit MotionTiles(AppearanceSettings& settings, QWidget* parent = nullptr);
    // Marks the tile of the look's preset.
    void refresh();
    // Moves the animation to now and redraws the tiles on screen.
    void step();
    bool isAnimating() const { return m_clock.isActive(); }

    const std::vector<BackgroundTile*>& tiles() const { return m_tiles; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    AppearanceSettings& m_settings;
    std::vector<BackgroundTile*> m_tiles;
    QTimer m_clock;
    QElapsedTimer m_started;
    double m_time = 0;  // seconds of animation shown
};

}  // namespace mirovan
