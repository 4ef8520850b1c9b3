#pragma once

#include <QWidget>

#include <variant>

#include "model/look/DeferredSave.h"
#include "presenting/SteadyTicker.h"

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QSlider;
class QStackedWidget;
class QToolButton;

namespace mirovan {

class SettingsStore;

// The speaker notes: a plain-text editor (Write) and a teleprompter (Prompt) that scrolls
// the notes upward at `speed` points a second while playing. The notes, the text size and
// the speed are kept in the settings; keystrokes only change the editor, and the settings
// are written a second after the last change, and when the program quits.
class SpeakerNotesView : public QWidget {
public:
    static constexpr std::string_view kTextKey = "speakerNotes.text";
    static constexpr std::string_view kFontSizeKey = "speakerNotes.fontSize";
    static constexpr std::string_view kSpeedKey = "speakerNotes.speed";
    static constexpr double kDefaultFontSize = 28;
    static constexpr double kDefaultSpeed = 40;
    static constexpr Seconds kSaveDelay{1.0};

    SpeakerNotesView(SettingsStore& settings, MainExecutor& executor, QWidget* parent = nullptr);
    ~SpeakerNotesView() override;

    bool isPrompting() const { return m_isPrompting; }
    bool isScrolling() const { return m_isScrolling; }
    double offset() const { return m_offset; }
    void setPrompting(bool prompting);
    void toggleScrolling();
    void resetScroll();
    // One tick of the teleprompter (60 a second while prompting).
    void scrollStep();
    SteadyTicker& ticker() const { return *m_tick; }

    QPlainTextEdit& editor() const { return *m_editor; }
    QLabel& promptText() const { return *m_promptText; }
    QSlider& speedSlider() const { return *m_speed; }
    QSlider& sizeSlider() const { return *m_size; }

private:
    void showPromptText();
    void save();

    SettingsStore& m_settings;
    QPlainTextEdit* m_editor;
    QScrollArea* m_prompt;
    QLabel* m_promptText;
    QStackedWidget* m_pages;
    QToolButton* m_write;
    QToolButton* m_promptMode;
    QToolButton* m_play;
    QToolButton* m_reset;
    QSlider* m_speed;
    QSlider* m_size;
    SteadyTicker* m_tick;
    bool m_isPrompting = false;
    bool m_isScrolling = false;
    double m_offset = 0;
    DeferredSave<std::monostate> m_save;
};

}  // namespace mirovan
