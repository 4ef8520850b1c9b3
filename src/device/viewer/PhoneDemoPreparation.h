#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "device/android/DeviceOverrideController.h"
#include "device/viewer/AndroidTarget.h"
#include "model/look/LookEnums.h"
#include "model/phone/PhoneTweaks.h"
#include "model/phone/ScreenProfile.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Task.h"

namespace mirovan {

// The demo wishes for the phone on the stage (clean status bar and its clock, quiet,
// tweaks, animation speed, screen profile) and what carries them to an Android phone: its
// four controllers, which save each original before the first change, and the restore
// guard on the phone, re-armed after each change with the commands that undo everything.
//
// Setting a wish to another value stores it and, while a phone is prepared, queues its
// application. Applications, other override changes and the restore take turns, each run
// whole: a restore waits for the changes under way, and a change queued behind a restore
// finds no phone and does nothing. Used on the main thread.
class PhoneDemoPreparation {
public:
    PhoneDemoPreparation(MainExecutor& main, Executor& workers, SettingsStore& settings);
    // A guard still armed is let go, so the phone restores itself.
    ~PhoneDemoPreparation();
    PhoneDemoPreparation(const PhoneDemoPreparation&) = delete;
    PhoneDemoPreparation& operator=(const PhoneDemoPreparation&) = delete;

    bool wantsCleanStatusBar() const;
    void setWantsCleanStatusBar(bool on);
    // Applied only while the clean status bar is on; the guard needs no change for it.
    StatusBarClock wantsStatusBarClock() const;
    void setWantsStatusBarClock(StatusBarClock clock);
    bool isQuiet() const;
    void setIsQuiet(bool quiet);
    const PhoneTweaks& wantsTweaks() const;
    void setWantsTweaks(const PhoneTweaks& tweaks);
    AnimationSpeed wantsAnimationSpeed() const;
    void setWantsAnimationSpeed(AnimationSpeed speed);
    ScreenProfile wantsScreenProfile() const;
    void setWantsScreenProfile(ScreenProfile profile);

    // A phone connected: makes its controllers, brings it into the wished state and arms
    // the guard. Failed commands do not stop the preparation.
    Task<void> prepare(AndroidTarget phone);
    // Undoes every change on the phone in one shell line (demo mode, animation scales,
    // display, overrides, in that order) and drops the controllers. Only when the phone
    // confirmed the line are the saved originals forgotten and the guard disarmed;
    // otherwise the guard's input is closed, so the phone runs its commands itself.
    Task<void> restore();
    // Arms the guard again with the commands that undo the current changes.
    Task<void> armRestoreGuard();
    // Runs `change` with the phone's override controller in turn with the other changes,
    // then re-arms the guard; nothing while no phone is prepared.
    using OverrideChange = std::function<Task<void>(DeviceOverrideController overrides)>;
    Task<void> changeOverrides(OverrideChange change);

    // The serial of the prepared phone; nothing while none is.
    std::optional<std::string> phoneSerial() const;
    bool isGuardArmed() const;

    struct State;
    struct Controllers;

private:
    using Apply = Task<void> (*)(const State& state, Controllers controllers);
    // Queues the application of a changed wish, then by default re-arms the guard.
    void applyInTurn(Apply apply, bool rearm = true);

    std::shared_ptr<State> m_state;
};

}  // namespace mirovan
