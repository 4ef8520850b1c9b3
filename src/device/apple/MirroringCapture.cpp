/*
 * Runs one capture of the Mirroring window and posts input back to the process that owns it.
 * start() picks the window and records its frame, scale and process; each complete sample then
 * goes through handleSample(), which may tighten the crop before frames reach the callback.
 * Pointer positions are mapped back through that same crop. The lock guards the state shared
 * between these paths and is released before calls into the stream, the platform or the frame
 * callback.
 */
#include "device/apple/MirroringCapture.h"

#include "device/apple/UTF16Pieces.h"

namespace mirovan {

Task<std::vector<ShareableWindow>> UnavailableMirroringPlatform::shareableWindows() {
    co_return std::vector<ShareableWindow>{};
}

Task<std::shared_ptr<MirroringStream>> UnavailableMirroringPlatform::startStream(const ShareableWindow&, int, int,
                                                                                  std::function<void(MirroringSample)>) {
    throw MirroringCaptureError();
    // Never reached, but its presence makes the function a coroutine, so the throw above happens
    // in the coroutine body and not in a plain call.
    co_return nullptr;
}

MirroringCapture::MirroringCapture(MirroringPlatform& platform) : m_platform(platform) {}

Task<void> MirroringCapture::start() {
    const std::vector<ShareableWindow> windows = co_await m_platform.shareableWindows();
    const std::optional<ShareableWindow> window = chooseMirroringWindow(windows);
    if (!window)
        throw MirroringCaptureError();
    const double scale = backingScaleFor(window->frame, m_platform.screens());
    // Stream sizes are whole pixels and fractions are cut off: a window 326 points wide at scale 2
    // is captured 652 pixels wide.
    const int width = static_cast<int>(window->frame.width() * scale);
    const int height = static_cast<int>(window->frame.height() * scale);
    auto onSample = [this](MirroringSample sample) { handleSample(sample); };
    std::shared_ptr<MirroringStream> stream = co_await m_platform.startStream(*window, width, height, onSample);
    // Taken only after the last co_await, so the lock is never held across a suspension.
    const std::lock_guard lock(m_lock);
    m_stream = std::move(stream);
    m_scale = scale;
    m_crop = Rect{{0, 0}, {1, 1}};
    // Minus infinity makes the next complete sample pass the one second test, whatever its
    // timestamp.
    m_lastDetection = -std::numeric_limits<double>::infinity();
    m_windowFrame = window->frame;
    m_processID = window->processID;
}

void MirroringCapture::stop() {
    std::shared_ptr<MirroringStream> stream;
    {
        const std::lock_guard lock(m_lock);
        // Emptying the member under the lock means a second stop() finds no stream and does
        // nothing.
        stream = std::exchange(m_stream, nullptr);
    }
    if (stream)
        stream->stop();
}

Rect MirroringCapture::crop() const {
    const std::lock_guard lock(m_lock);
    return m_crop;
}

// Returns true only when the stream was given a new framing, which tells handleSample() to drop
// the frame that was cut the old way.
bool MirroringCapture::applyCrop(const Rect& rect) {
    if (isWholeFrame(rect))
        return false;
    std::shared_ptr<MirroringStream> stream;
    MirroringFraming framing;
    {
        const std::lock_guard lock(m_lock);
        if (!m_stream)
            return false;
        // The rect was measured in a frame that is already cropped, so it is composed with the
        // current crop and does not replace it.
        framing = composeCrop(m_crop, rect, m_windowFrame, m_scale);
        m_crop = framing.crop;
        stream = m_stream;
    }
    stream->reconfigure(framing.sourceRect, framing.outputWidth, framing.outputHeight);
    return true;
}

void MirroringCapture::handleSample(const MirroringSample& sample) {
    if (!sample.isComplete || !sample.frame)
        return;
    bool detects = false;
    {
        const std::lock_guard lock(m_lock);
        // After a detection at 10.0 seconds, a sample at 10.9 skips the scan and one at 11.0 runs
        // it again. The time is recorded even when the scan finds nothing to crop.
        if (sample.seconds - m_lastDetection >= 1) {
            m_lastDetection = sample.seconds;
            detects = true;
        }
    }
    if (detects) {
        const std::optional<Rect> content = detectContentRect(*sample.frame);
        if (content && applyCrop(*content))
            return;  // the next frames come with the new framing
    }
    if (m_onFrame)
        m_onFrame(sample.frame, SteadyTime(std::chrono::duration_cast<SteadyTime::duration>(Seconds(sample.seconds))));
}

// Permission is asked for on every call, so granting or withdrawing it takes effect with the next
// event.
int32_t MirroringCapture::postingTarget() const {
    int32_t processID = 0;
    {
        const std::lock_guard lock(m_lock);
        processID = m_processID;
    }
    if (processID == 0 || !m_platform.isTrustedForAccessibility())
        return 0;
    return processID;
}

void MirroringCapture::sendPointer(AndroidTouchAction action, double x, double y) {
    Rect windowFrame;
    Rect crop;
    {
        // Frame and crop are copied under one lock so that they belong together. The block must
        // close before postingTarget(), which takes the same non-recursive mutex.
        const std::lock_guard lock(m_lock);
        windowFrame = m_windowFrame;
        crop = m_crop;
    }
    const int32_t processID = postingTarget();
    if (processID == 0)
        return;
    const PostedMouseEvent type = action == AndroidTouchAction::down ? PostedMouseEvent::leftDown
                                  : action == AndroidTouchAction::up ? PostedMouseEvent::leftUp
                                                                     : PostedMouseEvent::leftDragged;
    m_platform.postMouse(processID, type, mirroringPointerLocation(windowFrame, crop, x, y));
}

// Pieces are cut between characters, never inside one: a piece ending halfway through an
// emoji would reach the phone as two broken halves.
void MirroringCapture::typeText(const std::string& text) {
    const int32_t processID = postingTarget();
    if (processID == 0)
        return;
    for (const std::u16string& piece : utf16Pieces(text, textPieceUnits)) {
        // The text travels in the event itself, so key code 0 is only a carrier; press and release
        // both hold the piece.
        m_platform.postKey(processID, 0, true, 0, piece);
        m_platform.postKey(processID, 0, false, 0, piece);
    }
}

void MirroringCapture::pressKey(uint16_t keyCode, uint64_t flags) {
    const int32_t processID = postingTarget();
    if (processID == 0)
        return;
    m_platform.postKey(processID, keyCode, true, flags, {});
    m_platform.postKey(processID, keyCode, false, flags, {});
}

}  // namespace mirovan
