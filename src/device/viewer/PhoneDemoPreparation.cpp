/*
 * Keeps the wished demo settings in one shared State and carries them to the phone in queued
 * coroutines. A setter stores its wish and queues an apply step; preparing, restoring, override
 * changes and guard arming pass through the same `turns` gate, so they never overlap. Queued work
 * holds State weakly and reads the wishes when it runs, not when it was queued. undoLists() is the
 * one source of undo commands, for the restore as well as for the guard on the phone.
 */
#include "device/viewer/PhoneDemoPreparation.h"

#include "device/android/AnimationScaleController.h"
#include "device/android/DemoModeController.h"
#include "device/android/DeviceRestoreTether.h"
#include "device/android/OriginalsStores.h"
#include "device/android/PhoneChannel.h"
#include "device/android/ScreenProfileController.h"
#include "model/phone/DemoOverrides.h"
#include "platform/core/SerialGate.h"

namespace mirovan {

// The controllers of the prepared phone.
struct PhoneDemoPreparation::Controllers {
    DemoModeController demoMode;
    AnimationScaleController animationScales;
    ScreenProfileController screenProfiles;
    DeviceOverrideController overrides;
};

// Held through a shared_ptr. An operation that has begun keeps its own reference, so State can
// outlive the PhoneDemoPreparation that made it until that operation ends.
struct PhoneDemoPreparation::State {
    using Controllers = PhoneDemoPreparation::Controllers;

    State(MainExecutor& main, Executor& workers, SettingsStore& settings)
        : workers(workers), settings(settings), phoneGate(main), turns(main), tether(workers) {}

    // Both are borrowed and must outlive State, including the time a running operation keeps it
    // alive.
    Executor& workers;
    SettingsStore& settings;
    // Kept apart from `turns`: an operation holds its turn while its controllers queue adb work
    // here, so a single gate for both would wait for itself.
    SerialGate phoneGate;  // the controllers' own line of adb work
    SerialGate turns;      // whole applications and restores, one at a time
    DeviceRestoreTether tether;

    bool wantsCleanStatusBar = false;
    StatusBarClock wantsStatusBarClock = StatusBarClock::noon;
    bool isQuiet = false;
    PhoneTweaks wantsTweaks;
    AnimationSpeed wantsAnimationSpeed = AnimationSpeed::normal;
    ScreenProfile wantsScreenProfile = ScreenProfile::native;

