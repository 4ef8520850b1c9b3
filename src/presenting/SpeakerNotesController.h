#pragma once

#include <QPointer>

#include <memory>

#include "presenting/SpeakerNotesView.h"

namespace mirovan {

// Owns the speaker-notes panel: a small window above the others, made on the first
// toggle and then only hidden and shown again, where it was, with its notes and mode.
class SpeakerNotesController {
public:
    SpeakerNotesController(SettingsStore& settings, MainExecutor& executor)
        : m_settings(settings), m_executor(executor) {}
    ~SpeakerNotesController();

    void toggle();
    QWidget* panel() const { return m_panel.get(); }
    SpeakerNotesView* view() const { return m_view; }

private:
    SettingsStore& m_settings;
    MainExecutor& m_executor;
    std::unique_ptr<QWidget> m_panel;
    SpeakerNotesView* m_view = nullptr;
};

}  // namespace mirovan
