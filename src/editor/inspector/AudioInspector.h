#pragma once

#include "editor/inspector/BlockInspector.h"
#include "model/project/audio/AudioMix.h"

class QCheckBox;

namespace mirovan {

class ValueSlider;

// The level of one recorded sound in the mix: muted, volume, and for the microphone
// voice enhancement.
class AudioInspector : public BlockInspector {
public:
    AudioInspector(EditorModel& editor, AudioSource source, QWidget* parent = nullptr);
    void refresh() override;

private:
    const AudioLane& lane() const;

    AudioSource m_source;
    QCheckBox* m_mute;
    ValueSlider* m_volume;
    QCheckBox* m_enhance = nullptr;
};

}  // namespace mirovan
