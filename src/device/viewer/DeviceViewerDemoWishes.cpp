#include "device/viewer/AppleDevices.h"
#include "device/viewer/DeviceViewerModel.h"

// A demo wish is kept by the Android phone's preparation (which applies it to a phone on
// the stage) and, while a simulator is on the stage, applied to it at once as well; an
// unchanged wish sends nothing to either.

namespace mirovan {

void DeviceViewerModel::setWantsCleanStatusBar(bool on) {
    const bool changed = on != m_demo.wantsCleanStatusBar();
    m_demo.setWantsCleanStatusBar(on);
    if (changed && m_apple->hasSimulator())
        keep(spawn(m_services.main, m_apple->settings().applyStatusBar()));
}

void DeviceViewerModel::setWantsStatusBarClock(StatusBarClock clock) {
    const bool changed = clock != m_demo.wantsStatusBarClock();
    m_demo.setWantsStatusBarClock(clock);
    if (changed && m_demo.wantsCleanStatusBar() && m_apple->hasSimulator())
        keep(spawn(m_services.main, m_apple->settings().applyStatusBar()));
}

void DeviceViewerModel::setWantsTweaks(const PhoneTweaks& tweaks) {
    const bool changed = tweaks != m_demo.wantsTweaks();
    m_demo.setWantsTweaks(tweaks);
    if (changed && m_apple->hasSimulator())
        keep(spawn(m_services.main, m_apple->settings().applyTweaks()));
}

}  // namespace mirovan
