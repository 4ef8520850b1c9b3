#pragma once

#include <optional>
#include <vector>

#include <QWidget>

#include "model/project/edit/CaptionLine.h"
#include "platform/core/Geometry.h"
#include "platform/core/Signal.h"

namespace mirovan {

class CaptionEditField;
class EditorModel;

// Lies exactly over the caption drawn at the playhead while playback is stopped: hovering
// outlines it, a click selects it, a double click edits its words in place, and dragging
// moves every caption of the project (a yellow guide shows them centred). The overlay
// draws no caption text of its own; only the caption takes the pointer, so clicks beside
// it reach the overlays and the picture below.
class CaptionOverlay : public QWidget {
public:
    explicit CaptionOverlay(EditorModel& editor, QWidget* parent = nullptr);

    // The caption's box in points; none while nothing can be edited.
    std::optional<QRectF> captionBox() const;
    bool showsCentreGuide() const;
    bool isDragging() const { return m_dragStart.has_value(); }
    CaptionEditField* editField() const { return m_field; }
    // The edit field's font size for a caption box: its height × 0.42 over the estimated
    // number of lines, floor(6 × height ÷ width) + 1.
    static double fieldFontSize(double height, double width);

    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void openField(const CaptionLine& line);
    void commitField();
    void closeField();
    void placeField();

    EditorModel& m_editor;
    bool m_isHovering = false;
    std::optional<QPointF> m_pressPoint;
    std::optional<std::pair<double, double>> m_dragStart;  // horizontal and position
    CaptionEditField* m_field = nullptr;
    QWidget* m_guide = nullptr;
    std::optional<CaptionLine> m_fieldLine;
    std::vector<Connection> m_observers;
};

}  // namespace mirovan
