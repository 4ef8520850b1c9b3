#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/apple/MirroringGeometry.h"
#include "platform/core/Task.h"
#include "video/VideoFrame.h"

namespace mirovan {

// A running capture of one window.
class MirroringStream {
public:
    virtual ~MirroringStream() = default;
    // Captures `sourceRect` (points of the window) at `width` × `height` pixels from now on;
    // failures are ignored.
    virtual void reconfigure(const Rect& sourceRect, int width, int height) = 0;
    // Stops in the background; failures are ignored.
    virtual void stop() = 0;
};

// One captured picture of the window: complete or not, at its presentation time.
struct MirroringSample {
    VideoFrameRef frame;  // null when the sample has no picture
    double seconds = 0;
    bool isComplete = false;
};

enum class PostedMouseEvent : uint8_t { leftDown = 1, leftUp = 2, leftDragged = 6 };

// The Command key held around a posted key, as the window server's event flags mark it.
inline constexpr uint64_t commandKeyFlag = 0x100000;

// The two permissions iPhone Mirroring needs: capturing its window, and posting input to it.
enum class MirroringPermission { screenRecording, accessibility };

// What driving iPhone Mirroring asks of the desktop: the Mirroring app, the two
// permissions and where they are granted, window capture and events posted to a process.
class MirroringPlatform {
public:
    virtual ~MirroringPlatform() = default;
    // False where the desktop has no iPhone Mirroring at all.
    virtual bool isAvailable() const = 0;
    virtual bool isMirroringAppRunning() const = 0;
    virtual void openMirroringApp() = 0;
    // The preflight checks; they never prompt.
    virtual bool hasScreenCaptureAccess() const = 0;
    virtual bool isTrustedForAccessibility() const = 0;
    // Opens a pane of the system settings by its address.
    virtual void openSettingsPane(const std::string& address) = 0;
    // The floating panel that tells the user what to allow and why; one at a time.
    virtual void showPermissionPanel(MirroringPermission permission) = 0;
    virtual void closePermissionPanel() = 0;
    // Brings Mirovan to the front.
    virtual void activateApplication() = 0;

    // On-screen windows, desktop ones left out, in the window server's order. Throws the
    // capture framework's errors.
    virtual Task<std::vector<ShareableWindow>> shareableWindows() = 0;
    virtual std::vector<DisplayScreen> screens() const = 0;
    // BGRA at most 60 times a second, without cursor or shadow. Throws the framework's errors.
    virtual Task<std::shared_ptr<MirroringStream>> startStream(const ShareableWindow& window, int width, int height,
                                                               std::function<void(MirroringSample)> onSample) = 0;

    virtual void postMouse(int32_t processID, PostedMouseEvent type, Point location) = 0;
    // A key event; `text` replaces what the key would type when it is not empty.
    virtual void postKey(int32_t processID, uint16_t keyCode, bool down, uint64_t flags, const std::u16string& text) = 0;
};

// This system has no iPhone Mirroring: nothing runs, nothing is allowed, nothing is posted.
class UnavailableMirroringPlatform final : public MirroringPlatform {
public:
    bool isAvailable() const override { return false; }
    bool isMirroringAppRunning() const override { return false; }
    void openMirroringApp() override {}
    bool hasScreenCaptureAccess() const override { return false; }
    bool isTrustedForAccessibility() const override { return false; }
    void openSettingsPane(const std::string&) override {}
    void showPermissionPanel(MirroringPermission) override {}
    void closePermissionPanel() override {}
    void activateApplication() override {}
    Task<std::vector<ShareableWindow>> shareableWindows() override;
    std::vector<DisplayScreen> screens() const override { return {}; }
    Task<std::shared_ptr<MirroringStream>> startStream(const ShareableWindow&, int, int,
                                                       std::function<void(MirroringSample)>) override;
    void postMouse(int32_t, PostedMouseEvent, Point) override {}
    void postKey(int32_t, uint16_t, bool, uint64_t, const std::u16string&) override {}
};

}  // namespace mirovan
