#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "device/android/ScrcpyControlQueue.h"
#include "device/android/TCPSocket.h"

namespace mirovan {

// The phone's video size in pixels.
struct AndroidScreenSize {
    uint16_t width = 0;
    uint16_t height = 0;
    friend bool operator==(const AndroidScreenSize&, const AndroidScreenSize&) = default;
};

enum class AndroidTouchAction : uint8_t { down = 0, up = 1, move = 2 };

std::optional<AndroidTouchAction> androidTouchActionFromRaw(uint8_t raw);

// The scrcpy control messages, byte for byte (big-endian).
namespace scrcpy_control {

Bytes keyMessage(int32_t keycode, bool down);
Bytes textMessage(std::string_view text);
Bytes touchMessage(AndroidTouchAction action, AndroidScreenSize size, bool secondFinger, double x, double y);
Bytes scrollMessage(AndroidScreenSize size, double x, double y, double horizontal, double vertical);
Bytes clipboardMessage(std::string_view text);

// A coordinate in video pixels: rounded half away from zero, clamped to 0...2^32-1;
// not-a-number becomes 0.
uint32_t coordinate(double value);
// A scroll amount (16 units a full step) as signed 16-bit fixed point; not-a-number is 0.
int16_t scrollAmount(double value);

}  // namespace scrcpy_control

// Control messages for the phone: any thread queues them and returns at once; the
// session's writer thread writes them in order, each whole in one write.
class ScrcpyControlClient {
public:
    // Messages that may wait before moves and scrolls start to merge.
    static constexpr size_t queueCapacity = 128;

    explicit ScrcpyControlClient(std::shared_ptr<TCPSocket> socket) : m_socket(std::move(socket)) {}

    void sendKey(int32_t keycode, bool down);
    void sendText(std::string_view text);
    void sendTouch(AndroidTouchAction action, AndroidScreenSize size, bool secondFinger, double x, double y);
    void sendScroll(AndroidScreenSize size, double x, double y, double horizontal, double vertical);
    void setClipboard(std::string_view text);

    // Writes queued messages until close(). A failed write closes the queue and throws
    // the socket's error.
    void writeQueued();
    // Drops the waiting messages and every later one; writeQueued() returns.
    void close();
    // Lets what waits reach the phone, within `limit`, then closes.
    void closeWhenWritten(std::chrono::milliseconds limit);

private:
    std::shared_ptr<TCPSocket> m_socket;
    ScrcpyControlQueue m_queue{queueCapacity};
};

}  // namespace mirovan
