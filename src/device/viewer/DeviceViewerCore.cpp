/*
 * Makes Android sessions and wires their callbacks, and gives the viewer's parts common helpers
 * for blocking calls, waits and background tasks. Media go from the session's threads to the phone
 * feed and the frame post, while size changes and disconnections are posted to the main thread and
 * reach the two handlers there. The sessions made are remembered weakly, so that
 * stopEverySession() can find the live ones without having kept them alive.
 */
#include "device/viewer/DeviceViewerCore.h"

#include "device/android/ScrcpySession.h"
#include "device/viewer/LatestFramePost.h"
#include "device/viewer/LivePhoneFeed.h"
#include "platform/core/Sleep.h"

namespace mirovan {

// The callback of m_framePost copies m_alive, so m_alive must stay declared before it. The
// sessions' callbacks share the post and can outlast this object, hence the check before the hub
// is touched.
DeviceViewerCore::DeviceViewerCore(Parts parts)
    : main(parts.main),
      workers(parts.workers),
      settings(parts.settings),
      analytics(parts.analytics),
      state(parts.state),
      videoSize(parts.videoSize),
      displayRotation(parts.displayRotation),
      serverPlaces(std::move(parts.serverPlaces)),
      m_alive(std::move(parts.alive)),
      m_phoneFeed(std::move(parts.phoneFeed)),
      m_framePost(LatestFramePost::make(main, [this, alive = m_alive](VideoFrameRef frame, int64_t time) {
          if (!alive.expired())
              m_frameHub.publish(std::move(frame), time);
      })) {}

std::shared_ptr<ScrcpySession> DeviceViewerCore::makeSession(const AndroidConnection& connection) {
    // The callbacks run on the session's threads: media go to the recording's feed there,
    // everything else is handed to the main thread before the viewer is touched.
    auto sessionLink = std::make_shared<std::weak_ptr<ScrcpySession>>();
    ScrcpySessionCallbacks callbacks;
    callbacks.onAudio = [feed = m_phoneFeed](const std::vector<uint8_t>& bytes, double seconds) {
        feed->deliverAudio(bytes, seconds);
    };
    callbacks.onPacket = [feed = m_phoneFeed](const SharedBytes& payload, bool isConfig, int64_t time,
                                              AndroidScreenSize size) {
        feed->deliverPacket(payload, isConfig, time, size.width, size.height);
    };
    callbacks.onFrame = [feed = m_phoneFeed, post = m_framePost](VideoFrameRef frame, int64_t time) {
        // The feed gets the frame first, because the offer moves it away.
        feed->deliverFrame(frame, time);
        post->offer(std::move(frame), time);
    };
    callbacks.onScreenSizeChanged = [this, alive = m_alive](AndroidScreenSize size) {
        // The lifetime is checked inside the posted work, since the viewer can go between the post
        // and its run.
        main.post([this, alive, size] {
            if (!alive.expired() && onScreenSizeChanged)
                onScreenSizeChanged(size);
        });
    };
    callbacks.onDisconnected = [this, alive = m_alive, sessionLink](std::exception_ptr error) {
        main.post([this, alive, session = *sessionLink, error] {
            if (!alive.expired() && onDisconnected)
                onDisconnected(session, error);
        });
    };
    // wantsPhoneSound is read once here, so a later change counts for the next session only.
    auto made = ScrcpySession::make(connection.adb, connection.device, wantsPhoneSound,
                                    findScrcpyServerFile(&settings, serverPlaces), std::move(callbacks));
    *sessionLink = made;
    std::erase_if(m_sessionsMade, [](const auto& old) { return old.expired(); });
    m_sessionsMade.push_back(made);
    return made;
}

Task<void> DeviceViewerCore::stopSession(std::shared_ptr<ScrcpySession> stopped) {
    if (!stopped)
        co_return;
    auto stop = [stopped] { stopped->stop(); };
    co_await runBlocking(workers, stop);
}

Task<std::optional<std::string>> DeviceViewerCore::readShell(const AndroidConnection& connection,
                                                             const ShellCommand& words) {
    auto read = [adb = connection.adb, serial = connection.device.serial, words] { return adb.shell(words, serial); };
    co_return co_await runBlocking(workers, read);
}

// With the viewer gone, the first throw merely skips the sleep and is swallowed; the check at the
// end throws again for the caller. A sleep cancelled while the viewer exists returns early, as if
// it were over.
Task<void> DeviceViewerCore::pause(std::weak_ptr<int> alive, MainExecutor& main, Seconds duration) {
    try {
        if (alive.expired())
            throw CancelledError();
        co_await sleepFor(main, duration);
    } catch (const CancelledError&) {
    }
    if (alive.expired())
        throw CancelledError();
}

void DeviceViewerCore::keep(TaskHandle task) {
    // Finished tasks are dropped on each call, so the list does not grow with every errand.
    std::erase_if(m_errands, [](const TaskHandle& errand) { return errand.isDone(); });
    m_errands.push_back(std::move(task));
}

void DeviceViewerCore::forget(std::optional<TaskHandle>& task) {
    if (task)
        keep(std::move(*task));
    task.reset();
}

void DeviceViewerCore::cancel(std::optional<TaskHandle>& task) {
    if (task)
        task->cancel();
    task.reset();
}

// Calls stop() on the caller's thread, not on the workers.
void DeviceViewerCore::stopEverySession() {
    for (const auto& made : m_sessionsMade)
        if (const auto live = made.lock())
            live->stop();
}

}  // namespace mirovan
