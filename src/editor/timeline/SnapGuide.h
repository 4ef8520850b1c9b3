#pragma once

#include <optional>

#include <QImage>
#include <QWidget>

#include "editor/timeline/TimelineScale.h"
#include "platform/core/Signal.h"

namespace mirovan {

class EditorModel;

// The yellow line over the lanes at the time a dragged block edge snapped to (the
// model's `view.snapGuide`), with a soft glow (its blurred shadow); nothing when no drag snaps. It takes no clicks,
// and a moving guide repaints only the strips it leaves and enters.
class SnapGuide : public QWidget {
public:
    explicit SnapGuide(EditorModel& editor, QWidget* parent = nullptr);

    void setScale(const TimelineScale& scale);
    // The strip the guide and its glow are drawn in; empty without a guide.
    QRect guideStrip() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EditorModel& m_editor;
    TimelineScale m_scale;
    std::optional<double> m_shownX;
    QImage m_glow;  // one row of the glow, made for the screen's pixel ratio
    Connection m_snap;
};

}  // namespace mirovan
