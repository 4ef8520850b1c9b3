#pragma once

#include <string>
#include <vector>

#include <QWidget>

#include "platform/core/Signal.h"

class QLabel;
class QToolButton;

namespace mirovan {

class EditorModel;

// The transport bar at the leading end of the timeline header: go to start, play or
// pause, and the playhead over the edited length. It holds no state of its own.
class TransportControl : public QWidget {
public:
    explicit TransportControl(EditorModel& editor, QWidget* parent = nullptr);

    // The readout's widest text for an edited length: every digit of its clock text as 0,
    // twice ("00:00.0 / 00:00.0"); the readout keeps that width.
    static std::string timeTemplate(double outputDuration);

    QToolButton* startButton() const { return m_start; }
    QToolButton* playButton() const { return m_play; }
    QLabel* readout() const { return m_readout; }

private:
    void refresh();

    EditorModel& m_editor;
    QToolButton* m_start = nullptr;
    QToolButton* m_play = nullptr;
    QLabel* m_readout = nullptr;
    std::vector<Connection> m_observers;
};

}  // namespace mirovan
