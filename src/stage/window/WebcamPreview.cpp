#include "stage/window/WebcamPreview.h"

#include <utility>

#include "platform/core/Log.h"

namespace mirovan {

namespace {
const LogCategory kLog("WebcamPreview");
}

WebcamPreview::WebcamPreview(MakeCamera makeCamera, MainExecutor& main, std::function<void()> onPicture)
    : m_makeCamera(std::move(makeCamera)), m_main(main), m_onPicture(std::move(onPicture)) {}

WebcamPreview::~WebcamPreview() { stop(); }

void WebcamPreview::run(bool running, const std::string& cameraID) {
    if (!running)
        stop();
    else if (!m_camera || m_cameraID != cameraID)
        start(cameraID);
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
            main.post([alive, latest, this] {
                const auto slot = latest.lock();
                if (alive.expired() || !slot)
                    return;
                std::lock_guard lock(slot->lock);
                if (slot->frame) {
                    m_shown = std::move(slot->frame);
                    m_onPicture();
                }
            });
        });
    } catch (const std::exception& error) {
        kLog.info("no camera picture: {}", error.what());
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
}

}  // namespace mirovan
