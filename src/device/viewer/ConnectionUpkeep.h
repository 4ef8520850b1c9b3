#pragma once

#include <optional>
#include <vector>

#include "device/viewer/DeviceViewerCore.h"
#include "model/phone/DeviceAppearance.h"
#include "video/VideoFrame.h"

namespace mirovan {

class SessionRestarts;
class VideoFrameHub;

// Keeps a streaming Android phone on the stage: restarts its session when it wakes from
// sleep, follows its turns (a held still while the picture changes shape, the rotation it
// settles on), keeps the last stills, and shows a lost phone's reason.
class ConnectionUpkeep {
public:
    struct View {
        DeviceViewerCore& core;
        SessionRestarts& restarts;
        VideoFrameHub& frameHub;
        Published<VideoFrameRef>& heldFrame;
        Published<std::optional<DeviceAppearance>>& androidAppearance;
        // Called first when the streaming phone is lost: its connection attempt is over.
        std::function<void()> endConnectionAttempt;
    };

    explicit ConnectionUpkeep(View view) : m_view(std::move(view)) {}

    // Once the phone streams.
    void startWakeWatch();
    void startFrameSnapshots();
    // Reads the rotation the phone settles on for the current picture.
    Task<void> settleRotation();

    // A session's reports.
    void handleDisconnect(const std::weak_ptr<ScrcpySession>& session, std::exception_ptr error);
    void handleScreenSizeChange(AndroidScreenSize size);

    // Forgets the streaming phone and what was kept of it.
    void reset();

    // Oldest first, at most two.
    const std::vector<VideoFrameRef>& recentFrames() const { return m_recentFrames; }
    // A still of the phone in `rotation`, from the recent frames; null when none fits.
    VideoFrameRef recentFrame(ScreenRotation rotation) const;

private:
    static Task<void> watchWakefulness(AliveRef<ConnectionUpkeep> self, AndroidConnection connection);
    // A newer change cancels this one, so an older size never lands after a newer one.
    static Task<void> settleScreenSize(AliveRef<ConnectionUpkeep> self, AndroidScreenSize size);
    static Task<void> refreshDisplayRotation(AliveRef<ConnectionUpkeep> self, Size size, bool useCurrentSize);
    static Task<void> takeFrameSnapshots(AliveRef<ConnectionUpkeep> self);
    Task<void> pause(Seconds duration) const {
        return DeviceViewerCore::pause(m_view.core.alive(), m_view.core.main, duration);
    }

    View m_view;
    std::vector<VideoFrameRef> m_recentFrames;
    std::optional<TaskHandle> m_wakeWatchTask;
    std::optional<TaskHandle> m_snapshotTask;
    // The newest screen-size change still settling.
    std::optional<TaskHandle> m_sizeChangeTask;
};

}  // namespace mirovan
