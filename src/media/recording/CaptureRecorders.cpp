/*
 * Runs one microphone or camera at a time for its owner; start passes a copy of the handler to the
 * capture, so a handler changed later does not reach it.
 */
#include "media/recording/CaptureRecorders.h"

#include "media/recording/CaptureError.h"

namespace mirovan {

void VoiceRecorder::start() {
    auto capture = m_devices.makeMicrophone();
    if (!capture)
        throw CaptureError(CaptureError::Kind::noMicrophone);
    capture->start(onData);
    // Kept only after start returned: if it throws, the new capture is destroyed here.
    m_capture = std::move(capture);
}

void VoiceRecorder::stop() {
    if (m_capture)
        m_capture->stop();
    m_capture.reset();
}

void WebcamRecorder::start(const std::string& cameraID) {
    auto capture = m_devices.makeCamera(cameraID);
    if (!capture)
        throw CaptureError(CaptureError::Kind::noCamera);
    capture->start(onFrame);
    m_capture = std::move(capture);
}

void WebcamRecorder::stop() {
    if (m_capture)
        m_capture->stop();
    m_capture.reset();
}

}  // namespace mirovan
