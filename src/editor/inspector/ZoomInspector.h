#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/inspector/BlockInspector.h"
#include "model/project/zoom/ZoomBlock.h"
#include "platform/core/Uuid.h"

class QLabel;
class QPushButton;

namespace mirovan {

class SegmentedPicker;
class ValueSlider;

// One zoom: what it aims at, how far it zooms, how the camera gets there, its timing,
// re-aiming at the taps and deleting it.
class ZoomInspector : public BlockInspector {
public:
    static constexpr double kPresets[] = {1.5, 2.0, 2.5};
    static constexpr double kZoomLimitWithoutRenderer = 3.0;

    ZoomInspector(EditorModel& editor, const Uuid& zoom, QWidget* parent = nullptr);
    void refresh() override;

    SegmentedPicker* aim() const { return m_aim; }
    ValueSlider* amount() const { return m_amount; }
    const std::vector<QPushButton*>& presets() const { return m_presets; }
    QLabel* limitNote() const { return m_limitNote; }

private:
    void updateZoom(const std::optional<std::string>& key, const std::function<void(ZoomBlock&)>& change);

    Uuid m_zoom;
    SegmentedPicker* m_aim;
    QLabel* m_aimHelp;
    ValueSlider* m_amount;
    std::vector<QPushButton*> m_presets;
    QLabel* m_amountText;
    QLabel* m_limitNote;
    SegmentedPicker* m_transition;
    InspectorSection* m_transitionSection;
    QPushButton* m_reaim;
};

}  // namespace mirovan
