#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;
struct xcb_connection_t;

namespace mirovan {

// System-wide hot keys: key combinations grabbed on the X server's root window through a
// connection of their own, so they act while another program has the keyboard focus.
// Keys are bound by their position (X key codes of a standard keyboard), whatever the
// layout. A combination that the display refuses (another client holds it, or the
// session is not X11) gets no id; it is listed among the refused. Each physical press acts once: the
// server is asked for detectable auto-repeat, and the release acts on the real release.
// Main thread only.
class GlobalHotKeys : public QObject {
public:
    // X modifier masks.
    static constexpr uint16_t kShift = 0x01;
    static constexpr uint16_t kControl = 0x04;
    static constexpr uint16_t kAlt = 0x08;    // Mod1
    static constexpr uint16_t kSuper = 0x40;  // Mod4
    // X key codes (evdev + 8) of the keys the bindings use.
    static constexpr uint8_t kKeyZ = 52, kKeyH = 43, kKeyS = 39, kKeyR = 27, kKeyF = 41;
    static constexpr uint8_t digitKeyCode(int digit) { return static_cast<uint8_t>(9 + digit); }

    struct Binding {
        uint8_t keyCode;
        uint16_t modifiers;
        // What the key does, as the settings window lists it ("Start or stop recording").
        std::string name;
        std::function<void(bool pressed)> action;
        bool isAvailable;
    };

    GlobalHotKeys();
    ~GlobalHotKeys() override;
    GlobalHotKeys(const GlobalHotKeys&) = delete;
    GlobalHotKeys& operator=(const GlobalHotKeys&) = delete;

    // Grabs the combination; answers whether the display gave it. Ids run 1, 2, 3, … in
    // the order of the combinations the display gave; a refused one uses up no id.
    bool registerHotKey(uint8_t keyCode, uint16_t modifiers, std::string name,
                        std::function<void(bool pressed)> action);
    const std::map<uint32_t, Binding>& bindings() const { return m_bindings; }
    // The combinations the display refused, in registration order, marked unavailable
    // and without their actions: for the settings window to say so.
    const std::vector<Binding>& refused() const { return m_refused; }
    // Runs the binding's action; an unknown id does nothing.
    void trigger(uint32_t id, bool pressed);
    // "Ctrl+Alt+H", followed by " (unavailable)" when the display refused it.
    static std::string describe(const Binding& binding);

private:
    bool grab(uint8_t keyCode, uint16_t modifiers);
    void readEvents();

    xcb_connection_t* m_connection = nullptr;
    uint32_t m_root = 0;
    QSocketNotifier* m_notifier = nullptr;
    std::map<uint32_t, Binding> m_bindings;
    std::vector<Binding> m_refused;
    // Keys held down, by key code, with the binding their press ran.
    std::map<uint8_t, uint32_t> m_held;
};

}  // namespace mirovan
