#pragma once

#include "editor/inspector/BlockInspector.h"
#include "platform/core/Uuid.h"

class QCheckBox;
class QPlainTextEdit;

namespace mirovan {

// One caption line: its words, its timing, the project's caption style, showing
// captions, and deleting the line. An empty line's field takes focus when shown.
class CaptionInspector : public BlockInspector {
public:
    CaptionInspector(EditorModel& editor, const Uuid& caption, QWidget* parent = nullptr);
    void refresh() override;
    void didAppear() override;

    QPlainTextEdit* textField() const { return m_text; }

private:
    Uuid m_caption;
    QPlainTextEdit* m_text;
    QCheckBox* m_shows;
};

}  // namespace mirovan
