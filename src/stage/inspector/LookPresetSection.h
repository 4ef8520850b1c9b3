#pragma once

#include <filesystem>
#include <functional>

#include "stage/inspector/LookSectionPart.h"

class QLabel;
class QPushButton;

namespace mirovan {

// "Look Presets": saves the look's background, frame, phone size and touches to a look
// file, and applies one to the current look (cues, shots and the rest stay as they are).
class LookPresetSection : public LookSectionPart {
public:
    // Asks the user for a file (window-modal); calls back only when one was chosen.
    using ChooseFile = std::function<void(QWidget* parent, std::function<void(std::filesystem::path)> chosen)>;

    LookPresetSection(AppearanceSettings& settings, ChooseFile chooseSaveFile = chooseLookToSave,
                      ChooseFile chooseOpenFile = chooseLookToApply, QWidget* parent = nullptr);

    static void chooseLookToSave(QWidget* parent, std::function<void(std::filesystem::path)> chosen);
    static void chooseLookToApply(QWidget* parent, std::function<void(std::filesystem::path)> chosen);

    QPushButton* saveButton() const { return m_save; }
    QPushButton* applyButton() const { return m_apply; }
    // Says why the last applied look file's background picture was not taken.
    QLabel* notice() const { return m_notice; }

private:
    ChooseFile m_chooseSaveFile;
    ChooseFile m_chooseOpenFile;
    QPushButton* m_save;
    QPushButton* m_apply;
    QLabel* m_notice;
};

}  // namespace mirovan
