#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ui/InspectorForm.h"
#include "editor/inspector/SmartMaskCardState.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace mirovan {

// Offers, runs and reports the one-time download of the smart-mask models, and once
// they are ready hands over to the action that needed them. While it offers them it also
// takes where they come from: the model server's address, or a folder that holds them.
class SmartMaskDownloadCard : public InspectorPart {
public:
    struct Ready {
        std::string title;
        std::function<void()> action;
    };

    SmartMaskDownloadCard(SmartMaskSetup& setup, std::optional<Ready> ready, std::function<void()> retry,
                          std::function<void()> dismiss, QWidget* parent = nullptr);
    void refresh() override;

    const SmartMaskCardState& state() const { return m_state; }
    QLineEdit& serverField() const { return *m_server; }
    QPushButton& folderButton() const { return *m_folder; }
    // Shown only while the card offers the models.
    QWidget& sourceRow() const { return *m_source; }

private:
    void press(SmartMaskCardState::Button button);
    void chooseFolder();

    SmartMaskSetup& m_setup;
    std::optional<Ready> m_ready;
    std::function<void()> m_retry;
    std::function<void()> m_dismiss;
    SmartMaskCardState m_state;
    bool m_built = false;
    QLabel* m_title;
    QLabel* m_detail;
    QProgressBar* m_bar;
    QLabel* m_progressText;
    QHBoxLayout* m_buttons;
    QWidget* m_source;
    QLineEdit* m_server;
    QLabel* m_serverHint;
    QPushButton* m_folder;
};

// "Smart mask update available · 52.1 MB" with Update and a close control that hides
// the offer until the next launch.
class SmartMaskUpdateNote : public InspectorPart {
public:
    explicit SmartMaskUpdateNote(SmartMaskSetup& setup, QWidget* parent = nullptr);
    void refresh() override;

private:
    SmartMaskSetup& m_setup;
    QLabel* m_text;
};

}  // namespace mirovan
