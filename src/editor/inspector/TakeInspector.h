#pragma once

#include "editor/inspector/BlockInspector.h"
#include "platform/core/Uuid.h"

class QLabel;

namespace mirovan {

// One camera take: what it holds, its timing, recording it again, the camera settings
// and deleting it.
class TakeInspector : public BlockInspector {
public:
    TakeInspector(EditorModel& editor, const Uuid& take, QWidget* parent = nullptr);
    void refresh() override;

private:
    Uuid m_take;
    QLabel* m_voice;
    QLabel* m_recorded;
};

}  // namespace mirovan
