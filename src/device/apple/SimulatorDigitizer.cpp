/*
 * Sends touches, buttons and keys as HID messages over one connection, which is accepted only
 * after it has answered a probe. The send methods work out a delivery time and pass the message to
 * deliverAt, which queues it on the main executor. The stored press and release times carry over
 * from one event to the next and keep quick taps long enough and in order. Without a connection
 * the send methods return before they change any of this state.
 */
#include "device/apple/SimulatorDigitizer.h"

#include <algorithm>

#include "device/apple/SimulatorError.h"
#include "platform/core/Sleep.h"

namespace mirovan {

namespace {

Point clamped(Point point) { return {std::clamp(point.x, 0.0, 1.0), std::clamp(point.y, 0.0, 1.0)}; }

uint64_t pressState(bool down) { return down ? 1 : 2; }

}  // namespace

SimulatorDigitizer::SimulatorDigitizer(MainExecutor& main, Executor& workers, SimulatorHIDService& service)
    : m_main(main),
      m_workers(workers),
      m_service(service),
      m_pressStart(main.now()),
      m_releaseDeadline(main.now()),
      m_buttonDown(main.now()) {}

SimulatorDigitizer::~SimulatorDigitizer() = default;

// Tells whether the connection answered. Every other outcome, an exception included, leaves the
// connection cancelled, so a failed attempt does not linger.
Task<bool> SimulatorDigitizer::probe(std::shared_ptr<SimulatorHIDConnection> connection) {
    // The blocking send holds a worker; the watchdog cancels the connection after 5 s,
    // which ends that send.
    const DelayedCall watchdog = m_main.postAfter(probeLimit, [connection] { connection->cancel(); });
    auto send = [connection] { return connection->sendWithReply(HIDMessage::probe()); };
    bool answered = false;
    try {
        answered = co_await runBlocking(m_workers, send);
    } catch (...) {
        watchdog.cancel();
        connection->cancel();
        throw;
    }
    // Has to be stopped before success is reported; otherwise it would cancel a connection that is
    // already in use.
    watchdog.cancel();
    if (!answered)
        connection->cancel();
    co_return answered;
}

// A null device or a connection that cannot be made counts as a failed attempt and is retried like
// a silent one. At the limits this takes about 4 * 5 s of probing plus 3 * 2 s of waiting, 26 s in
// all, as the last failure throws without a wait.
Task<void> SimulatorDigitizer::connect(std::shared_ptr<SimulatorDeviceObject> device) {
    for (int attempt = 1;; ++attempt) {
        std::shared_ptr<SimulatorHIDConnection> connection = device ? m_service.makeConnection(*device) : nullptr;
        if (connection && co_await probe(connection)) {
            // The old connection is given up only once the new one has answered.
            if (m_connection)
                m_connection->cancel();
            m_connection = std::move(connection);
            co_return;
        }
        if (attempt >= connectAttempts)
            throw SimulatorError(SimulatorError::Kind::inputUnavailable);
        co_await sleepFor(m_main, retryWait);
    }
}

void SimulatorDigitizer::disconnect() {
    if (m_connection)
        m_connection->cancel();
    m_connection.reset();
}

// The band is 2 % of the screen on each side. Bottom and top come before left and right, so the
// corner point (0.01, 0.99) counts as bottom.
SimulatorEdge SimulatorDigitizer::edgeOf(Point point) {
    constexpr double band = 0.02;
    if (point.y >= 1 - band)
        return SimulatorEdge::bottom;
    if (point.y <= band)
        return SimulatorEdge::top;
    if (point.x <= band)
        return SimulatorEdge::left;
    if (point.x >= 1 - band)
        return SimulatorEdge::right;
    return SimulatorEdge::none;
}

void SimulatorDigitizer::deliverAt(SteadyTime time, HIDMessage message) {
    // Held weakly, so a waiting message does not keep a connection alive, and it stays tied to the
    // connection it was made for: after a reconnect it is not sent over the new one.
    const std::weak_ptr<SimulatorHIDConnection> connection = m_connection;
    auto deliver = [connection, message = std::move(message)] {
        if (const auto live = connection.lock())
            live->send(message);
    };
    const SteadyTime now = m_main.now();
    if (time <= now)
        m_main.post(std::move(deliver));
    else
        m_main.postAfter(time - now, std::move(deliver));
}

void SimulatorDigitizer::sendTouch(EventType type, Point point, std::optional<Point> second) {
    if (!m_connection)
        return;
    // The edge is fixed when the finger goes down and repeated in the moves and the release, so a
    // swipe from the edge keeps its origin while the point travels inward. A pinch has no edge.
    if (type == EventType::down)
        m_edge = second ? SimulatorEdge::none : edgeOf(point);
    HIDTouchPayload payload{clamped(point), second ? std::optional<Point>(clamped(*second)) : std::nullopt,
                            static_cast<uint64_t>(type), static_cast<uint64_t>(m_edge), 0};
    const SteadyTime now = m_main.now();
    SteadyTime time = now;
    // With a tap down at 0 ms and up at 10 ms, the release goes out at 60 ms. A second touch down
    // at 20 ms then waits until 60 ms, and its release, asked for at 30 ms, until 120 ms.
    switch (type) {
    case EventType::down:
        time = std::max(now, m_releaseDeadline);
        m_pressStart = time;
        break;
    // Held until the press itself is due, so a move cannot arrive ahead of a delayed touch-down.
    case EventType::move: time = std::max(now, m_pressStart); break;
    case EventType::up:
        time = std::max(now, m_pressStart + std::chrono::duration_cast<SteadyTime::duration>(minimumPress));
        m_releaseDeadline = time;
        break;
    }
    deliverAt(time, HIDMessage{payload, false});
}

void SimulatorDigitizer::sendButton(SimulatorButton button, bool down) {
    if (!m_connection)
        return;
    const HIDUsage usage = hidUsage(button);
    HIDMessage message{HIDButtonPayload{static_cast<uint64_t>(usage.page), static_cast<uint64_t>(usage.code),
                                        pressState(down)},
                       false};
    const SteadyTime now = m_main.now();
    if (down) {
        m_buttonDown = now;
        deliverAt(now, std::move(message));
    } else {
        // A click released after 20 ms is delivered as a release at 60 ms; one held longer is
        // released at once.
        deliverAt(std::max(now, m_buttonDown + std::chrono::duration_cast<SteadyTime::duration>(minimumPress)),
                  std::move(message));
    }
}

// Keys have no minimum press: both directions are queued for immediate delivery.
void SimulatorDigitizer::sendKey(uint64_t usage, bool down) {
    if (!m_connection)
        return;
    deliverAt(m_main.now(), HIDMessage{HIDKeyboardPayload{usage, pressState(down)}, false});
}

}  // namespace mirovan
