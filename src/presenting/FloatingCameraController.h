#pragma once

#include <QWidget>

#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/Geometry.h"
#include "platform/core/Signal.h"
#include "presenting/FloatingCameraView.h"

namespace mirovan {

class SettingsStore;

// The floating camera's panel: frameless, above other windows, never taking the focus
// or a taskbar entry; its size is the controller's alone.
class CameraPanel : public QWidget {
public:
    CameraPanel();
};

// Shows the presenter's camera as a bubble in a panel of its own while the phone floats:
// shown exactly while the look records the webcam, sized by the bubble's size and shape
// around its centre, first in the bottom-right corner of the primary screen and then
// where the user last left it (kept under "FloatingCamera"). Main thread only.
class FloatingCameraController final {
public:
    struct Services {
        FloatingCameraView::Services view;
        // Where the panel's place is kept; only while the program runs without one.
        SettingsStore* settings = nullptr;
    };

    static constexpr std::string_view kFrameKey = "FloatingCamera";

    // Makes the panel without showing it.
    FloatingCameraController(Services services, FloatingSurface surface);
    // Closes the panel when the owner has not.
    ~FloatingCameraController();
    FloatingCameraController(const FloatingCameraController&) = delete;
    FloatingCameraController& operator=(const FloatingCameraController&) = delete;

    // Sizes and places the panel and follows the look from now on.
    void start();
    // Keeps the panel's place and closes it for good.
    void close();
    bool isClosed() const { return m_isClosed; }
    CameraPanel& panel() const { return *m_panel; }
    FloatingCameraView& view() const { return *m_view; }

private:
    struct Followed {
        bool recordsWebcam;
        double size;
        WebcamShape shape;
        double stretch;
        friend bool operator==(const Followed&, const Followed&) = default;
    };

    Followed followed() const;
    Rect frame() const;
    void setFrame(const Rect& frame);
    void fit(bool keepsCentre);
    std::optional<Rect> savedFrame() const;
    void follow();

    Services m_services;
    std::unique_ptr<CameraPanel> m_panel;
    FloatingCameraView* m_view;
    bool m_isClosed = false;
    bool m_isFollowing = false;
    Followed m_followed{};
    Connection m_lookWatch;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace mirovan
