#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/android/ADBClient.h"
#include "device/android/ScrcpyServerFile.h"
#include "device/viewer/AndroidConnection.h"
#include "device/viewer/DeviceViewerState.h"
#include "model/phone/ScreenRotation.h"
#include "platform/core/Geometry.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"
#include "video/VideoFrameHub.h"

namespace mirovan {

class AnalyticsService;
class LatestFramePost;
class LivePhoneFeed;
class ScrcpySession;
class SettingsStore;
struct AndroidScreenSize;

// A part of the device viewer as its tasks hold it: lock() gives it, or throws
// CancelledError once the viewer is gone. Only on the main thread.
template <class Part>
class AliveRef {
public:
    AliveRef(Part* part, std::weak_ptr<int> alive) : m_part(part), m_alive(std::move(alive)) {}
    Part& lock() const {
        if (m_alive.expired())
            throw CancelledError();
        return *m_part;
    }
    bool exists() const { return !m_alive.expired(); }

private:
    Part* m_part;
    std::weak_ptr<int> m_alive;
};

// What the device viewer's parts share: where work runs, the settings, the state they
// publish together, and the Android session on the stage with the connection it runs on.
// Owned by the viewer; every part gets it by reference and lives no longer than it.
class DeviceViewerCore {
public:
    struct Parts {
        MainExecutor& main;
        Executor& workers;
        SettingsStore& settings;
        AnalyticsService& analytics;
        // The viewer's lifetime: expires as the viewer starts to go.
        std::weak_ptr<int> alive;
        Published<DeviceViewerState>& state;
        Published<Size>& videoSize;
        Published<ScreenRotation>& displayRotation;
        // Where a recording takes the phone's media from.
        std::shared_ptr<LivePhoneFeed> phoneFeed;
        // Where the scrcpy server file is looked for besides the settings.
        ScrcpyServerPlaces serverPlaces{};
    };

    explicit DeviceViewerCore(Parts parts);
    DeviceViewerCore(const DeviceViewerCore&) = delete;
    DeviceViewerCore& operator=(const DeviceViewerCore&) = delete;

    MainExecutor& main;
    Executor& workers;
    SettingsStore& settings;
    AnalyticsService& analytics;
    Published<DeviceViewerState>& state;
    Published<Size>& videoSize;
    Published<ScreenRotation>& displayRotation;
    const ScrcpyServerPlaces serverPlaces;

    std::shared_ptr<ScrcpySession> session;
    // The streaming phone; set once its session streams, reset when the phone goes.
    std::optional<AndroidConnection> activeConnection;
    // Whether new sessions capture the phone's sound.
    bool wantsPhoneSound = false;

    // Where a session's reports go, on the main thread and only while the viewer exists.
    std::function<void(AndroidScreenSize)> onScreenSizeChanged;
    std::function<void(std::weak_ptr<ScrcpySession>, std::exception_ptr)> onDisconnected;

    // The pictures shown on the stage, and what a recording takes.
    VideoFrameHub& frameHub() { return m_frameHub; }
    const std::shared_ptr<LivePhoneFeed>& phoneFeed() const { return m_phoneFeed; }

    const std::weak_ptr<int>& alive() const { return m_alive; }
    template <class Part>
    AliveRef<Part> weak(Part* part) const {
        return {part, m_alive};
    }

    // A session for `connection`, not yet started.
    std::shared_ptr<ScrcpySession> makeSession(const AndroidConnection& connection);
    Task<void> stopSession(std::shared_ptr<ScrcpySession> session);
    // A phone shell read on the workers: the output, or nothing on any failure. Awaited
    // at once by its callers, so the references stay valid.
    Task<std::optional<std::string>> readShell(const AndroidConnection& connection, const ShellCommand& words);

    // Waits on the main clock. A wait cut short by cancellation is ignored while the
    // viewer exists (the cancelled task then ends at its next await); once it is gone,
    // it ends here.
    static Task<void> pause(std::weak_ptr<int> alive, MainExecutor& main, Seconds duration);

    // Keeps a started task so that it is cancelled with the viewer; it is not awaited.
    void keep(TaskHandle task);
    // Keeps `task` running apart and empties its slot.
    void forget(std::optional<TaskHandle>& task);
    static void cancel(std::optional<TaskHandle>& task);

    // Stops every session made here that may still exist, as the viewer goes: a task that
    // never resumes again (its executor stopped running) can keep one alive; stopped, it
    // reports no frame and no disconnection.
    void stopEverySession();

private:
    std::weak_ptr<int> m_alive;
    VideoFrameHub m_frameHub;
    // Shared with the sessions' callbacks, which run on their threads.
    std::shared_ptr<LivePhoneFeed> m_phoneFeed;
    std::shared_ptr<LatestFramePost> m_framePost;
    std::vector<std::weak_ptr<ScrcpySession>> m_sessionsMade;
    std::vector<TaskHandle> m_errands;
};

}  // namespace mirovan
