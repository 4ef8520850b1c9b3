#pragma once

#include "stage/inspector/LookSectionPart.h"

class QCheckBox;
class QComboBox;

namespace mirovan {

class ValueSlider;

// "Zoom": how far and how softly the live camera zooms, what it aims at, and whether it
// zooms in on taps by itself; the footer names the gestures and keys that zoom.
class ZoomSection : public LookSectionPart {
public:
    explicit ZoomSection(AppearanceSettings& settings, QWidget* parent = nullptr);
    void refresh() override;

    ValueSlider* depth() const { return m_depth; }
    QComboBox* feel() const { return m_feel; }
    QComboBox* framing() const { return m_framing; }
    QCheckBox* zoomsOnTaps() const { return m_zoomsOnTaps; }

private:
    ValueSlider* m_depth;
    QComboBox* m_feel;
    QComboBox* m_framing;
    QCheckBox* m_zoomsOnTaps;
};

}  // namespace mirovan
