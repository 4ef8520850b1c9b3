#pragma once

#include "agent/tools/phone/PhoneToolsHost.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {

class DeviceViewerModel;
class StageModel;

// The phone tools' host in the application: the device viewer for the phone, the stage's
// presentation controller for the recorder and exporter. Text is read on workers of its
// own, each keeping its reading engine warm. Main thread only; outlives the tools it is
// installed into.
class PhoneToolsAppHost final : public PhoneToolsHost {
public:
    PhoneToolsAppHost(DeviceViewerModel& device, StageModel& presentation);

    // Loads the reading engines of the text workers; returns at once.
    void warmUpTextReading();

    Executor& workers() override { return m_workers; }
    PhoneConnectionState connectionState() const override;
    std::optional<std::string> deviceModel() const override;
    Size videoSize() const override;
    InputCapabilities inputCapabilities() const override;
    bool hasAndroidConnection() const override;
    bool hasSimulatorSession() const override;
    Task<void> refreshDevices() override;
    std::vector<AndroidDevice> androidDevices() const override;
    std::optional<std::string> cabledIPhoneName() const override;
    std::vector<SimulatorDevice> simulators() const override;
    bool isMirroringRunning() const override;
    void connectSimulator(const SimulatorDevice& device) override;
    void connectMirroring() override;
    void connectAndroid(const AndroidDevice& device) override;
    void connectIPhone() override;
    bool isStageVisible() const override;
    bool isScreenLocked() const override;
    RecorderStatus recorderStatus() const override;
    std::optional<std::string> recorderFailure() const override;
    std::optional<RecordedProject> keptAfterFailure() const override;
    std::optional<std::string> recorderWarning() const override;
    void clearRecorderFailure() override;
    std::optional<RecordedProject> lastRecording() const override;
    void toggleRecording() override;
    void flagMoment() override;
    void addKeystroke() override;
    ExporterStatus exporterStatus() const override;
    std::optional<PhoneFrame> latestFrame() const override;
    Task<std::optional<std::string>> encodeJPEG(PhoneFrame frame, double scale) override;
    Task<std::vector<UIElement>> readText(PhoneFrame frame, Size screen) override;
    Task<std::optional<std::string>> dumpLayout() override;
    void sendTouch(TouchPhase phase, Point point) override;
    Task<void> typeText(std::string text) override;
    void pressKey(PhoneKey key) override;
    Task<std::optional<OpenedPhoneApp>> openMatchingApp(std::string query) override;
    Task<void> restartApp(std::string package) override;
    Task<void> refreshForegroundApp() override;
    std::optional<std::string> foregroundPackage() const override;
    Task<void> setAppLanguage(AppLanguage language, std::string package) override;

private:
    DeviceViewerModel& m_device;
    StageModel& m_presentation;
    ThreadPool m_workers{2, "Mirovan.Agent"};
    static constexpr int kTextReaders = 2;
    ThreadPool m_textReaders{kTextReaders, "Mirovan.Text"};
};

}  // namespace mirovan
