#pragma once

#include "editor/inspector/BlockInspector.h"

class QCheckBox;

namespace mirovan {

class TimeField;
class ValueSlider;

// The project's song: loudness and fades, where it starts and from which point of the
// song, looping, ducking under the voice, the music prompt, replacing and removing it.
class MusicInspector : public BlockInspector {
public:
    explicit MusicInspector(EditorModel& editor, QWidget* parent = nullptr);
    void refresh() override;

    TimeField* startsAt() const { return m_startsAt; }
    TimeField* songFrom() const { return m_songFrom; }
    ValueSlider* volume() const { return m_volume; }

private:
    void retime(std::optional<double> start, std::optional<double> skip);

    ValueSlider* m_volume;
    QCheckBox* m_fadesIn;
    QCheckBox* m_fadesOut;
    TimeField* m_startsAt;
    TimeField* m_songFrom;
    QCheckBox* m_loops;
    QCheckBox* m_ducks;
};

}  // namespace mirovan
