#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <stdexcept>

#include "device/android/PhoneChannel.h"
#include "model/phone/DeviceOverride.h"
#include "fakes/FakeADBDevice.h"
#include "fakes/FakePhoneShell.h"
#include "fakes/PrivateADBServer.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/ThreadPool.h"

namespace mirovan::testing {

// A fake phone with a stateful shell (shell protocol v2), connected to a private adb
// server, with what its demo controllers need: a main executor, workers, the phone's
// gate and the user's settings.
class ConnectedFakePhone {
public:
    ConnectedFakePhone();

    PhoneChannel channel() { return {adb.client(), device.serial(), workers, gate}; }

    // Runs `task` on the main executor until it finishes; its value.
    template <class T>
    T await(Task<T> task) {
        std::optional<T> result;
        auto handle = spawn(main, store(std::move(task), result));
        if (!main.runUntil([&] { return result.has_value(); }, std::chrono::seconds(60)))
            throw std::runtime_error("the task did not finish");
        return *result;
    }
    void await(Task<void> task) {
        bool done = false;
        auto handle = spawn(main, finish(std::move(task), done));
        if (!main.runUntil([&] { return done; }, std::chrono::seconds(60)))
            throw std::runtime_error("the task did not finish");
    }

    FakePhoneShell phone;
    FakeADBDevice device;
    PrivateADBServer adb;
    ManualExecutor main;
    ThreadPool workers{2};
    SerialGate gate{main};
    InMemorySettingsStore settings;

private:
    template <class T>
    static Task<void> store(Task<T> task, std::optional<T>& result) {
        result = co_await std::move(task);
    }
    static Task<void> finish(Task<void> task, bool& done) {
        co_await std::move(task);
        done = true;
    }
};

// A value for every fixed override and one app language, each different from the fake
// phone's own, so that each change saves an original.
std::vector<std::pair<DeviceOverride, std::string>> everyOverrideChanged();

}  // namespace mirovan::testing
