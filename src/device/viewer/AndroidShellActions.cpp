#include "device/viewer/AndroidShellActions.h"

#include "device/android/PhoneChannel.h"

namespace mirovan {

namespace {

bool isToggle(const CueAction& action) {
    if (const auto* dark = std::get_if<CueAction::DarkMode>(&action.value))
        return dark->state == CueSwitch::toggle;
    if (const auto* airplane = std::get_if<CueAction::AirplaneMode>(&action.value))
        return airplane->state == CueSwitch::toggle;
    return false;
}

Task<void> runCueNow(Executor& workers, CueAction action, AndroidTarget phone) {
    bool currentlyOn = false;
    const auto query = action.stateQueryCommand();
    if (isToggle(action) && query) {
        const ShellCommand read{*query};
        const auto output = co_await readFromPhone(phone.adb, phone.serial, workers, read);
        if (output)
            currentlyOn = action.parseSwitchState(*output).value_or(false);
    }
    const ShellCommandList commands{{action.shellCommand(currentlyOn)}};
    co_await runOnPhone(phone.adb, phone.serial, workers, commands);
}

Task<std::vector<std::string>> listNow(Executor& workers, std::optional<AndroidTarget> phone) {
    if (!phone)
        co_return std::vector<std::string>{};
    const ShellCommand list{"pm", "list", "packages", "-3", "--user", "0"};
    const auto output = co_await readFromPhone(phone->adb, phone->serial, workers, list);
    co_return output ? parsePackageList(*output) : std::vector<std::string>{};
}

}  // namespace

Task<void> AndroidShellActions::runCue(CueAction action, AndroidTarget phone) const {
    return runCueNow(m_workers, std::move(action), std::move(phone));
}

Task<void> AndroidShellActions::setAndroidAppearance(AndroidTarget phone, DeviceAppearance appearance) const {
    const ShellCommandList commands{nightModeArguments(appearance)};
    co_await runOnPhone(phone.adb, phone.serial, m_workers, commands);
}

Task<std::vector<std::string>> AndroidShellActions::listUserPackages(std::optional<AndroidTarget> phone) const {
    return listNow(m_workers, std::move(phone));
}

}  // namespace mirovan
