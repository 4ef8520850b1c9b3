#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QWidget>

#include "editor/model/MorphPhone.h"
#include "editor/preview/PreviewGeometry.h"
#include "editor/preview/PreviewScrollMonitor.h"
#include "editor/preview/ScreenClipped.h"
#include "platform/core/Signal.h"

class QEasingCurve;
class QVariantAnimation;

class QPainter;

namespace mirovan {

class AspectMorphView;
class CaptionOverlay;
class EditorModel;
class FollowingStatusPill;
class FramingBox;
class IntelligenceGlowFrame;
class MaskPickingHint;
class MaskPickingOverlay;
class MaskPickingTools;
class PreviewZoomBadge;
class TakeRecordingOverlay;
class WebcamOverlay;

// The phone screen's clip for an overlay of the preview frame's size.
ScreenClipped screenClipped(const EditorModel& editor, QSizeF size);

// The picture of the project at the playhead, laid out in the output canvas's aspect in
// the space the editor gives it, with the editing overlays above it in one coordinate
// space: the camera bubble, a camera take's bubble, the caption, the glow round a mask
// being followed and the framing box of the selected zoom or mask; the following status
// stays at the top, outside the magnified picture. The picture can
// be magnified (1…6, pinch or Ctrl+wheel at the pointer) and moved (wheel); a click that
// no overlay takes selects the mask under the pointer.
class EditorPreview : public QWidget {
public:
    // `steadyNow` gives steady seconds, the clock a mask follow's start is told in.
    EditorPreview(EditorModel& editor, std::function<double()> steadyNow, QWidget* parent = nullptr);
    ~EditorPreview() override;

    double magnification() const { return m_view.magnification; }
    Point pan() const { return m_view.pan; }
    // The aspect the frame is laid out in: the canvas's, or on its way to it.
    double aspect() const { return m_aspect; }
    // The picture's frame in the preview's points.
    QRectF frameRect() const;
    PreviewZoomBadge* zoomBadge() const { return m_badge; }
    FramingBox* framingBox() const { return m_framing; }
    CaptionOverlay* captionOverlay() const { return m_caption; }
    WebcamOverlay* webcamOverlay() const { return m_webcam; }
    TakeRecordingOverlay* takeOverlay() const { return m_take; }
    IntelligenceGlowFrame* followGlow() const { return m_glow; }
    AspectMorphView* morphView() const { return m_morphView; }
    bool isMorphing() const { return m_isMorphing; }
    // The one spring every canvas change of shape follows, made once.
    static const QEasingCurve& morphAnimation();
    FollowingStatusPill* followingPill() const { return m_pill; }
    MaskPickingHint* pickingHint() const { return m_hint; }
    MaskPickingOverlay* pickingOverlay() const { return m_picking; }
    MaskPickingTools* pickingTools() const { return m_tools; }
    const PreviewScrollMonitor& scrollMonitor() const { return m_scroll; }
    // Back to the whole frame.
    void resetMagnification();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    Size containerSize() const;
    Size fittedSize() const;
    // The scroll monitor's handler: a wheel over the preview pans a magnified picture;
    // with Ctrl held it magnifies at the pointer, standing in for a pinch.
    bool scrollToPan(QObject& receiver, QWheelEvent& event);
    void magnify(double factor, const QPointF& at);
    void requestDetail();
    void layoutOverlays();
    void refreshFramingBox();
    void refreshFollowing();
    // The pick's hint at the top and its tools at the bottom, outside the magnified picture.
    void refreshPicking();
    void canvasAspectMayHaveChanged();
    // Animates the frame to the new canvas shape with the morph view standing in.
    void beginAspectMorph();
    // While morphing, and after it until a picture of the new shape is on show.
    bool showsMorph() const;
    void refreshMorphView();

    EditorModel& m_editor;
    PreviewGeometry::View m_view;
    std::optional<PreviewGeometry::View> m_gestureStart;
    double m_aspect = 1;
    double m_canvasAspect = 1;
    bool m_isHovering = false;
    std::optional<QPointF> m_press;
    PreviewScrollMonitor m_scroll;
    // The morph spring has settled by then, in milliseconds.
    static constexpr int kMorphSettles = 600;
    QVariantAnimation* m_morph = nullptr;
    double m_morphFrom = 1;
    QVariantAnimation* m_reset = nullptr;
    PreviewGeometry::View m_resetFrom;
    bool m_isMorphing = false;
    std::optional<MorphPhone> m_morphPhone;
    AspectMorphView* m_morphView = nullptr;
    QWidget* m_overlays = nullptr;
    WebcamOverlay* m_webcam = nullptr;
    TakeRecordingOverlay* m_take = nullptr;
    CaptionOverlay* m_caption = nullptr;
    IntelligenceGlowFrame* m_glow = nullptr;
    FollowingStatusPill* m_pill = nullptr;
    MaskPickingOverlay* m_picking = nullptr;
    MaskPickingHint* m_hint = nullptr;
    MaskPickingTools* m_tools = nullptr;
    FramingBox* m_framing = nullptr;
    PreviewZoomBadge* m_badge = nullptr;
    std::vector<Connection> m_observers;
};

}  // namespace mirovan
