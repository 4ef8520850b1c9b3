#pragma once

#include <QWidget>

#include "editor/timeline/TimelineScale.h"
#include "platform/core/Signal.h"

class QVariantAnimation;

namespace mirovan {

class EditorModel;

// The backmost layer over the lanes: while the user previews the pause speed-up, a
// dashed band with "4×" over every pause it would play faster. It takes no clicks.
class PauseHighlights : public QWidget {
public:
    explicit PauseHighlights(EditorModel& editor, QWidget* parent = nullptr);

    void setScale(const TimelineScale& scale);
    // 1 while previewing, 0 otherwise; in between while it fades.
    double shownOpacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EditorModel& m_editor;
    TimelineScale m_scale;
    double m_opacity = 0;
    QVariantAnimation* m_fade;
    Connection m_previewing;
};

}  // namespace mirovan
