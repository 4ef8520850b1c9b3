#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/phone/AndroidDevice.h"

class QButtonGroup;
class QLabel;
class QVBoxLayout;

namespace mirovan {

class DeviceViewerModel;

// What the phone-setup window follows: the brand seen on USB, adb's devices and the
// connected phone's model name.
struct PhoneSetupState {
    std::optional<AndroidBrand> pluggedBrand;
    std::vector<AndroidDevice> devices;
    std::optional<std::string> deviceName;
};

// The phone-setup window's content: the three steps of getting an Android phone ready
// with their progress, and the detail of the current one, which follows the phone by
// itself; "Done" once a phone is ready. Main thread only.
class PhoneSetupView : public QWidget {
public:
    PhoneSetupView(DeviceViewerModel& device, std::function<void()> onDone, QWidget* parent = nullptr);

    void setState(const PhoneSetupState& state);
    std::optional<AndroidSetupStep> current() const { return m_current; }
    AndroidBrand shownBrand() const { return m_brand; }
    void showBrand(AndroidBrand brand);

    DeviceViewerModel& device;

private:
    void rebuildDetail();

    std::function<void()> m_onDone;
    PhoneSetupState m_state;
    std::optional<AndroidSetupStep> m_current = AndroidSetupStep::plugIn;
    AndroidBrand m_brand = AndroidBrand::pixel;
    std::vector<QLabel*> m_badges;
    std::vector<QLabel*> m_rowLabels;
    QWidget* m_detail = nullptr;
    QVBoxLayout* m_detailLayout = nullptr;
};

// The numbered instructions for turning on USB debugging on a brand's phones.
std::vector<std::string> debuggingInstructions(AndroidBrand brand);

}  // namespace mirovan
