#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "media/recording/CaptureDevices.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

// The live picture of one camera for a view: runs the camera on demand and hands its
// newest picture to the main thread, dropping the pictures the view had no time for.
// Main thread only.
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
    bool isRunning() const { return m_camera != nullptr; }
    // The newest picture, null until the first one after a start.
    const VideoFrameRef& picture() const { return m_shown; }

private:
    void start(const std::string& cameraID);
    void stop();

    MakeCamera m_makeCamera;
    MainExecutor& m_main;
    std::function<void()> m_onPicture;
    std::unique_ptr<CameraCapture> m_camera;
    std::string m_cameraID;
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
