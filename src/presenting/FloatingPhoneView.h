#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

#include "media/scene/paint/ResolvedFrame.h"
#include "model/look/Appearance.h"
#include "platform/core/Geometry.h"
#include "platform/core/MainExecutor.h"
#include "presenting/FloatingScreenMask.h"
#include "stage/canvas/PhoneTouchLayer.h"
#include "stage/canvas/VideoSurface.h"

namespace mirovan {

class DeviceViewerModel;
class DeviceViewerState;
class ScreenStatusView;
class VideoRenderView;

// The floating window's content: the live phone in its frame, centred on a barely
// visible surface a little larger than the phone that takes the pointer. The screen is a
// render view of its own, so a new picture repaints the screen alone; its presses,
// wheel and Shift-pinch reach the phone. With the look's touches on, the drawn pointer
// follows the mouse over the phone in place of the cursor, and taps leave ripples.
class FloatingPhoneView : public QWidget {
public:
    // `frame` resolves the frame for the current look and phone; `look` reads the look.
    FloatingPhoneView(DeviceViewerModel& device, std::function<ResolvedFrame()> frame, std::function<Appearance()> look,
                      QWidget* parent = nullptr);
    ~FloatingPhoneView() override;

    // The surface that takes the pointer, in this view's coordinates.
    QRectF surfaceRect() const;
    const PhoneTouchLayer& touchLayer() const { return m_touches; }
    const VideoRenderView& screenView() const { return *m_screen; }
    // The look or the frame changed: places the screen anew and redraws.
    void refresh();
    // What the screen says while nothing streams.
    const ScreenStatusView& status() const { return *m_status; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Layout {
        ResolvedFrame frame;
        QRectF canvas;
        QRectF screen;
    };

    // The window's surface and the phone's frame around the screen, drawn once for each
    // layout, look and pixel ratio, so that a new picture costs only its screen.
    struct Backdrop {
        QImage picture;
        ResolvedFrame frame;
        QRectF canvas;
        QRectF screen;
        bool showsCamera = false;
        double shadowIntensity = 0;
    };

    Layout layout() const;
    void showStatus(const DeviceViewerState& state);
    const QImage& backdrop(const Layout& place, double pixelRatio);
    // Puts the render view on the frame's screen, rounded as the screen is.
    void placeScreen();
    VideoSurface surface(const Layout& place);
    void configureScreen();
    // A new connection's picture comes in blurred and sharpens once the phone has settled.
    void followStreaming(bool streaming);

    DeviceViewerModel& m_device;
    std::function<ResolvedFrame()> m_frame;
    std::function<Appearance()> m_look;
    // The indicators over the phone, with the hover circle that replaces the cursor.
    PhoneTouchLayer m_touches;
    ScreenStatusView* m_status = nullptr;
    VideoRenderView* m_screen = nullptr;
    // Attached to the frame hub only while shown.
    bool m_shown = false;
    std::optional<bool> m_streaming;
    std::optional<Backdrop> m_backdrop;
    FloatingScreenMasks m_masks;
    bool m_revealed = false;
    DelayedCall m_reveal;
    std::vector<Connection> m_connections;
};

}  // namespace mirovan
