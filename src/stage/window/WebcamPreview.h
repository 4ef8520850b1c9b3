#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "media/recording/CaptureDevices.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

// The live picture of one camera for a view: runs the camera on demand and hands its
// newest picture to the main thread, dropping the pictures the view had no time for.
// A camera is opened 0.4 s after it is asked for, so that quick changes of the choice
// settle first, and its first picture fades in over 0.25 s. Main thread only.
class WebcamPreview {
public:
    using MakeCamera = std::function<std::unique_ptr<CameraCapture>(const std::string& cameraID)>;

    // `onPicture` runs on the main thread after each new picture.
    WebcamPreview(MakeCamera makeCamera, MainExecutor& main, std::function<void()> onPicture);
    ~WebcamPreview();
    WebcamPreview(const WebcamPreview&) = delete;
    WebcamPreview& operator=(const WebcamPreview&) = delete;

    // Runs the camera of `cameraID` (restarting it for another id) or stops it.
    void run(bool running, const std::string& cameraID);
    // The camera runs or is about to.
    bool isRunning() const { return m_camera != nullptr || m_pendingStart.isScheduled(); }
    // The newest picture, null until the first one after a start.
    const VideoFrameRef& picture() const { return m_shown; }
    // How much of the picture shows over what stands in for it: 0 to 1 over the quarter
    // second after the first picture.
    double pictureOpacity() const;

    static constexpr Seconds settleDelay{0.4};
    static constexpr Seconds fadeInDuration{0.25};

private:
    void start(const std::string& cameraID);
    void stop();

    MakeCamera m_makeCamera;
    MainExecutor& m_main;
    std::function<void()> m_onPicture;
    std::unique_ptr<CameraCapture> m_camera;
    std::string m_cameraID;
    DelayedCall m_pendingStart;
    std::string m_pendingID;
    std::optional<SteadyTime> m_firstPictureAt;
    // The newest picture, handed over from the camera's thread.
    struct Latest {
        std::mutex lock;
        VideoFrameRef frame;
    };
    std::shared_ptr<Latest> m_latest = std::make_shared<Latest>();
    VideoFrameRef m_shown;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace mirovan
