/*
 * Catches hot keys for the whole X11 session over a connection of its own. registerHotKey grabs a
 * key on the root window and stores the binding; a socket notifier then calls readEvents, which
 * matches key events to bindings and runs their actions through trigger. m_held remembers which
 * binding a key set off, from press to release, so repeats are ignored and the release finds its
 * action. When the constructor gets no connection, m_connection stays null and each registration
 * is refused.
 */
#include "services/GlobalHotKeys.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>
// The keyboard extension's header names a field "explicit".
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <array>
#include <cstdlib>

#include "platform/core/Log.h"

namespace mirovan {
namespace {

const LogCategory kGlobalHotKeysLog("GlobalHotKeys");

constexpr uint16_t kLock = XCB_MOD_MASK_LOCK;
constexpr uint16_t kNumLock = XCB_MOD_MASK_2;
// Only these bits of an event's state are compared, which drops the locks and the mouse buttons.
constexpr uint16_t kBindingModifiers =
    GlobalHotKeys::kShift | GlobalHotKeys::kControl | GlobalHotKeys::kAlt | GlobalHotKeys::kSuper;
constexpr uint8_t kBadAccess = 10;

// With one grab a binding would not arrive while Caps Lock or Num Lock is on.
constexpr std::array<uint16_t, 4> kLockVariants{0, kLock, kNumLock, kLock | kNumLock};

std::string keyName(uint8_t keyCode) {
    // Digit 1 has key code 10, so taking off 9 gives the digit.
    if (keyCode >= GlobalHotKeys::digitKeyCode(1) && keyCode <= GlobalHotKeys::digitKeyCode(9))
        return std::to_string(keyCode - 9);
    switch (keyCode) {
    case GlobalHotKeys::kKeyZ: return "Z";
    case GlobalHotKeys::kKeyH: return "H";
    case GlobalHotKeys::kKeyS: return "S";
    case GlobalHotKeys::kKeyR: return "R";
    case GlobalHotKeys::kKeyF: return "F";
    default: return "key " + std::to_string(keyCode);
    }
}

// Asks the server to send a held key as presses without releases in between; with the ordinary
// pairs of release and press, each repeat would look like a new press. The extension has to be
// announced before its flags are set, and the caller owns the replies, hence the calls to free.
void turnOnDetectableAutoRepeat(xcb_connection_t* connection) {
    xcb_xkb_use_extension_reply_t* use =
        xcb_xkb_use_extension_reply(connection, xcb_xkb_use_extension(connection, 1, 0), nullptr);
    const bool supported = use && use->supported;
    std::free(use);
    if (!supported) {
        kGlobalHotKeysLog.warning("the X server has no keyboard extension; holding a hot key repeats it");
        return;
    }
    const uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    std::free(xcb_xkb_per_client_flags_reply(
        connection,
        xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0),
        nullptr));
}

}  // namespace

GlobalHotKeys::GlobalHotKeys() {
    // Under Wayland no client may grab keys for the whole session.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        kGlobalHotKeysLog.info("hot keys need an X11 session; they are unavailable here");
        return;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even when it fails, so the error must be asked for and the
    // object still released.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        kGlobalHotKeysLog.warning("cannot reach the X server; hot keys are unavailable");
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Walks to the screen the display name selects: for ":0.1" screenNumber is 1 and one step is
    // taken.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_root = screens.data->root;
    turnOnDetectableAutoRepeat(m_connection);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
}

