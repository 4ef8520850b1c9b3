#pragma once

#include <memory>

#include "device/apple/HIDMessage.h"
#include "device/apple/SimulatorFrameworks.h"

namespace mirovan {

// A connection to one simulator's HID digitizer service.
class SimulatorHIDConnection {
public:
    virtual ~SimulatorHIDConnection() = default;
    // Fire and forget: delivery is neither awaited nor reported.
    virtual void send(const HIDMessage& message) = 0;
    // Sends `message` and blocks until a reply comes; true when the reply is a
    // dictionary. Returns false at once when the connection is cancelled meanwhile.
    virtual bool sendWithReply(const HIDMessage& message) = 0;
    // Safe from any thread; ends a blocked sendWithReply.
    virtual void cancel() = 0;
};

// Reaches the HID service of a booted simulator's device object.
class SimulatorHIDService {
public:
    virtual ~SimulatorHIDService() = default;
    // A resumed connection, or null when the lookup, port, endpoint or connection fails.
    virtual std::shared_ptr<SimulatorHIDConnection> makeConnection(SimulatorDeviceObject& device) = 0;
};

// This system has no Simulator: no connection is ever made.
class UnavailableSimulatorHIDService final : public SimulatorHIDService {
public:
    std::shared_ptr<SimulatorHIDConnection> makeConnection(SimulatorDeviceObject&) override { return nullptr; }
};

}  // namespace mirovan
