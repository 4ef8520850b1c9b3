// Putting a whole demo back at quit, against the fake phone on the real adb server: every
// wish and an app language changed, then undone. The device viewer's restore (the guard's
// command list as one shell line, then the guard stood down) and, as its peer, the same
// restore through the four controllers, one adb call each and no guard. The program has
// 2 s to quit.
//
// Usage: taskset -c 0,1 demo_restore_bench
#include <benchmark/benchmark.h>

#include "device/android/AnimationScaleController.h"
#include "device/android/DemoModeController.h"
#include "device/android/ScreenProfileController.h"
#include "device/viewer/PhoneDemoPreparation.h"
#include "fakes/ConnectedFakePhone.h"

namespace {

using namespace mirovan;

Task<void> speakUkrainian(DeviceOverrideController overrides) {
    auto change = overrides.set(DeviceOverride::appLocale("com.example.app"), std::string("uk-UA"));
    co_await std::move(change);
}

// A preparation with every wish set, so that each prepared phone gets them all.
std::unique_ptr<PhoneDemoPreparation> wishingEverything(testing::ConnectedFakePhone& fake) {
    auto demo = std::make_unique<PhoneDemoPreparation>(fake.main, fake.workers, fake.settings);
    demo->setWantsCleanStatusBar(true);
    demo->setIsQuiet(true);
    demo->setWantsTweaks({PhoneTextSize::largest, PhoneRotation::landscape, PhoneNavigation::buttons,
                          PhoneAccent::purple, true, false});
    demo->setWantsAnimationSpeed(AnimationSpeed::slow5x);
    demo->setWantsScreenProfile(ScreenProfile::tablet);
    return demo;
}

void prepare(testing::ConnectedFakePhone& fake, PhoneDemoPreparation& demo) {
    fake.await(demo.prepare({fake.adb.client(), fake.device.serial()}));
    fake.await(demo.changeOverrides(speakUkrainian));
}

void WholeDemoInOneLine(benchmark::State& state) {
    testing::ConnectedFakePhone fake;
    const auto demo = wishingEverything(fake);
    for (auto _ : state) {
        state.PauseTiming();
        prepare(fake, *demo);
        state.ResumeTiming();
        fake.await(demo->restore());
    }
}

void WholeDemoThroughEachController(benchmark::State& state) {
    testing::ConnectedFakePhone fake;
    const auto demo = wishingEverything(fake);
    const DemoModeController demoMode(fake.channel());
    const AnimationScaleController animationScales(fake.channel(), fake.settings);
    const ScreenProfileController screenProfiles(fake.channel(), fake.settings);
    const DeviceOverrideController overrides(fake.channel(), fake.settings);
    for (auto _ : state) {
        state.PauseTiming();
        prepare(fake, *demo);
        state.ResumeTiming();
        fake.await(demoMode.set(false, StatusBarClock::noon));
        fake.await(animationScales.restore());
        fake.await(screenProfiles.restore());
        fake.await(overrides.restoreAll());
        state.PauseTiming();
        fake.await(demo->restore());  // only disarms the guard now
        state.ResumeTiming();
    }
}

BENCHMARK(WholeDemoInOneLine)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(WholeDemoThroughEachController)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
