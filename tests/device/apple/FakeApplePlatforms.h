#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "device/apple/IOSScreenCapture.h"
#include "device/apple/MirroringPlatform.h"

namespace mirovan::test {

// Keeps each requested source rectangle and output size in call order, so a test can tell a stream
// that was never reframed (empty list) from one reframed twice. After stop() the object still
// accepts calls; the flag just stays true.
class FakeMirroringStream final : public MirroringStream {
public:
    std::vector<std::tuple<Rect, int, int>> configurations;
    bool stopped = false;
    void reconfigure(const Rect& source, int width, int height) override {
        configurations.emplace_back(source, width, height);
    }
    void stop() override { stopped = true; }
};

// iPhone Mirroring with one window of 400 × 800 points owned by process 42.
class FakeMirroringPlatform final : public MirroringPlatform {
public:
    // The frame is written as origin then size: the window starts at (100, 50) and measures 400 ×
    // 800, so its lower right corner is at (500, 850). Pointer tests rely on these numbers.
    std::vector<ShareableWindow> windows{{kMirroringBundleID, {{100, 50}, {400, 800}}, 42}};
    bool running = true;
    bool screenCapture = true;
    bool trusted = true;
    int opened = 0;
    std::vector<std::string> panes;  // the settings panes opened, in order
    std::optional<MirroringPermission> panel;  // the guide panel on screen
    int activations = 0;
    // Created with the platform and handed out by every startStream call, so a test can inspect it
    // before and after a start. A second start shares the same recorded configurations and the
    // same stopped flag.
    std::shared_ptr<FakeMirroringStream> stream = std::make_shared<FakeMirroringStream>();
    // Empty until startStream has run; calling it earlier throws std::bad_function_call.
    std::function<void(MirroringSample)> onSample;
    std::pair<int, int> streamSize;
    std::vector<std::tuple<int32_t, PostedMouseEvent, Point>> mice;
    std::vector<std::tuple<int32_t, uint16_t, bool, uint64_t, std::u16string>> keys;

    bool isAvailable() const override { return true; }
    bool isMirroringAppRunning() const override { return running; }
    void openMirroringApp() override { ++opened; }
    bool hasScreenCaptureAccess() const override { return screenCapture; }
    bool isTrustedForAccessibility() const override { return trusted; }
    void openSettingsPane(const std::string& address) override { panes.push_back(address); }
    void showPermissionPanel(MirroringPermission permission) override { panel = permission; }
    void closePermissionPanel() override { panel.reset(); }
    void activateApplication() override { ++activations; }
    Task<std::vector<ShareableWindow>> shareableWindows() override { co_return windows; }
    // With no screens listed, code that looks up a window's scale has to use its fallback value.
    std::vector<DisplayScreen> screens() const override { return {}; }
    Task<std::shared_ptr<MirroringStream>> startStream(const ShareableWindow&, int width, int height,
                                                       std::function<void(MirroringSample)> handler) override {
        // Just the latest size is kept. The window argument is ignored, so a test that cares which
        // window was chosen must check it another way.
        streamSize = {width, height};
        onSample = std::move(handler);
        co_return stream;
    }
    void postMouse(int32_t pid, PostedMouseEvent type, Point at) override { mice.emplace_back(pid, type, at); }
    void postKey(int32_t pid, uint16_t code, bool down, uint64_t flags, const std::u16string& text) override {
        keys.emplace_back(pid, code, down, flags, text);
    }
};

class FakeCaptureSession final : public CaptureSession {
public:
    bool stopped = false;
    void stop() override { stopped = true; }
};

// Cabled capture whose device list the test sets; it records the frame callback.
class FakeCabledPlatform final : public CabledCapturePlatform {
public:
    bool cameraAccess = true;
    bool allowed = false;
    int lookups = 0;
    std::vector<CaptureDeviceInfo> devices;
    // The device list from this look-up on (1-based); before it the list is empty.
    int appearsAtLookup = 1;
    AppleFrameCallback onFrame;
    std::shared_ptr<FakeCaptureSession> session;

    bool isAvailable() const override { return true; }
    Task<bool> requestCameraAccess() override { co_return cameraAccess; }
    void allowScreenCaptureDevices() override { allowed = true; }
    std::vector<CaptureDeviceInfo> externalMuxedDevices() override {
        // Counted before the comparison, which makes the numbering 1-based. With appearsAtLookup =
        // 3, look-ups 1 and 2 return an empty list and look-up 3 returns the devices, like a phone
        // that shows up late.
        ++lookups;
        return lookups >= appearsAtLookup ? devices : std::vector<CaptureDeviceInfo>{};
    }
    std::shared_ptr<CaptureSession> startSession(const CaptureDeviceInfo&, AppleFrameCallback frames) override {
        onFrame = std::move(frames);
        // Each start makes a new session, so this field is null before the first start and
        // afterwards points to the latest one. An earlier session lives on only while its caller
        // holds it.
        session = std::make_shared<FakeCaptureSession>();
        return session;
    }
};

}  // namespace mirovan::test
