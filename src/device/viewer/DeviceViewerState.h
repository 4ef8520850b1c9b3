#pragma once

#include <string>
#include <utility>

namespace mirovan {

// What the stage shows of the phone: being connected, streaming, failed, nothing yet,
// looking for one, or waiting for one to be plugged in.
class DeviceViewerState {
public:
    enum class Kind { connecting, streaming, failed, idle, searching, waiting };

    static DeviceViewerState connecting(std::string name) { return {Kind::connecting, std::move(name)}; }
    static DeviceViewerState streaming(std::string name) { return {Kind::streaming, std::move(name)}; }
    static DeviceViewerState failed(std::string sentence) { return {Kind::failed, std::move(sentence)}; }
    static DeviceViewerState idle() { return {Kind::idle, {}}; }
    static DeviceViewerState searching() { return {Kind::searching, {}}; }
    static DeviceViewerState waiting() { return {Kind::waiting, {}}; }

    Kind kind() const { return m_kind; }
    // The device's name, or the failure sentence; empty for the other kinds.
    const std::string& text() const { return m_text; }
    bool isStreaming() const { return m_kind == Kind::streaming; }

    friend bool operator==(const DeviceViewerState&, const DeviceViewerState&) = default;

private:
    DeviceViewerState(Kind kind, std::string text) : m_kind(kind), m_text(std::move(text)) {}
    Kind m_kind;
    std::string m_text;
};

}  // namespace mirovan
