#pragma once

#include <vector>

#include <QBasicTimer>
#include <QWidget>

#include "editor/preview/BubbleGestures.h"
#include "model/project/webcam/WebcamBubble.h"
#include "platform/core/Signal.h"

namespace mirovan {

class EditorModel;

// Over the preview while a camera take counts down or records: the countdown digits,
// the red "REC" badge and the take's bubble outlined in red. While it records the bubble
// can be dragged, thrown and resized; each change goes into the take as a bubble move.
class TakeRecordingOverlay : public QWidget {
public:
    explicit TakeRecordingOverlay(EditorModel& editor, QWidget* parent = nullptr);

    // The bubble in points; empty when the take's bubble is hidden or no take runs.
    QRectF bubbleRect() const;
    QRectF dotRect() const;
    // The "REC" badge in the top-leading corner.
    QRectF badgeRect() const;
    void refresh();
    // Milliseconds between redraws while shown; 0 when nothing changes between them.
    int frameInterval() const { return m_frameInterval; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    WebcamBubble bubble() const;
    bool isRecording() const;
    Size canvas() const { return {double(width()), double(height())}; }

    EditorModel& m_editor;
    BubblePointer m_pointer;
    // Redraws the live camera while recording, and a moving outline on every frame.
    QBasicTimer m_frames;
    int m_frameInterval = 0;
    std::vector<Connection> m_observers;
};

}  // namespace mirovan
