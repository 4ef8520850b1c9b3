#pragma once

#include <QList>

#include "editor/inspector/BlockInspector.h"
#include "platform/core/Uuid.h"

class QAbstractButton;
class QCheckBox;
class QPushButton;

namespace mirovan {

class SegmentedPicker;

// One clip slice: its speed from a fixed list, whether touches show inside it, splitting
// at the playhead and deleting it.
class SliceInspector : public BlockInspector {
public:
    static constexpr double kSpeeds[] = {0.5, 1, 1.5, 2, 4, 8};

    SliceInspector(EditorModel& editor, const Uuid& slice, QWidget* parent = nullptr);
    void refresh() override;

    QList<QAbstractButton*> speedButtons() const;

private:
    Uuid m_slice;
    SegmentedPicker* m_speeds;
    QCheckBox* m_hidesTouches;
    QPushButton* m_delete;
};

}  // namespace mirovan
