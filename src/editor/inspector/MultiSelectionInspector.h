#pragma once

#include "editor/inspector/BlockInspector.h"

class QPushButton;

namespace mirovan {

// Several blocks selected at once: duplicate, copy or delete them together.
class MultiSelectionInspector : public BlockInspector {
public:
    explicit MultiSelectionInspector(EditorModel& editor, QWidget* parent = nullptr);
    void refresh() override;

private:
    QPushButton* m_delete;
};

}  // namespace mirovan
