/*
 * Declares the section and its position presets, from which both the buttons and their tint are
 * derived.
 */
#pragma once

#include <vector>

#include "ui/InspectorForm.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace mirovan {

class CaptionLookTile;
class EditorModel;
class ValueSlider;

// "Caption Style": the one style of every caption of the project.
class CaptionStyleSection : public InspectorPart {
public:
    struct Preset {
        const char* title;
        double position;
    };
    // The values grow upwards, from 0.12 for Bottom to 0.88 for Top. A preset added here gets its
    // button and tint without further code.
    static constexpr Preset kPositions[] = {{"Top", 0.88}, {"Middle", 0.5}, {"Bottom", 0.12}};

    explicit CaptionStyleSection(EditorModel& editor, QWidget* parent = nullptr);
    void refresh() override;

    const std::vector<CaptionLookTile*>& tiles() const { return m_tiles; }
    const std::vector<QPushButton*>& positionButtons() const { return m_positions; }

private:
    EditorModel& m_editor;
    std::vector<CaptionLookTile*> m_tiles;
    QComboBox* m_animation;
    ValueSlider* m_size;
    // Holds one button per entry of kPositions, in the same order.
    std::vector<QPushButton*> m_positions;
    QCheckBox* m_uppercase;
};

}  // namespace mirovan
