#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent/server/FrameSignature.h"
#include "agent/tools/phone/UIElement.h"
#include "device/apple/SimulatorDevice.h"
#include "model/phone/AndroidDevice.h"
#include "model/phone/AppLanguage.h"
#include "model/phone/InputCapabilities.h"
#include "platform/core/Geometry.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Task.h"

namespace mirovan {

// The connection state of the device viewer.
struct PhoneConnectionState {
    enum class Kind { connecting, streaming, failed, idle, searching, waiting };
    Kind kind = Kind::idle;
    std::string text;  // the device name while connecting or streaming, the sentence when failed
    bool isStreaming() const { return kind == Kind::streaming; }
};

struct RecorderStatus {
    enum class Kind { idle, starting, countingDown, recording, paused, stopping };
    Kind kind = Kind::idle;
    int count = 0;  // countingDown
    // Recording or paused: the state the recording tools and marks act on.
    bool isRunning() const { return kind == Kind::recording || kind == Kind::paused; }
};

struct ExporterStatus {
    enum class Kind { idle, exporting, compressing, finished, failed };
    Kind kind = Kind::idle;
    double progress = 0;  // exporting, 0 to 1
    std::string detail;   // finished: the file's path; failed: the message
};

// The project the last kept recording saved.
struct RecordedProject {
    std::string path;
    double duration = 0;  // seconds
};

// The latest phone picture, kept alive by `owner` while the tools look at it.
struct PhoneFrame {
    std::shared_ptr<const void> owner;
    PixelView pixels;
};

enum class TouchPhase { down, up, move };

struct OpenedPhoneApp {
    std::string package;
    std::string label;
};

// The app's phone, stage and recorder as the phone tools use them. Every member is called
// on the main thread; the tasks resume there.
class PhoneToolsHost {
public:
    virtual ~PhoneToolsHost() = default;

    // Where the tools parse what they read off the main thread.
    virtual Executor& workers() = 0;

    // The phone on the stage.
    virtual PhoneConnectionState connectionState() const = 0;
    virtual std::optional<std::string> deviceModel() const = 0;
    virtual Size videoSize() const = 0;
    virtual InputCapabilities inputCapabilities() const = 0;
    virtual bool hasAndroidConnection() const = 0;
    virtual bool hasSimulatorSession() const = 0;

    // Finding and connecting phones.
    virtual Task<void> refreshDevices() = 0;
    virtual std::vector<AndroidDevice> androidDevices() const = 0;
    virtual std::optional<std::string> cabledIPhoneName() const = 0;
    virtual std::vector<SimulatorDevice> simulators() const = 0;
    // Whether the iPhone Mirroring app is running.
    virtual bool isMirroringRunning() const = 0;
    virtual void connectAndroid(const AndroidDevice& device) = 0;
    virtual void connectSimulator(const SimulatorDevice& device) = 0;
    virtual void connectMirroring() = 0;
    virtual void connectIPhone() = 0;

    // The stage, the recorder and the exporter.
    virtual bool isStageVisible() const = 0;
    virtual bool isScreenLocked() const = 0;
    virtual RecorderStatus recorderStatus() const = 0;
    virtual std::optional<std::string> recorderFailure() const = 0;
    // After a failure, the part of the recording kept on disk as a project that opens.
    virtual std::optional<RecordedProject> keptAfterFailure() const = 0;
    // A problem of the running recording (a writer that stopped, a full disk).
    virtual std::optional<std::string> recorderWarning() const = 0;
    virtual void clearRecorderFailure() = 0;
    virtual std::optional<RecordedProject> lastRecording() const = 0;
    // Presses the stage's record control: starts when idle, stops a running recording.
    virtual void toggleRecording() = 0;
    // Both do nothing without a running recording session.
    virtual void flagMoment() = 0;
    virtual void addKeystroke() = 0;
    virtual ExporterStatus exporterStatus() const = 0;

    // The picture. Encoding and reading run on workers and are awaited.
    virtual std::optional<PhoneFrame> latestFrame() const = 0;
    // JPEG at quality 80 of the frame scaled by `scale`; nothing when it cannot be made.
    virtual Task<std::optional<std::string>> encodeJPEG(PhoneFrame frame, double scale) = 0;
    // The lines of text on the frame as elements placed in `screen` pixels.
    virtual Task<std::vector<UIElement>> readText(PhoneFrame frame, Size screen) = 0;
    // The output of a fresh layout dump, bounded in time and size; nothing when the dump
    // could not run or printed too much.
    virtual Task<std::optional<std::string>> dumpLayout() = 0;

    // Input, in device pixels. A touch is drawn on the stage as well.
    virtual void sendTouch(TouchPhase phase, Point point) = 0;
    // As the kind on the stage types; ends when a simulator has typed the last key.
    virtual Task<void> typeText(std::string text) = 0;
    virtual void pressKey(PhoneKey key) = 0;

    // Apps on the phone.
    virtual Task<std::optional<OpenedPhoneApp>> openMatchingApp(std::string query) = 0;
    virtual Task<void> restartApp(std::string package) = 0;
    virtual Task<void> refreshForegroundApp() = 0;
    virtual std::optional<std::string> foregroundPackage() const = 0;
    virtual Task<void> setAppLanguage(AppLanguage language, std::string package) = 0;
};

}  // namespace mirovan
