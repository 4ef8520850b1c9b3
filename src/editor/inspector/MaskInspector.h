#pragma once

#include <functional>
#include <optional>
#include <string>

#include "editor/inspector/BlockInspector.h"
#include "model/mask/MaskRegion.h"
#include "platform/core/Uuid.h"

class QCheckBox;
class QLabel;

namespace mirovan {

class MaskMotionSection;
class SegmentedPicker;
class SmartMaskDownloadCard;
class ValueSlider;

// One mask: its effect and strength, the frame's rounding and soft edge, how it comes
// and goes, how it moves (the motion section), its timing, and deleting it; with
// nothing stored in the inspector itself.
class MaskInspector : public BlockInspector {
public:
    MaskInspector(EditorModel& editor, const Uuid& mask, QWidget* parent = nullptr);
    void refresh() override;

    SegmentedPicker* effect() const { return m_effect; }
    ValueSlider* strength() const { return m_strength; }
    MaskMotionSection* motion() const { return m_motion; }
    SmartMaskDownloadCard* offerCard() const { return m_offerCard; }

private:
    void updateMask(const std::optional<std::string>& key, const std::function<void(MaskRegion&)>& change);

    Uuid m_mask;
    InspectorSection* m_offer = nullptr;
    SmartMaskDownloadCard* m_offerCard = nullptr;
    SegmentedPicker* m_effect;
    InspectorSection* m_effectSection;
    ValueSlider* m_strength;
    QLabel* m_strengthLabel;
    QCheckBox* m_softEdge;
    ValueSlider* m_roundness;
    QLabel* m_roundnessLabel;
    SegmentedPicker* m_transition;
    MaskMotionSection* m_motion;
    QLabel* m_help;
};

// The title, symbol, colour and explanation of a mask's effect.
struct MaskStyleTexts {
    const char* title;
    const char* symbol;
    const char* explanation;
    const char* strengthLabel;  // empty: no slider
    QColor color;
    static MaskStyleTexts of(MaskStyle style);
};

}  // namespace mirovan
