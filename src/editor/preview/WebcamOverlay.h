#pragma once

#include <optional>
#include <vector>

#include <QWidget>

#include "editor/preview/BubbleGestures.h"
#include "platform/core/Signal.h"

namespace mirovan {

class EditorModel;

// Lies over the camera bubble the renderer draws at the playhead while playback is
// stopped: hovering or selecting it rings it and shows the resize dot, a click selects
// the camera, a drag moves it (a throw lands it in a corner or on a guide) and the dot
// resizes it. Moves and resizes are edits ("webcam-move", "webcam-size"). Only the
// bubble and its dot take the pointer.
class WebcamOverlay : public QWidget {
public:
    explicit WebcamOverlay(EditorModel& editor, QWidget* parent = nullptr);

    // The bubble's rectangle in points; none while it cannot be edited.
    std::optional<QRectF> bubbleRect() const;
    QRectF dotRect() const;
    bool showsRing() const;
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Size canvas() const { return {double(width()), double(height())}; }
    void resizeTo(QPointF translation);

    EditorModel& m_editor;
    BubblePointer m_pointer;
    std::vector<Connection> m_observers;
};

}  // namespace mirovan
