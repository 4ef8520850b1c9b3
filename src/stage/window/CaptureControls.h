#pragma once

#include <QWidget>

#include <vector>

#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "stage/window/CaptureMode.h"

class QPushButton;
class QToolButton;

namespace mirovan {

class StageModel;
class SettingsStore;
class RecordingTimer;

// The record-and-present group at the end of the stage toolbar. While the recorder is
// idle: a picker of the capture modes and one big button that records, presents full
// screen or opens the presentation window, or stops what runs. While a recording counts
// down or runs: its time, pause or resume, a flag, discard, and the big button to stop.
class CaptureControls : public QWidget {
public:
    CaptureControls(StageModel& presentation, SettingsStore& settings, QWidget* parent = nullptr);
    ~CaptureControls() override;

    static constexpr std::array<CaptureMode, 4> kOfferedModes{CaptureMode::record, CaptureMode::floatPhone,
                                                              CaptureMode::fullScreen, CaptureMode::shareOnCall};

    CaptureMode mode() const { return m_mode; }
    void setMode(CaptureMode mode);
    // The big button: what it reads, its help, and what a click does.
    QPushButton& actionButton() const { return *m_action; }
    QToolButton& modeButton(CaptureMode mode) const;
    QToolButton& pauseButton() const { return *m_pause; }
    QToolButton& flagButton() const { return *m_flag; }
    QToolButton& discardButton() const { return *m_discard; }
    RecordingTimer& timer() const { return *m_timer; }
    void perform();
    void refresh();

private:
    StageModel& m_presentation;
    SettingsStore& m_settings;
    CaptureMode m_mode;
    QWidget* m_idleFace;
    QWidget* m_recordingFace;
    std::vector<std::pair<CaptureMode, QToolButton*>> m_modeButtons;
    RecordingTimer* m_timer;
    QToolButton* m_pause;
    QToolButton* m_flag;
    QToolButton* m_discard;
    QPushButton* m_action;
    std::vector<Connection> m_watches;
};

}  // namespace mirovan
