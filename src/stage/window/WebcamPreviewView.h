#pragma once

#include <QThread>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "media/recording/CaptureDevices.h"
#include "platform/core/MainExecutor.h"
#include "stage/window/WebcamFrameSink.h"

namespace mirovan {

// The live picture of one camera for a view, with a camera session of its own. The
// camera is opened, switched and closed on the view's own thread "Mirovan.WebcamPreview",
// never blocking the main thread; its pictures reach the main thread through the sink,
// the newest one only. A camera asked for opens 0.4 s later, so that quick changes of
// the choice settle first; the picture stays hidden until the new camera's first picture
// and then fades in over 0.25 s. Main thread only, but for the sink.
class WebcamPreviewView {
public:
    using MakeCamera = std::function<std::unique_ptr<CameraCapture>(const std::string& cameraID)>;

    // `onPicture` runs on the main thread after each new picture.
    WebcamPreviewView(MakeCamera makeCamera, MainExecutor& main, std::function<void()> onPicture);
    ~WebcamPreviewView();
    WebcamPreviewView(const WebcamPreviewView&) = delete;
    WebcamPreviewView& operator=(const WebcamPreviewView&) = delete;

    // Shows the camera of `deviceID` (empty: the default camera). The same id again does
    // nothing; another hides the picture at once and switches 0.4 s later.
    void setDevice(const std::string& deviceID);
    // Hides the picture at once and closes the camera. A later setDevice opens it again.
    void stop();
    // Fades a hidden picture in; one already showing is left alone.
    void fadeIn();

    // The camera asked for; none at first and after stop().
    const std::optional<std::string>& deviceID() const { return m_deviceID; }
    bool isRunning() const { return m_deviceID.has_value(); }
    // The newest picture, null until the first one after a start.
    const VideoFrameRef& picture() const { return m_shown; }
    // How much of the picture shows: 0 while hidden, rising to 1 over the fade.
    double displayOpacity() const;
    // Flip the picture left to right.
    bool mirrors = true;

    // Runs on the main thread when a camera is there but will not open (the account may
    // not use it, another program holds it).
    std::function<void()> onCannotOpen;
    // Runs on the main thread when there is no camera to open at all.
    std::function<void()> onNoCamera;

    // Blocks until what was handed to the camera thread so far has run.
    void waitForQueue();

    static constexpr Seconds settleDelay{0.4};
    static constexpr Seconds fadeInDuration{0.25};

private:
    struct Session;
    void post(std::function<void()> work);
    void pictureArrived();

    MakeCamera m_makeCamera;
    MainExecutor& m_main;
    std::function<void()> m_onPicture;
    std::optional<std::string> m_deviceID;
    std::optional<SteadyTime> m_fadeStart;
    VideoFrameRef m_shown;
    // A stop ends every reconfiguration asked for before it.
    int m_generation = 0;
    QThread m_queue;
    std::unique_ptr<QObject> m_queueContext;
    std::shared_ptr<Session> m_session;
    std::shared_ptr<WebcamFrameSink> m_sink;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace mirovan
