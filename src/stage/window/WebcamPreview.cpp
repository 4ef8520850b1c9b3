/*
 * Opens a camera after a settling delay and passes its pictures through a one-slot mailbox from
 * the capture callback to the main thread. A run() request schedules start(), whose callback fills
 * the slot and posts a task that moves the picture into m_shown. Delayed and posted work checks
 * m_alive before touching the object.
 */
#include "stage/window/WebcamPreview.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/core/Log.h"

namespace mirovan {

namespace {
const LogCategory kLog("WebcamPreview");
}

WebcamPreview::WebcamPreview(MakeCamera makeCamera, MainExecutor& main, std::function<void()> onPicture)
    : m_makeCamera(std::move(makeCamera)), m_main(main), m_onPicture(std::move(onPicture)) {}

WebcamPreview::~WebcamPreview() {
    m_pendingStart.cancel();
    stop();
}

void WebcamPreview::run(bool running, const std::string& cameraID) {
    if (!running) {
        m_pendingStart.cancel();
        m_pendingStart = {};
        stop();
        return;
    }
    // While a start is pending, its id decides, otherwise the open camera's. Repeating the same
    // request therefore doesn't restart the 0.4 s wait, but asking for A, then B, then A does.
    if (m_pendingStart.isScheduled() ? m_pendingID == cameraID : m_camera && m_cameraID == cameraID)
        return;
    // The old picture goes at once; the camera asked for last opens once the choice has
    // rested.
    stop();
    m_pendingStart.cancel();
    m_pendingID = cameraID;
    std::weak_ptr<int> alive = m_alive;
    m_pendingStart = m_main.postAfter(settleDelay, [this, alive] {
        if (alive.expired())
            return;
        m_pendingStart = {};
        start(m_pendingID);
    });
}

double WebcamPreview::pictureOpacity() const {
    if (!m_shown || !m_firstPictureAt)
        return 0;
    // For example, 0.1 s after the first picture gives 0.1 / 0.25 = 0.4.
    const double shown = std::chrono::duration<double>(m_main.now() - *m_firstPictureAt).count();
    return std::clamp(shown / fadeInDuration.count(), 0.0, 1.0);
}

void WebcamPreview::start(const std::string& cameraID) {
    stop();
    std::unique_ptr<CameraCapture> camera = m_makeCamera(cameraID);
    if (!camera)
        return;
    std::weak_ptr<int> alive = m_alive;
    std::weak_ptr<Latest> latest = m_latest;
    try {
        camera->start([alive, latest, &main = m_main, this](VideoFrameRef frame, double) {
            if (auto slot = latest.lock()) {
                std::lock_guard lock(slot->lock);
                slot->frame = std::move(frame);
            }
            // Posted once per picture: if three arrive before the main thread gets here, the first
            // task takes the newest and the other two find the slot empty.
            main.post([alive, latest, this] {
                const auto slot = latest.lock();
                if (alive.expired() || !slot)
                    return;
                std::lock_guard lock(slot->lock);
                if (slot->frame) {
                    // Only the first picture after a stop sets the time, so later ones don't
                    // restart the fade.
                    if (!m_shown)
                        m_firstPictureAt = m_main.now();
                    m_shown = std::move(slot->frame);
                    m_onPicture();
                }
            });
        });
    } catch (const std::exception& error) {
        kLog.info("no camera picture: {}", error.what());
        // m_camera stays null, so a later run() with the same id tries again.
        return;
    }
    m_camera = std::move(camera);
    m_cameraID = cameraID;
}

void WebcamPreview::stop() {
    if (!m_camera)
        return;
    m_camera->stop();
    m_camera.reset();
    m_shown = nullptr;
    m_firstPictureAt.reset();
}

}  // namespace mirovan
