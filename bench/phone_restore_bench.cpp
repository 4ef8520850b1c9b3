// Restoring every device override of a phone, against the fake phone on the real adb
// server: the whole restore list sent as one shell line (what the program does) and, as
// its peer, the same commands sent one adb call each. The target is a full restore within
// 1 s, well inside the 2 s the program has to quit.
//
// Usage: taskset -c 0,1 phone_restore_bench
#include <benchmark/benchmark.h>

#include "device/android/DeviceOverrideController.h"
#include "fakes/ConnectedFakePhone.h"

namespace {

using namespace mirovan;

void changeEverything(testing::ConnectedFakePhone& fake, const DeviceOverrideController& controller) {
    for (const auto& [override, value] : testing::everyOverrideChanged())
        fake.await(controller.set(override, value));
}

void FullRestoreInOneLine(benchmark::State& state) {
    testing::ConnectedFakePhone fake;
    DeviceOverrideController controller(fake.channel(), fake.settings);
    for (auto _ : state) {
        state.PauseTiming();
        changeEverything(fake, controller);
        state.ResumeTiming();
        if (!fake.await(controller.restoreAll()))
            state.SkipWithError("the phone did not confirm the restore");
    }
}

void FullRestoreOneCallPerCommand(benchmark::State& state) {
    testing::ConnectedFakePhone fake;
    DeviceOverrideController controller(fake.channel(), fake.settings);
    size_t commandCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        changeEverything(fake, controller);
        const auto commands = controller.restoreCommands();
        commandCount = commands.size();
        state.ResumeTiming();
        for (const auto& command : commands)
            fake.adb.client().runShell(command, fake.device.serial());
        state.PauseTiming();
        for (const auto& [id, value] : controller.loadOriginals())
            controller.forgetOriginal(id);
        state.ResumeTiming();
    }
    state.counters["commands"] = static_cast<double>(commandCount);
}

BENCHMARK(FullRestoreInOneLine)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(FullRestoreOneCallPerCommand)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