    std::optional<AndroidTarget> phone;
    std::optional<Controllers> controllers;
    std::optional<AndroidTarget> restoreTarget;  // the phone the guard undoes the changes on
};

namespace {

using State = PhoneDemoPreparation::State;
using WeakState = std::weak_ptr<State>;

// What undoes every change, in lists that change different settings: the demo mode, the
// animation scales, the display, then one list for each saved override.
std::vector<ShellCommandList> undoLists(const State& state) {
    // The lists are built from the state at the time of the call, so the result goes stale with
    // the next change. The demo mode has no saved original here; the wish alone decides whether
    // its exit commands are included.
    std::vector<ShellCommandList> lists;
    if (state.wantsCleanStatusBar)
        lists.push_back(demoModeExitCommands());
    if (state.controllers) {
        lists.push_back(state.controllers->animationScales.restoreCommands());
        // Without a saved original there is nothing to put back, and the display adds no list.
        if (const auto original = state.controllers->screenProfiles.loadOriginal())
            lists.push_back(DisplayOverride::commands(*original));
        for (auto& list : state.controllers->overrides.restoreCommandsByOverride())
            lists.push_back(std::move(list));
    }
    return lists;
}

// The guard takes one sequence, so the lists are joined in their order. restoreNow() passes them
// on unjoined, because there the separate lists may run at the same time.
ShellCommandList guardCommands(const State& state) {
    ShellCommandList commands;
    for (auto& list : undoLists(state))
        for (auto& command : list)
            commands.push_back(std::move(command));
    return commands;
}

// Does nothing until a preparation has set the target, and nothing again once a restore has begun.
// The commands are computed here, after the change, so originals that the change has just saved
// are covered.
Task<void> armNow(std::shared_ptr<State> state) {
    if (!state->restoreTarget)
        co_return;
    const AndroidTarget target = *state->restoreTarget;
    auto arming = state->tether.arm(target.adb, target.serial, guardCommands(*state));
    co_await std::move(arming);
}

// Both parameters are taken by value on purpose: callers pass a temporary list and await the task
// in a later statement, when a reference to that list would already dangle. The overrides are set
// one after another in list order.
Task<void> applyOverrides(DeviceOverrideController overrides, std::vector<WantedOverride> wanted) {
    for (const auto& entry : wanted) {
        auto change = overrides.set(*entry.override, entry.value);
        co_await std::move(change);
    }
}

// How one wish reaches the phone.
using Apply = Task<void> (*)(const State& state, State::Controllers controllers);

// The apply steps share one signature so that they can be handed around as plain function
// pointers. State comes by reference, which stays valid because the awaiting coroutine holds the
// shared_ptr.
Task<void> applyCleanStatusBar(const State& state, State::Controllers controllers) {
    co_await controllers.demoMode.set(state.wantsCleanStatusBar, state.wantsStatusBarClock);
}

Task<void> applyStatusBarClock(const State& state, State::Controllers controllers) {
    // Looked at again when the turn comes. If the clock is changed and the clean bar is then
    // switched off before this runs, setting the clock here would switch the demo mode on again.
    if (state.wantsCleanStatusBar)
        co_await controllers.demoMode.set(true, state.wantsStatusBarClock);
}

Task<void> applyQuiet(const State& state, State::Controllers controllers) {
    auto applying = applyOverrides(controllers.overrides, quietOverrides(state.isQuiet));
    co_await std::move(applying);
}

Task<void> applyTweaks(const State& state, State::Controllers controllers) {
    auto applying = applyOverrides(controllers.overrides, tweakOverrides(state.wantsTweaks));
    co_await std::move(applying);
}

Task<void> applyAnimationSpeed(const State& state, State::Controllers controllers) {
    co_await controllers.animationScales.apply(state.wantsAnimationSpeed);
}

Task<void> applyScreenProfile(const State& state, State::Controllers controllers) {
    co_await controllers.screenProfiles.apply(state.wantsScreenProfile);
}

// The wishes as they are when it runs; nothing once the phone has gone.
Task<void> applyNow(WeakState weak, Apply apply, bool rearm) {
    // The locked reference is kept to the end of the coroutine, so State survives the awaits below
    // even if its owner goes meanwhile.
    const auto state = weak.lock();
    if (!state || !state->controllers)
        co_return;
    co_await apply(*state, *state->controllers);
    if (rearm)
        co_await armNow(state);
}

Task<void> prepareNow(WeakState weak, AndroidTarget phone) {
    const auto state = weak.lock();
    if (!state)
        co_return;
    const PhoneChannel channel{phone.adb, phone.serial, state->workers, state->phoneGate};
    state->phone = phone;
    // From here on setters queue their own changes, which wait behind this turn. A wish changed
    // during the preparation is therefore applied after it, and one changed earlier is simply read
    // by the steps below.
    state->controllers.emplace(State::Controllers{DemoModeController(channel),
                                                  AnimationScaleController(channel, state->settings),
                                                  ScreenProfileController(channel, state->settings),
                                                  DeviceOverrideController(channel, state->settings)});
    // These four run whatever the wish is, even a clean bar that is off; quiet is sent only when
    // it is on.
    const Apply steps[] = {applyCleanStatusBar, applyAnimationSpeed, applyScreenProfile, applyTweaks};
    for (Apply apply : steps)
        co_await apply(*state, *state->controllers);
    if (state->isQuiet)
        co_await applyQuiet(*state, *state->controllers);
    // Set after all the steps, so the guard is armed once for the whole preparation.
    state->restoreTarget = std::move(phone);
    co_await armNow(state);
}

// Forgotten only after the phone confirmed their restore: a phone that went away keeps
// them for the next restore.
void forgetOriginals(State& state, const std::string& serial) {
    AnimationScaleOriginalsStore(state.settings, serial).clear();
    DisplayOverrideOriginalsStore(state.settings, serial).clear();
    DeviceOverrideStore overrides(state.settings, serial);
    for (const auto& [id, value] : overrides.readAll())
        overrides.forget(id);
}

Task<void> restoreNow(WeakState weak) {
    const auto state = weak.lock();
    if (!state)
        co_return;
    // Without a target, an arming queued behind this restore does nothing, even when the phone did
    // not confirm.
    state->restoreTarget.reset();
    // With no prepared phone there is nothing to undo, and the tether is told the restore
    // succeeded.
    bool confirmed = true;
    if (state->phone && state->controllers) {
        // The guard's commands are the whole restore: one adb call, whose independent
        // lists run side by side on the phone, so that quitting need not wait for each.
        const AndroidTarget phone = *state->phone;
        confirmed = co_await runSideBySideOnPhone(phone.adb, phone.serial, state->workers, undoLists(*state));
        if (confirmed)
            forgetOriginals(*state, phone.serial);
    }
    // Dropped before the last await, so a setter called while the tether stands down only stores
    // its wish for the next phone.
    state->controllers.reset();
    state->phone.reset();
    co_await state->tether.standDown(confirmed);
}

Task<void> armInTurn(WeakState weak) {
    if (const auto state = weak.lock())
        co_await armNow(state);
}

Task<void> changeOverridesNow(WeakState weak, PhoneDemoPreparation::OverrideChange change) {
    const auto state = weak.lock();
    if (!state || !state->controllers)
        co_return;
    // `change` is a parameter, so its closure lives in this coroutine's frame until the awaited
    // task ends. A lambda that is itself a coroutine reads its captures from that closure.
    auto changing = change(state->controllers->overrides);
    co_await std::move(changing);
    co_await armNow(state);
}

}  // namespace

PhoneDemoPreparation::PhoneDemoPreparation(MainExecutor& main, Executor& workers, SettingsStore& settings)
    : m_state(std::make_shared<State>(main, workers, settings)) {}

// Releases one reference; State and its tether go with the last, which may belong to an operation
// still running.
PhoneDemoPreparation::~PhoneDemoPreparation() = default;

bool PhoneDemoPreparation::wantsCleanStatusBar() const { return m_state->wantsCleanStatusBar; }

void PhoneDemoPreparation::setWantsCleanStatusBar(bool on) {
    // The exchange stores the new wish and yields the old one, so setting the same value twice
    // queues one application.
    if (std::exchange(m_state->wantsCleanStatusBar, on) != on)
        applyInTurn(applyCleanStatusBar);
}

StatusBarClock PhoneDemoPreparation::wantsStatusBarClock() const { return m_state->wantsStatusBarClock; }

void PhoneDemoPreparation::setWantsStatusBarClock(StatusBarClock clock) {
    // The exchange must stay left of the `&&`: the clock is then stored even while the clean bar
    // is off, ready for when it is switched on.
    if (std::exchange(m_state->wantsStatusBarClock, clock) != clock && m_state->wantsCleanStatusBar)
        applyInTurn(applyStatusBarClock, false);
}

bool PhoneDemoPreparation::isQuiet() const { return m_state->isQuiet; }

void PhoneDemoPreparation::setIsQuiet(bool quiet) {
    if (std::exchange(m_state->isQuiet, quiet) != quiet)
        applyInTurn(applyQuiet);
}

const PhoneTweaks& PhoneDemoPreparation::wantsTweaks() const { return m_state->wantsTweaks; }

void PhoneDemoPreparation::setWantsTweaks(const PhoneTweaks& tweaks) {
    // The tweaks are compared and applied as a whole, so a difference in one of them sends the
    // full set again.
    if (std::exchange(m_state->wantsTweaks, tweaks) != tweaks)
        applyInTurn(applyTweaks);
}

AnimationSpeed PhoneDemoPreparation::wantsAnimationSpeed() const { return m_state->wantsAnimationSpeed; }

void PhoneDemoPreparation::setWantsAnimationSpeed(AnimationSpeed speed) {
    if (std::exchange(m_state->wantsAnimationSpeed, speed) != speed)
        applyInTurn(applyAnimationSpeed);
}

ScreenProfile PhoneDemoPreparation::wantsScreenProfile() const { return m_state->wantsScreenProfile; }

void PhoneDemoPreparation::setWantsScreenProfile(ScreenProfile profile) {
    if (std::exchange(m_state->wantsScreenProfile, profile) != profile)
        applyInTurn(applyScreenProfile);
}

void PhoneDemoPreparation::applyInTurn(Apply apply, bool rearm) {
    // Without a phone the wish is only kept; preparing the next phone applies it.
    if (!m_state->controllers)
        return;
    // The capture is weak because State owns the gate this operation waits in; a strong one could
    // make State keep itself alive. Two changes of a wish made before either runs queue two
    // operations, and both apply the latest value.
    auto operation = [weak = WeakState(m_state), apply, rearm] { return applyNow(weak, apply, rearm); };
    // Queued at once; nobody waits for it.
    static_cast<void>(m_state->turns.run(operation));
}

Task<void> PhoneDemoPreparation::prepare(AndroidTarget phone) {
    // The lambda is no coroutine itself. It passes copies as parameters to prepareNow(), whose
    // frame then needs nothing from the closure.
    auto operation = [weak = WeakState(m_state), phone = std::move(phone)] { return prepareNow(weak, phone); };
    return m_state->turns.run(operation);
}

Task<void> PhoneDemoPreparation::restore() {
    auto operation = [weak = WeakState(m_state)] { return restoreNow(weak); };
    return m_state->turns.run(operation);
}

Task<void> PhoneDemoPreparation::armRestoreGuard() {
    auto operation = [weak = WeakState(m_state)] { return armInTurn(weak); };
    return m_state->turns.run(operation);
}

Task<void> PhoneDemoPreparation::changeOverrides(OverrideChange change) {
    auto operation = [weak = WeakState(m_state), change = std::move(change)] {
        return changeOverridesNow(weak, change);
    };
    return m_state->turns.run(operation);
}

// Set as soon as the preparation's turn begins, before its steps are done, and kept until the
// restore has heard from the phone.
std::optional<std::string> PhoneDemoPreparation::phoneSerial() const {
    return m_state->phone ? std::optional(m_state->phone->serial) : std::nullopt;
}

bool PhoneDemoPreparation::isGuardArmed() const { return m_state->tether.isArmed(); }

}  // namespace mirovan
