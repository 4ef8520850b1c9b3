#pragma once

#include <functional>

#include <QWidget>

#include "editor/timeline/TimelineScale.h"
#include "platform/core/Signal.h"

namespace mirovan {

class EditorModel;
struct TimelineViewport;

// The frontmost layer over the lanes: the playhead, a 2-point accent line centred on the
// playhead's x. While playing it pages the lanes along: once the playhead comes within 40
// points of the visible right edge, or lies left of the visible area, it asks `onFollow`
// for the x to scroll to. It takes no clicks.
class PlayheadLayer : public QWidget {
public:
    PlayheadLayer(EditorModel& editor, const TimelineViewport& viewport, std::function<void(double)> onFollow,
                  QWidget* parent = nullptr);

    void setScale(const TimelineScale& scale);
    // The 10-point strip the playhead is drawn in.
    QRect playheadStrip(double playhead) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(double playhead);

    EditorModel& m_editor;
    const TimelineViewport& m_viewport;
    std::function<void(double)> m_onFollow;
    TimelineScale m_scale;
    double m_shownPlayhead = 0;
    Connection m_playhead;
};

}  // namespace mirovan
