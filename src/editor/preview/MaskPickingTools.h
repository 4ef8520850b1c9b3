#pragma once

#include "editor/preview/PreviewCapsule.h"

class QToolButton;

namespace mirovan {

class EditorModel;

// The capsule at the bottom of the preview during a pick: the Add and Remove brushes
// (Remove only for objects; neither for a box not yet refined by clicks) and Start Over.
class MaskPickingTools : public PreviewCapsule {
public:
    explicit MaskPickingTools(EditorModel& editor, QWidget* parent = nullptr);

    // Shows the editor's open pick.
    void refresh();
    QToolButton* addBrush() const { return m_add; }
    QToolButton* removeBrush() const { return m_remove; }
    QToolButton* startOver() const { return m_startOver; }

private:
    EditorModel& m_editor;
    QToolButton* m_add;
    QToolButton* m_remove;
    QWidget* m_divider;
    QToolButton* m_startOver;
};

}  // namespace mirovan