GlobalHotKeys::~GlobalHotKeys() {
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool GlobalHotKeys::grab(uint8_t keyCode, uint16_t modifiers) {
    if (!m_connection)
        return false;
    std::array<xcb_void_cookie_t, kLockVariants.size()> cookies;
    // The variants add 0, 2, 16 and 18 to the modifiers. All four requests go out before an answer
    // is awaited, and every answer is then checked, since each may carry an error to free.
    for (size_t i = 0; i < kLockVariants.size(); ++i)
        cookies[i] = xcb_grab_key_checked(m_connection, 1, m_root, modifiers | kLockVariants[i], keyCode,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    bool refused = false;
    for (const xcb_void_cookie_t cookie : cookies)
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            refused = true;
            if (error->error_code != kBadAccess)
                kGlobalHotKeysLog.warning("the X server refused a hot key with error {}", int(error->error_code));
            std::free(error);
        }
    if (refused) {
        // Half a binding would act only with some locks on.
        for (const uint16_t variant : kLockVariants)
            xcb_ungrab_key(m_connection, keyCode, m_root, modifiers | variant);
        // The ungrabs would otherwise wait in the output buffer.
        xcb_flush(m_connection);
    }
    // Checking the grabs may have read events that the socket will not announce again.
    readEvents();
    return !refused;
}

bool GlobalHotKeys::registerHotKey(uint8_t keyCode, uint16_t modifiers, std::string name,
                                   std::function<void(bool)> action) {
    if (!grab(keyCode, modifiers)) {
        // The binding made for the log is marked available so that its text does not end in
        // "(unavailable)"; the one kept in m_refused is not.
        if (m_connection)
            kGlobalHotKeysLog.warning("the display refused the hot key {}",
                                      describe(Binding{keyCode, modifiers, {}, {}, true}));
        m_refused.push_back(Binding{keyCode, modifiers, std::move(name), {}, false});
        return false;
    }
    // Ids start at 1 and follow the size, so they stay unique only while no binding is removed.
    const auto id = static_cast<uint32_t>(m_bindings.size() + 1);
    m_bindings.emplace(id, Binding{keyCode, modifiers, std::move(name), std::move(action), true});
    return true;
}

void GlobalHotKeys::trigger(uint32_t id, bool pressed) {
    const auto found = m_bindings.find(id);
    if (found != m_bindings.end() && found->second.action)
        found->second.action(pressed);
}

void GlobalHotKeys::readEvents() {
    if (!m_connection)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        // The top bit marks events made with SendEvent; with it masked off, both kinds compare
        // alike.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_KEY_PRESS) {
            const auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
            // With detectable auto-repeat a held key sends presses without releases.
            if (!m_held.contains(press->detail)) {
                // Ctrl+Shift with Num Lock on arrives as 4 + 1 + 16 = 21 and is compared as 5.
                const uint16_t modifiers = press->state & kBindingModifiers;
                for (const auto& [id, binding] : m_bindings)
                    if (binding.keyCode == press->detail && binding.modifiers == modifiers) {
                        // Recorded before the action runs: an action that registers another hot
                        // key leads back into readEvents, which must already know this key is
                        // held.
                        m_held.emplace(press->detail, id);
                        trigger(id, true);
                        break;
                    }
            }
        } else if (type == XCB_KEY_RELEASE) {
            // The release counts whichever modifiers were let go first.
            const auto* release = reinterpret_cast<xcb_key_release_event_t*>(event);
            if (const auto held = m_held.find(release->detail); held != m_held.end()) {
                // Copied first, because the erase invalidates held.
                const uint32_t id = held->second;
                m_held.erase(held);
                trigger(id, false);
            }
        }
        std::free(event);
    }
}

// Modifiers come in a fixed order, as in "Ctrl+Alt+Super+Shift+S", with a note at the end when the
// binding was refused.
std::string GlobalHotKeys::describe(const Binding& binding) {
    std::string text;
    if (binding.modifiers & kControl)
        text += "Ctrl+";
    if (binding.modifiers & kAlt)
        text += "Alt+";
    if (binding.modifiers & kSuper)
        text += "Super+";
    if (binding.modifiers & kShift)
        text += "Shift+";
    text += keyName(binding.keyCode);
    if (!binding.isAvailable)
        text += " (unavailable)";
    return text;
}

}  // namespace mirovan
