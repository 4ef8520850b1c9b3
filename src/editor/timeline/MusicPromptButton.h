#pragma once

#include <QPushButton>

class QTimer;

namespace mirovan {

class EditorModel;

// "Copy Music Prompt": copies the prompt with every tap, zoom and cut of the edit timed
// to the second, then reads "Copied" with a check mark for two seconds. A click while it
// reads "Copied" copies again without lengthening the two seconds; taken off screen, it
// comes back as it was before the click.
class MusicPromptButton : public QPushButton {
public:
    static constexpr int kCopiedMilliseconds = 2000;

    explicit MusicPromptButton(EditorModel& editor, QWidget* parent = nullptr);
    bool isCopied() const { return m_isCopied; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void setCopied(bool copied);

    EditorModel& m_editor;
    bool m_isCopied = false;
    QTimer* m_reset;
};

}  // namespace mirovan
