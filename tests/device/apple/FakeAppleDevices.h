/*
 * Replaces simctl, the simulator frameworks, the HID service and the screen framework with objects
 * whose answers a test sets through public fields. What the code under test asks of them is
 * recorded in other public fields for the test to read afterwards. Devices are plain property
 * tables gathered in a set, which the fake frameworks hand out. The HID service makes connections
 * that stamp messages with the clock's time and can be made to hang until they are cancelled.
 */
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/apple/HIDMessage.h"
#include "device/apple/Simctl.h"
#include "device/apple/SimulatorFrameworks.h"
#include "device/apple/SimulatorError.h"
#include "device/apple/SimulatorHIDService.h"
#include "device/apple/SimulatorScreenCapture.h"
#include "platform/core/MainExecutor.h"

namespace mirovan::test {

// simctl as a table: each command line answers what the test set (joined by blanks),
// or nothing; every line run is recorded.
class FakeSimctl final : public SimctlRunner {
public:
    std::map<std::string, std::optional<std::string>> answers;
    // The answer of a line without one of its own.
    std::optional<std::string> otherwise;
    std::vector<SimctlArguments> ran;
    // Called as each command runs (to look at files it names, say).
    std::function<void(const SimctlArguments&)> onRun;

    Task<std::optional<std::string>> run(SimctlArguments arguments) override {
        // The command is recorded first and the hook runs before the lookup, so onRun can already
        // see this command in ran and can still set its answer.
        ran.push_back(arguments);
        if (onRun)
            onRun(arguments);
        std::string line;
        for (const auto& argument : arguments)
            line += (line.empty() ? "" : " ") + argument;
        const auto answer = answers.find(line);
        // An entry that holds nullopt also wins over otherwise, which lets a test make one command
        // fail while the rest succeed.
        co_return answer == answers.end() ? otherwise : answer->second;
    }

    // Joins the arguments just as run does, so these lines can be compared with the keys of
    // answers.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& arguments : ran) {
            std::string line;
            for (const auto& argument : arguments)
                line += (line.empty() ? "" : " ") + argument;
            out.push_back(line);
        }
        return out;
    }
};

class FakeDeviceObject final : public SimulatorDeviceObject {
public:
    JSONValue::Object properties;
    std::optional<JSONValue> property(std::string_view key) const override {
        const auto found = properties.find(key);
        if (found == properties.end())
            return std::nullopt;
        return found->second;
    }
};

// Type and runtime are only the endings of the identifiers: "iPhone-16" becomes
// "com.apple.CoreSimulator.SimDeviceType.iPhone-16". The properties stay public, so a test can
// change or remove one later.
inline std::shared_ptr<FakeDeviceObject> fakeSimulator(const std::string& udid, const std::string& name,
                                                       const std::string& type, const std::string& runtime,
                                                       const std::string& state) {
    auto object = std::make_shared<FakeDeviceObject>();
    object->properties = {{"UDID", udid},
                          {"name", name},
                          {"deviceTypeIdentifier", "com.apple.CoreSimulator.SimDeviceType." + type},
                          {"runtime", JSONValue::Object{}},
                          {"runtimeIdentifier", "com.apple.CoreSimulator.SimRuntime." + runtime},
                          {"stateString", state}};
    return object;
}

class FakeDeviceSet final : public SimulatorDeviceSet {
public:
    // nullopt, the initial value, means that no list could be had, which differs from an empty
    // list.
    std::optional<std::vector<std::shared_ptr<SimulatorDeviceObject>>> list;
    std::optional<std::vector<std::shared_ptr<SimulatorDeviceObject>>> devices() const override { return list; }
};

class FakeFrameworks final : public SimulatorFrameworks {
public:
    std::shared_ptr<FakeDeviceSet> set;  // null: the frameworks do not load
    std::vector<std::filesystem::path> loadedFor;
    bool isAvailable() const override { return true; }
    std::shared_ptr<SimulatorDeviceSet> loadDeviceSet(const std::filesystem::path& developer) override {
        // Recorded even when set is null, so failed loads can be counted too.
        loadedFor.push_back(developer);
        return set;
    }
};

// A HID connection that records when each message arrives, on the main clock.
class FakeHIDConnection final : public SimulatorHIDConnection {
public:
    // Keeps only a reference, so the clock must outlive the connection.
    explicit FakeHIDConnection(const Clock& clock, bool answers) : m_clock(clock), m_answers(answers) {}

    struct Delivery {
        SteadyTime time;
        HIDMessage message;
    };
    // No lock guards this list, unlike the atomic members below, so send and the test's reads must
    // not overlap on different threads.
    std::vector<Delivery> delivered;
    std::atomic<bool> cancelled{false};
    std::atomic<int> probes{0};

    void send(const HIDMessage& message) override { delivered.push_back({m_clock.now(), message}); }
    // When answers are off this blocks the calling thread, so cancel has to come from another one.
    bool sendWithReply(const HIDMessage&) override {
        ++probes;
        if (m_answers)
            return true;
        // Never answers: blocks until the connection is cancelled.
        std::unique_lock lock(m_mutex);
        // The condition is checked before sleeping, so a connection that was cancelled earlier
        // returns at once.
        m_cancelledSignal.wait(lock, [&] { return cancelled.load(); });
        return false;
    }
    void cancel() override {
        {
            // Setting the flag under the lock keeps it from changing between the waiter's check
            // and its sleep, where the wake-up would be lost and the probe would hang.
            std::lock_guard lock(m_mutex);
            cancelled = true;
        }
        m_cancelledSignal.notify_all();
    }

private:
    const Clock& m_clock;
    bool m_answers;
    std::mutex m_mutex;
    std::condition_variable m_cancelledSignal;
};

class FakeHIDService final : public SimulatorHIDService {
public:
    explicit FakeHIDService(const Clock& clock) : m_clock(clock) {}
    // Copied into each connection as it is made; a later change affects new connections only.
    bool answers = true;
    bool connects = true;
    int attempts = 0;
    // Shares ownership, so a test can still inspect a connection that its user has dropped.
    std::vector<std::shared_ptr<FakeHIDConnection>> made;

    std::shared_ptr<SimulatorHIDConnection> makeConnection(SimulatorDeviceObject&) override {
        // Counted before the check, so refused attempts show up here but not in made.
        ++attempts;
        if (!connects)
            return nullptr;
        made.push_back(std::make_shared<FakeHIDConnection>(m_clock, answers));
        return made.back();
    }

private:
    const Clock& m_clock;
};

class FakeScreenFramework final : public SimulatorScreenFramework {
public:
    Callbacks callbacks;
    std::optional<SimulatorError::Kind> fails;
    int unregistered = 0;
    void registerCallbacks(SimulatorDeviceObject&, const Uuid&, Callbacks given) override {
        // Throws before anything is stored, so callbacks from an earlier registration stay in
        // place.
        if (fails)
            throw SimulatorError(*fails);
        callbacks = std::move(given);
    }
    // Only counts. The callbacks stay callable, so a test can still fire one after the screen was
    // unregistered.
    void unregisterCallbacks(const Uuid&) override { ++unregistered; }
};

}  // namespace mirovan::test
