/*
 * Gives the phone tools a host with no device behind it. A test writes the public fields, the
 * tools read them through the overridden getters, and commands are mostly appended to logs or
 * counters that the test compares afterwards. Nothing here moves on its own: a connect call is
 * only logged, and the recorder changes state only when a test sets it, directly or from
 * onToggleRecording. Work and time both come from the one executor passed in, so a run is
 * repeatable and touch times follow that executor's clock.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "agent/tools/phone/PhoneToolsHost.h"
#include "platform/core/MainExecutor.h"

namespace mirovan::test {

// A phone, stage and recorder in memory, on the main executor's clock (a test's virtual
// one). Each field is what the tools read; the logs are what they did.
class FakePhoneToolsHost : public PhoneToolsHost {
public:
    // The executor is kept by reference, so it must outlive the host.
    explicit FakePhoneToolsHost(MainExecutor& main) : m_main(main) {}

    struct Touch {
        TouchPhase phase;
        Point point;
        double at;  // seconds since the host was made
    };

    // An Android phone streaming a still grey picture of `width` × `height`.
    void streamAndroid(int width = 1080, int height = 2400) {
        connection = {PhoneConnectionState::Kind::streaming, "Pixel 7"};
        // The namespace is spelled out because the member function inputCapabilities would
        // otherwise hide the free function of the same name.
        capabilities = mirovan::inputCapabilities({.isStreaming = true, .hasAndroidSession = true});
        screen = {double(width), double(height)};
        showPicture(width, height, 128);
    }
    // The caller names only the kind of link, such as {.hasSimulatorSession = true}; streaming is
    // switched on here, in the by-value copy, before the capabilities are worked out.
    void streamApple(PhoneInputState kind, std::string name) {
        kind.isStreaming = true;
        connection = {PhoneConnectionState::Kind::streaming, std::move(name)};
        capabilities = mirovan::inputCapabilities(kind);
        screen = {1170, 2532};
        showPicture(1170, 2532, 128);
    }
    void showPicture(int width, int height, uint8_t grey) {
        // One byte per pixel. The width is widened to size_t before the multiplication, so the
        // product is not computed in int. A new buffer is made each time, so the pixels behind an
        // earlier frame are not overwritten.
        picture = std::make_shared<std::vector<uint8_t>>(size_t(width) * height, grey);
        pictureSize = {width, height};
    }

    PhoneConnectionState connection{PhoneConnectionState::Kind::searching, ""};
    std::optional<std::string> model;
    Size screen;
    InputCapabilities capabilities;
    // Null until showPicture runs; latestFrame then gives nullopt, which is how a test gets a
    // phone without a picture.
    std::shared_ptr<std::vector<uint8_t>> picture;
    std::pair<int, int> pictureSize;
    std::vector<AndroidDevice> devices;
    std::optional<std::string> iPhoneName;
    std::vector<SimulatorDevice> simulatorList;
    bool mirroringRunning = false;
    RecorderStatus recorder;
    std::optional<std::string> failure;
    std::optional<RecordedProject> lastClip;
    std::optional<RecordedProject> keptClip;
    std::optional<std::string> warning;
    ExporterStatus exporter;
    std::optional<std::string> layoutOutput;
    std::vector<UIElement> recognizedText;
    std::optional<std::string> foreground;
    std::vector<OpenedPhoneApp> installedApps;

    std::vector<Touch> touches;
    std::vector<std::string> actions;  // typed texts, keys, connections, app and recorder actions
    std::vector<double> encodedScales;
    int flags = 0;
    int keystrokes = 0;
    // Called on every press of the record control, to move the recorder along.
    std::function<void()> onToggleRecording;

    // Background work lands on the main executor too, so it runs only while the test pumps that
    // executor.
    Executor& workers() override { return m_main; }
    PhoneConnectionState connectionState() const override { return connection; }
    std::optional<std::string> deviceModel() const override { return model; }
    Size videoSize() const override { return screen; }
    InputCapabilities inputCapabilities() const override { return capabilities; }
    // This and hasSimulatorSession are derived from the capabilities, so they cannot disagree with
    // the control kind the tools see.
    bool hasAndroidConnection() const override { return capabilities.control == ControlKind::android; }
    bool hasSimulatorSession() const override { return capabilities.control == ControlKind::simulator; }
    Task<void> refreshDevices() override { co_return; }
    std::vector<AndroidDevice> androidDevices() const override { return devices; }
    std::optional<std::string> cabledIPhoneName() const override { return iPhoneName; }
    std::vector<SimulatorDevice> simulators() const override { return simulatorList; }
    bool isMirroringRunning() const override { return mirroringRunning; }
    // The connect calls leave the connection field alone. A test that wants the phone to arrive
    // must set that itself, for example with streamAndroid.
    void connectSimulator(const SimulatorDevice& device) override { actions.push_back("connect simulator " + device.id); }
    void connectMirroring() override { actions.push_back("connect mirroring"); }
    void connectAndroid(const AndroidDevice& device) override { actions.push_back("connect " + device.serial); }
    void connectIPhone() override { actions.push_back("connect iPhone"); }
    bool isStageVisible() const override { return true; }
    bool isScreenLocked() const override { return false; }
    RecorderStatus recorderStatus() const override { return recorder; }
    std::optional<std::string> recorderFailure() const override { return failure; }
    std::optional<RecordedProject> keptAfterFailure() const override { return keptClip; }
    std::optional<std::string> recorderWarning() const override { return warning; }
    void clearRecorderFailure() override { failure.reset(); }
    std::optional<RecordedProject> lastRecording() const override { return lastClip; }
    // The press is logged before the callback runs. Without a callback the recorder keeps its
    // state, which is how a test plays a recorder that never starts.
    void toggleRecording() override {
        actions.push_back("toggle recording");
        if (onToggleRecording)
            onToggleRecording();
    }
    void flagMoment() override {
        // Moments and keystrokes count only while the recorder runs, so those made during a
        // rehearsal with an idle recorder do not show up in the totals.
        if (recorder.isRunning())
            ++flags;
    }
    void addKeystroke() override {
        if (recorder.isRunning())
            ++keystrokes;
    }
    ExporterStatus exporterStatus() const override { return exporter; }
    std::optional<PhoneFrame> latestFrame() const override {
        if (!picture)
            return std::nullopt;
        const auto [w, h] = pictureSize;
        // The width is passed again after the height because a grey row takes exactly w bytes,
        // with no padding.
        return PhoneFrame{picture, {picture->data(), w, h, w, PixelView::Format::Gray8}};
    }
    Task<std::optional<std::string>> encodeJPEG(PhoneFrame, double scale) override {
        encodedScales.push_back(scale);
        // The bytes begin like a JPEG but hold no image. The hex escape ends before the j, which
        // is not a hex digit.
        co_return std::string("\xFF\xD8jpeg");
    }
    Task<std::vector<UIElement>> readText(PhoneFrame, Size) override { co_return recognizedText; }
    Task<std::optional<std::string>> dumpLayout() override { co_return layoutOutput; }
    void sendTouch(TouchPhase phase, Point point) override { touches.push_back({phase, point, secondsNow()}); }
    Task<void> typeText(std::string text) override {
        actions.push_back("type " + text);
        co_return;
    }
    void pressKey(PhoneKey key) override { actions.push_back("press " + std::string(phoneKeyName(key))); }
    // Matches the whole label or package, case included, and the first match wins. It logs
    // nothing, so opening an app leaves no trace in actions.
    Task<std::optional<OpenedPhoneApp>> openMatchingApp(std::string query) override {
        for (const auto& app : installedApps)
            if (app.label == query || app.package == query)
                co_return app;
        co_return std::nullopt;
    }
    Task<void> restartApp(std::string package) override {
        actions.push_back("restart " + package);
        co_return;
    }
    Task<void> refreshForegroundApp() override { co_return; }
    std::optional<std::string> foregroundPackage() const override { return foreground; }
    Task<void> setAppLanguage(AppLanguage language, std::string package) override {
        // An empty tag leaves two spaces in the entry, as in "language  for
        // com.example.groceries".
        actions.push_back("language " + language.tag + " for " + package);
        co_return;
    }

    double secondsNow() const { return std::chrono::duration<double>(m_main.now() - m_start).count(); }

private:
    MainExecutor& m_main;
    // Must stay declared after m_main: members are initialised in declaration order and this one
    // reads the clock through it.
    SteadyTime m_start = m_main.now();
};

}  // namespace mirovan::test
