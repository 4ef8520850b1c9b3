#pragma once

#include <optional>
#include <vector>

#include <QBasicTimer>
#include <QImage>
#include <QWidget>

#include "platform/core/Signal.h"

class QVariantAnimation;

namespace mirovan {

class EditorModel;
class AIRipples;
class IntelligenceGlowFrame;

// Lies over the preview frame while a mask is picked: it dims the picture, lights up the
// current selection, turns clicks and drags into point and box prompts, pulses where the
// user clicked while the selector works, glows round the region being worked on (kept on
// the phone screen) and draws the rubber band of a drag. It shows itself while a pick is
// open; the preview lays it over the frame. Positions are the frame's points.
class MaskPickingOverlay : public QWidget {
public:
    explicit MaskPickingOverlay(EditorModel& editor, QWidget* parent = nullptr);
    ~MaskPickingOverlay() override;

    // Sets the glow and the pulse from the model again (after a pick, camera or layout change).
    void refresh();

    const std::optional<QRectF>& band() const { return m_band; }
    const std::optional<QPointF>& tap() const { return m_tap; }
    // Where the pulse stands now, when it shows.
    std::optional<QPointF> pulsePoint() const;
    IntelligenceGlowFrame* glow() const { return m_glow; }
    AIRipples* ripples() const { return m_ripples; }
    // How far the pulse has faded in (0…1); it fades out where it last stood.
    double pulseOpacity() const;

    static constexpr double kDim = 0.18;
    // A drag becomes a band once it is this far from where it started.
    static constexpr double kBandDistance = 4;
    // The working indicator (pulse or glow) comes and goes with the pick's work this fast;
    // the selection light with its picture.
    static constexpr int kWorkFadeMs = 200;
    static constexpr int kLightFadeMs = 250;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    class BandLayer;

    void pickingChanged();
    void highlightChanged();
    void paintLight(QPainter& painter);
    // The highlight with its white shadow, at the size it is drawn, made once per picture.
    const QImage& litHighlight(QSize pixels);

    EditorModel& m_editor;
    IntelligenceGlowFrame* m_glow;
    AIRipples* m_ripples;
    BandLayer* m_bandLayer;
    std::optional<QPointF> m_press;
    std::optional<QRectF> m_band;
    std::optional<QPointF> m_tap;
    // Where the pulse last stood, kept while it fades out.
    std::optional<QPointF> m_pulseAt;
    bool m_wasWorking = false;
    // The light keeps its last picture while it fades out.
    std::optional<QImage> m_highlight;
    QImage m_lit;
    qint64 m_litKey = 0;
    QVariantAnimation* m_lightFade;
    QVariantAnimation* m_workFade;
    QBasicTimer m_frames;  // redraws the pulse while it shows
    std::vector<Connection> m_observers;
};

}  // namespace mirovan
