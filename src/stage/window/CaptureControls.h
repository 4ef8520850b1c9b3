#pragma once

#include <QWidget>

#include <vector>

#include "platform/core/Signal.h"
#include "stage/window/CaptureMode.h"
#include "stage/window/RecordingSourcesMenu.h"

class QAbstractButton;
class QVariantAnimation;

namespace mirovan {

class CaptureActionButton;
class CaptureModePicker;
class ControlBarButton;
class StageModel;
class SettingsStore;
class RecordingTimer;

// The record-and-present group at the end of the stage toolbar. While the recorder is
// idle: the picker of the capture modes, the menu of what is recorded, and the big button
// that records, presents or stops what runs. While a recording counts down or runs: its
// time, pause or resume, a flag, discard, and the big button to stop.
class CaptureControls : public QWidget {
public:
    // `sources`: the cameras and the two actions of the recording sources menu.
    CaptureControls(StageModel& presentation, SettingsStore& settings, RecordingSourcesMenu::Actions sources = {},
                    QWidget* parent = nullptr);
    ~CaptureControls() override;

    static constexpr int spacing = 8;
    static constexpr int horizontalPadding = 3;

    CaptureMode mode() const { return storedCaptureMode(m_settings); }
    void setMode(CaptureMode mode);
    CaptureActionButton& actionButton() const { return *m_action; }
    CaptureModePicker& picker() const { return *m_picker; }
    QAbstractButton& modeButton(CaptureMode mode) const;
    RecordingSourcesMenu& sourcesMenu() const { return *m_sources; }
    ControlBarButton& pauseButton() const { return *m_pause; }
    ControlBarButton& flagButton() const { return *m_flag; }
    ControlBarButton& discardButton() const { return *m_discard; }
    RecordingTimer& timer() const { return *m_timer; }
    void refresh();

private:
    // Brings the face in on a spring (response 0.5 s, damping 0.85) as it replaces the other.
    void fadeIn(QWidget* face);

    StageModel& m_presentation;
    SettingsStore& m_settings;
    QWidget* m_idleFace;
    QWidget* m_recordingFace;
    CaptureModePicker* m_picker;
    RecordingSourcesMenu* m_sources;
    RecordingTimer* m_timer;
    ControlBarButton* m_pause;
    ControlBarButton* m_flag;
    ControlBarButton* m_discard;
    CaptureActionButton* m_action;
    QVariantAnimation* m_faceSwitch;
    std::vector<Connection> m_watches;
};

}  // namespace mirovan
