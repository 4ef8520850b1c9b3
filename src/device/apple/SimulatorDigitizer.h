#pragma once

#include <memory>
#include <optional>

#include "device/apple/HIDMessage.h"
#include "device/apple/SimulatorEdge.h"
#include "device/apple/SimulatorHIDService.h"
#include "model/phone/SimulatorCommands.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Task.h"

namespace mirovan {

// Touches, hardware buttons and keys into a booted simulator through its HID service.
// A quick tap or click still reaches the simulator as a press of at least 60 ms, and a
// new touch never overtakes the release of the one before: messages are held back to
// their delivery time on the main clock. Main thread only; one per Simulator session.
class SimulatorDigitizer {
public:
    enum class EventType : uint8_t { down = 0, move = 1, up = 2 };

    static constexpr Seconds minimumPress{0.060};
    static constexpr Seconds retryWait{2.0};
    static constexpr Seconds probeLimit{5.0};
    static constexpr int connectAttempts = 4;

    // The probe's blocking send runs on `workers`.
    SimulatorDigitizer(MainExecutor& main, Executor& workers, SimulatorHIDService& service);
    ~SimulatorDigitizer();
    SimulatorDigitizer(const SimulatorDigitizer&) = delete;
    SimulatorDigitizer& operator=(const SimulatorDigitizer&) = delete;

    // Up to four attempts 2 s apart, each probe bounded by 5 s; throws SimulatorError
    // inputUnavailable after the last, or CancelledError.
    Task<void> connect(std::shared_ptr<SimulatorDeviceObject> device);
    void disconnect();
    bool isConnected() const { return m_connection != nullptr; }

    // Points are fractions of the screen; a second finger makes a pinch. Without a
    // connection these do nothing at all.
    void sendTouch(EventType type, Point point, std::optional<Point> second = std::nullopt);
    void sendButton(SimulatorButton button, bool down);
    void sendKey(uint64_t usage, bool down);

    // The edge a one-finger touch-down at `point` starts from (bottom is tested first).
    static SimulatorEdge edgeOf(Point point);

private:
    Task<bool> probe(std::shared_ptr<SimulatorHIDConnection> connection);
    void deliverAt(SteadyTime time, HIDMessage message);

    MainExecutor& m_main;
    Executor& m_workers;
    SimulatorHIDService& m_service;
    std::shared_ptr<SimulatorHIDConnection> m_connection;
    SteadyTime m_pressStart;
    SteadyTime m_releaseDeadline;
    SimulatorEdge m_edge = SimulatorEdge::none;
    SteadyTime m_buttonDown;
};

}  // namespace mirovan
