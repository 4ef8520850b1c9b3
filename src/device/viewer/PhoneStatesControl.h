#pragma once

#include "device/viewer/PhoneDemoPreparation.h"
#include "model/phone/PhoneSettings.h"
#include "platform/core/Signal.h"
#include "platform/core/Task.h"

namespace mirovan {

// The demo states wished for an Android phone (battery, battery saver, mobile data,
// Wi-Fi), carried to it as overrides whose originals are saved, so that turning a state
// back to its default gives the phone its own value rather than forcing the default.
// `phoneStates` is the wish, never a reading of the phone. Used on the main thread.
class PhoneStatesControl {
public:
    explicit PhoneStatesControl(PhoneDemoPreparation& demo) : m_demo(demo) {}

    Published<PhoneStates>& phoneStates() { return m_phoneStates; }
    // Publishes the states at once, then changes only the fields that differ, in order,
    // and re-arms the restore guard. Nothing without a prepared phone. Wi-Fi is not turned
    // off over wireless debugging, which would cut the phone off.
    Task<void> setPhoneStates(PhoneStates states);
    // Back to the defaults without touching a phone, when it leaves the stage.
    void reset() { m_phoneStates = PhoneStates{}; }

private:
    PhoneDemoPreparation& m_demo;
    Published<PhoneStates> m_phoneStates;
};

}  // namespace mirovan
