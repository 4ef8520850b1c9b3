#pragma once

#include <optional>

#include <QWidget>

#include "editor/timeline/TimelineScale.h"
#include "platform/core/Signal.h"

namespace mirovan {

class EditorModel;
struct TimelineHover;

// A thin line over the lanes under the pointer, drawn only over the edit itself (time 0
// to the output duration, both included). It takes no clicks.
class HoverLine : public QWidget {
public:
    HoverLine(TimelineHover& hover, EditorModel& editor, QWidget* parent = nullptr);

    void setScale(const TimelineScale& scale);
    // The x the line is drawn at; none while hidden.
    std::optional<double> lineX() const { return m_shownX; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<double> visibleX() const;
    QRect strip(std::optional<double> x) const;

    TimelineHover& m_hover;
    EditorModel& m_editor;
    TimelineScale m_scale;
    std::optional<double> m_shownX;
    Connection m_hoverX;
};

}  // namespace mirovan
