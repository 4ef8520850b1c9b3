#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/phone/AndroidDevice.h"
#include "platform/core/Signal.h"

namespace mirovan {

class CrossFadeSlot;
class DeviceViewerModel;
class PhoneSetupDetail;
class PhoneSetupRow;
class ServerFileNotice;

// The phone-setup window's content: the three steps of getting an Android phone ready
// with their progress, and the detail of the current one, which follows the device
// viewer by itself (the brand seen on USB, adb's devices, the phone's model name);
// "Done" once a phone is ready. Below it, while the scrcpy server file keeps the phone
// from streaming, why and "Choose Server File…". A new step cross-fades the detail on
// a spring (response 0.3 s, critically damped). Main thread only.
class PhoneSetupView : public QWidget {
public:
    PhoneSetupView(DeviceViewerModel& device, std::function<void()> onDone, QWidget* parent = nullptr);
    ~PhoneSetupView() override;

    std::optional<AndroidSetupStep> current() const { return m_current; }
    const std::vector<PhoneSetupRow*>& rows() const { return m_rows; }
    // The right-hand pane, made anew when the step changes.
    PhoneSetupDetail& detail() const { return *m_detail; }
    // Whether the pane of the step before is still fading out.
    bool isFading() const;
    ServerFileNotice& serverFile() const { return *m_serverFile; }

    DeviceViewerModel& device;

private:
    void follow();
    void rebuildDetail(bool animates);

    std::function<void()> m_onDone;
    std::optional<AndroidSetupStep> m_current;
    std::vector<PhoneSetupRow*> m_rows;
    std::unique_ptr<CrossFadeSlot> m_detailSlot;
    PhoneSetupDetail* m_detail = nullptr;
    ServerFileNotice* m_serverFile = nullptr;
    std::vector<Connection> m_watches;
};

}  // namespace mirovan
