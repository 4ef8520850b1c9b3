/*
 * Turns key, text, touch, scroll and clipboard input into scrcpy control messages and carries them
 * through a queue to a socket. A send method builds the whole message on the caller's thread and
 * pushes it with a rule for merging. The writer thread stays in writeQueued(), taking messages out
 * in order until the queue closes. The encoders keep no state; the threads meet only in the queue.
 */
#include "device/android/ScrcpyControlClient.h"

#include <algorithm>
#include <cmath>

namespace mirovan {

// Takes 0 to 2, the values of the enumerators. Without the test, 3 would be cast to an action with
// no name and touchMessage() would send it.
std::optional<AndroidTouchAction> androidTouchActionFromRaw(uint8_t raw) {
    if (raw > 2)
        return std::nullopt;
    return static_cast<AndroidTouchAction>(raw);
}

namespace scrcpy_control {

namespace {

template <class Int>
void append(Bytes& out, Int value) {
    using Unsigned = std::make_unsigned_t<Int>;
    // The unsigned type keeps the bit pattern, so -2 as int64_t becomes seven bytes FF and then
    // FE. The highest byte goes first: the uint16_t 0x0438 is appended as 04 38.
    const auto bits = static_cast<Unsigned>(value);
    for (int shift = (sizeof(Int) - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(bits >> shift));
}

void appendText(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

uint32_t coordinate(double value) {
    // NaN needs its own test: it compares false with 0 and would reach the cast, which is
    // undefined for it.
    if (std::isnan(value) || value <= 0)
        return 0;
    const double rounded = std::round(value);
    if (rounded >= 4294967295.0)
        return UINT32_MAX;
    return static_cast<uint32_t>(rounded);
}

int16_t scrollAmount(double value) {
    if (std::isnan(value))
        return 0;
    const double quotient = value / 16;
    // Both ends saturate: -16 gives -1 and returns -32768, while 16 gives 32768, which the clamp
    // lowers to 32767, the most int16_t holds. In between, 8 gives 0.5 and 16384.
    if (quotient <= -1)
        return INT16_MIN;
    const double scaled = std::clamp(std::min(quotient, 1.0) * 32768, -32768.0, 32767.0);
    return static_cast<int16_t>(std::trunc(scaled));
}

Bytes keyMessage(int32_t keycode, bool down) {
    Bytes out;
    out.reserve(14);
    out.push_back(0);
    out.push_back(down ? 0 : 1);
    append<int32_t>(out, keycode);
    append<uint32_t>(out, 0);  // repeat
    append<uint32_t>(out, 0);  // meta state
    return out;
}

Bytes textMessage(std::string_view text) {
    Bytes out;
    out.reserve(5 + text.size());
    out.push_back(1);
    // The length counts bytes, not characters: a two-byte UTF-8 letter adds 2.
    append<uint32_t>(out, static_cast<uint32_t>(text.size()));
    appendText(out, text);
    return out;
}

Bytes touchMessage(AndroidTouchAction action, AndroidScreenSize size, bool secondFinger, double x, double y) {
    Bytes out;
    out.reserve(32);
    out.push_back(2);
    out.push_back(static_cast<uint8_t>(action));
    append<int64_t>(out, secondFinger ? -2 : -3);
    append<uint32_t>(out, coordinate(x));
    append<uint32_t>(out, coordinate(y));
    append<uint16_t>(out, size.width);
    append<uint16_t>(out, size.height);
    append<uint16_t>(out, action == AndroidTouchAction::up ? 0 : 0xFFFF);
    append<uint32_t>(out, 0);  // action button
    append<uint32_t>(out, 0);  // buttons
    return out;
}

Bytes scrollMessage(AndroidScreenSize size, double x, double y, double horizontal, double vertical) {
    Bytes out;
    out.reserve(21);
    out.push_back(3);
    append<uint32_t>(out, coordinate(x));
    append<uint32_t>(out, coordinate(y));
    append<uint16_t>(out, size.width);
    append<uint16_t>(out, size.height);
    append<int16_t>(out, scrollAmount(horizontal));
    append<int16_t>(out, scrollAmount(vertical));
    append<uint32_t>(out, 0);  // buttons
    return out;
}

Bytes clipboardMessage(std::string_view text) {
    Bytes out;
    out.reserve(14 + text.size());
    out.push_back(9);
    append<uint64_t>(out, 0);  // sequence
    out.push_back(1);          // paste right after setting
    append<uint32_t>(out, static_cast<uint32_t>(text.size()));
    appendText(out, text);
    return out;
}

}  // namespace scrcpy_control

void ScrcpyControlClient::sendKey(int32_t keycode, bool down) {
    m_queue.push(scrcpy_control::keyMessage(keycode, down), ScrcpyControlQueue::Merging::never);
}

void ScrcpyControlClient::sendText(std::string_view text) {
    m_queue.push(scrcpy_control::textMessage(text), ScrcpyControlQueue::Merging::never);
}

void ScrcpyControlClient::sendTouch(AndroidTouchAction action, AndroidScreenSize size, bool secondFinger,
                                    double x, double y) {
    using Merging = ScrcpyControlQueue::Merging;
    // Only a move may be replaced, and only by one of the same finger. A press or release is kept,
    // and it also stops later moves from replacing those queued before it.
    const Merging merging = action != AndroidTouchAction::move ? Merging::never
                            : secondFinger                     ? Merging::secondFingerMove
                                                               : Merging::primaryFingerMove;
    m_queue.push(scrcpy_control::touchMessage(action, size, secondFinger, x, y), merging);
}

void ScrcpyControlClient::sendScroll(AndroidScreenSize size, double x, double y, double horizontal,
                                     double vertical) {
    m_queue.push(scrcpy_control::scrollMessage(size, x, y, horizontal, vertical), ScrcpyControlQueue::Merging::scroll);
}

void ScrcpyControlClient::setClipboard(std::string_view text) {
    m_queue.push(scrcpy_control::clipboardMessage(text), ScrcpyControlQueue::Merging::never);
}

void ScrcpyControlClient::writeQueued() {
    // pop() blocks while nothing waits and gives nullopt once the queue is closed. Calling it
    // again also reports the previous message as written, which closeWhenWritten() waits for.
    while (const auto message = m_queue.pop()) {
        try {
            m_socket->write(*message);
        } catch (const TCPSocketError&) {
            // Closing before the rethrow wakes a thread waiting in closeWhenWritten() and drops
            // later sends, which this loop will no longer write.
            m_queue.close();
            throw;
        }
    }
}

void ScrcpyControlClient::close() { m_queue.close(); }

void ScrcpyControlClient::closeWhenWritten(std::chrono::milliseconds limit) { m_queue.closeWhenWritten(limit); }

}  // namespace mirovan
