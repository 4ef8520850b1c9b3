/*
 * Runs a camera on a thread of its own and brings its newest picture to the main thread. A change
 * of device waits on the main executor, then goes to the camera thread, where the old camera is
 * closed and the new one starts to fill the sink. The sink's two callbacks post back to start the
 * fade and to take the picture. What comes back to the main thread carries a weak token, checked
 * before the view is touched; reports about a device change also carry the generation they began
 * in.
 */
#include "stage/window/WebcamPreviewView.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>

#include "platform/core/Log.h"

namespace mirovan {

namespace {
const LogCategory kLog("WebcamPreview");
}

// The camera as the camera thread holds it; only that thread touches the camera.
struct WebcamPreviewView::Session {
    std::unique_ptr<CameraCapture> camera;
    // The main thread knows of one picture still to take.
    std::atomic<bool> pictureAnnounced{false};

    // Closing with no camera held does nothing, so a stop, a switch and the destructor can call it
    // in any state.
    void close() {
        if (!camera)
            return;
        camera->stop();
        camera.reset();
    }
};

WebcamPreviewView::WebcamPreviewView(MakeCamera makeCamera, MainExecutor& main, std::function<void()> onPicture)
    : m_makeCamera(std::move(makeCamera)),
      m_main(main),
      m_onPicture(std::move(onPicture)),
      m_queueContext(std::make_unique<QObject>()),
      m_session(std::make_shared<Session>()),
      m_sink(std::shared_ptr<WebcamFrameSink>(new WebcamFrameSink)) {
    m_queue.setObjectName(QStringLiteral("Mirovan.WebcamPreview"));
    // Calls queued on this object now run on the camera thread, in the order they were posted.
    m_queueContext->moveToThread(&m_queue);
    m_queue.start();
    std::weak_ptr<int> alive = m_alive;
    std::weak_ptr<Session> session = m_session;
    m_sink->onFirstFrame = [alive, &main = m_main, this] {
        main.post([alive, this] {
            if (!alive.expired())
                fadeIn();
        });
    };
    m_sink->onFrame = [alive, session, &main = m_main, this] {
        // The session holds the camera, which is given a callback holding the sink; a strong
        // reference from the sink could close that ring and keep all three alive.
        const auto held = session.lock();
        // One announcement at a time: the main thread takes the newest picture anyway.
        if (!held || held->pictureAnnounced.exchange(true))
            return;
        main.post([alive, this] {
            if (!alive.expired())
                pictureArrived();
        });
    };
}

WebcamPreviewView::~WebcamPreviewView() {
    // The token goes first, so main-thread calls still waiting find it expired and leave the view
    // alone.
    m_alive.reset();
    post([session = m_session] { session->close(); });
    m_queue.quit();
    // A QThread must not be destroyed while it still runs.
    m_queue.wait();
}

void WebcamPreviewView::post(std::function<void()> work) {
    QMetaObject::invokeMethod(m_queueContext.get(), std::move(work), Qt::QueuedConnection);
}

// The empty call runs after the work queued before it. A device change still in its 0.4 s delay is
// not queued yet, so it is not waited for. Called from the camera thread, this would wait for
// itself.
void WebcamPreviewView::waitForQueue() {
    QMetaObject::invokeMethod(
        m_queueContext.get(), [] {}, Qt::BlockingQueuedConnection);
}

void WebcamPreviewView::setDevice(const std::string& deviceID) {
    // At first and after stop() no id is stored, so even the empty id counts as a change and opens
    // the default camera.
    if (m_deviceID == deviceID)
        return;
    m_deviceID = deviceID;
    m_fadeStart.reset();
    std::weak_ptr<int> alive = m_alive;
    const int generation = m_generation;
    m_main.postAfter(settleDelay, [this, alive, generation, deviceID] {
        // The token is tested before `m_generation`, which is a member of a view that may be gone.
        if (alive.expired() || generation != m_generation)
            return;
        // The camera is switched on its own thread; what it reports comes back here.
        post([session = m_session, sink = m_sink, makeCamera = m_makeCamera, &main = m_main, alive, generation,
              deviceID, view = this] {
            if (alive.expired())
                return;
            // Tells the view on the main thread, unless it has gone or moved on meanwhile.
            const auto tell = [&main, alive, generation, view](std::function<void()> WebcamPreviewView::*callback) {
                main.post([alive, generation, view, callback] {
                    if (!alive.expired() && generation == view->m_generation && view->*callback)
                        (view->*callback)();
                });
            };
            std::unique_ptr<CameraCapture> camera = makeCamera(deviceID);
            if (!camera)
                return tell(&WebcamPreviewView::onNoCamera);  // the picture stays hidden
            // The old camera closes before the reset, so pictures it delivers up to its stop reach
            // the sink before that point, not after.
            session->close();
            sink->reset();
            try {
                camera->start([sink](VideoFrameRef frame, double) { sink->enqueue(std::move(frame)); });
            } catch (const std::exception& error) {
                kLog.info("the camera does not open: {}", error.what());
                return tell(&WebcamPreviewView::onCannotOpen);
            }
            // Stored only once started: if start() throws, the local pointer destroys the camera
            // and the session stays empty.
            session->camera = std::move(camera);
        });
    });
}

void WebcamPreviewView::stop() {
    m_fadeStart.reset();
    m_shown = nullptr;
    if (!m_deviceID)
        return;
    m_deviceID.reset();
    // Turns away a change still in its delay and reports still on their way. A change already
    // queued on the camera thread still runs, and the close posted next follows it.
    ++m_generation;
    post([session = m_session] { session->close(); });
}

void WebcamPreviewView::fadeIn() {
    if (displayOpacity() > 0)
        return;
    m_fadeStart = m_main.now();
}

double WebcamPreviewView::displayOpacity() const {
    if (!m_fadeStart)
        return 0;
    // For example, 0.1 s into the fade gives 0.1 / 0.25 = 0.4.
    const double shown = std::chrono::duration<double>(m_main.now() - *m_fadeStart).count();
    return std::clamp(shown / fadeInDuration.count(), 0.0, 1.0);
}

void WebcamPreviewView::pictureArrived() {
    // The flag is cleared before the picture is taken. The other way round, a picture landing
    // between the two steps would find the flag still set and go unannounced.
    m_session->pictureAnnounced = false;
    VideoFrameRef newest = m_sink->take();
    // A picture the camera sent before it was closed.
    if (!m_deviceID)
        return;
    if (newest) {
        m_shown = std::move(newest);
        if (m_onPicture)
            m_onPicture();
    }
}

}  // namespace mirovan
