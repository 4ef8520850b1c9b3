#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "device/android/ADBClient.h"
#include "device/android/ScrcpyControlClient.h"
#include "device/android/TCPSocket.h"
#include "video/VideoDecoder.h"
#include "model/phone/AndroidDevice.h"
#include "platform/core/SettingsStore.h"

namespace mirovan {

struct ScrcpySessionInfo {
    std::string deviceName;
    AndroidScreenSize screenSize;
};

// One session of the scrcpy server 4.1 on one phone: pushes and starts the server,
// opens the video, audio and control sockets, reads the handshake, then decodes video on
// a reader thread and relays raw audio on another. Used once: a restart is a new object.
// start() and stop() block; call them off the main thread.
class ScrcpySession : public std::enable_shared_from_this<ScrcpySession> {
public:
    // Set before start(); called on the reader threads (onFrame, onScreenSizeChanged,
    // onDisconnected, onAudio) or on the thread of a failing control call (onDisconnected).
    std::function<void(VideoFrameRef frame, int64_t presentationTime)> onFrame;
    std::function<void(const std::vector<uint8_t>& bytes, double seconds)> onAudio;
    std::function<void(AndroidScreenSize size)> onScreenSizeChanged;
    // Called at most once per session; the pointer is the error, if any.
    std::function<void(std::exception_ptr error)> onDisconnected;

    static std::shared_ptr<ScrcpySession> make(ADBClient adb, AndroidDevice device, bool capturesAudio,
                                               std::optional<std::filesystem::path> serverFile);
    ~ScrcpySession();

    // Throws ScrcpySessionError, TCPSocketError, ADBClientError, ProcessRunnerError, or
    // CancelledError when `cancel` is requested while connecting.
    ScrcpySessionInfo start(std::stop_token cancel = {});
    // Never fails; any number of times, also during start().
    void stop();

    // Input (each failed write ends the session through onDisconnected).
    void sendTouch(AndroidTouchAction action, bool secondFinger, double x, double y);
    void pressKey(int32_t keycode);
    void sendKey(int32_t keycode, bool down);
    void typeText(const std::string& text);
    void paste(const std::string& text);
    void scroll(double x, double y, double horizontal, double vertical);
    static bool needsClipboard(const std::string& text);

    std::optional<AndroidScreenSize> screenSize() const;

    // The server file the user names: the environment variable wins over the setting.
    static std::optional<std::filesystem::path> serverFileLocation(const SettingsStore* settings);
    static constexpr const char* serverPathSetting = "android.scrcpyServerPath";
    static constexpr const char* serverPathVariable = "MIROVAN_SCRCPY_SERVER";
    static constexpr const char* phoneServerPath = "/data/local/tmp/scrcpy-server.jar";

    static std::vector<std::string> serverArguments(uint32_t scid, bool capturesAudio, bool isEmulator);
    static std::string socketName(uint32_t scid);

    // The one-time disconnect report.
    void reportDisconnect(std::exception_ptr error);

private:
    ScrcpySession(ADBClient adb, AndroidDevice device, bool capturesAudio,
                  std::optional<std::filesystem::path> serverFile);

    std::shared_ptr<TCPSocket> connectVideoSocket(uint16_t port, std::stop_token stop);
    ScrcpySessionInfo readHandshake(TCPSocket& socket);
    static void readVideoLoop(std::weak_ptr<ScrcpySession> session, std::shared_ptr<TCPSocket> socket);
    static void readAudioLoop(std::weak_ptr<ScrcpySession> session, std::shared_ptr<TCPSocket> socket);
    void handleDecoderError(const VideoDecoderError& error);
    void logServerOutput(const std::string& text);
    VideoDecoder& decoder();
    std::shared_ptr<ScrcpyControlClient> control() const;
    bool isStopping() const;
    void writeControl(const std::function<void(ScrcpyControlClient&)>& write);
    void sendTextChunks(const std::string& text);

    const ADBClient m_adb;
    const AndroidDevice m_device;
    const bool m_capturesAudio;
    const std::optional<std::filesystem::path> m_serverFile;

    mutable std::mutex m_stateLock;  // guards everything below; never held across I/O or callbacks
    std::shared_ptr<TCPSocket> m_videoSocket;
    std::shared_ptr<TCPSocket> m_audioSocket;
    std::shared_ptr<TCPSocket> m_controlSocket;
    std::shared_ptr<ScrcpyControlClient> m_controlClient;
    std::shared_ptr<RunningProcess> m_serverProcess;
    std::optional<uint16_t> m_forwardedPort;
    std::optional<AndroidScreenSize> m_screenSize;
    bool m_stopping = false;
    bool m_disconnectReported = false;

    std::once_flag m_decoderOnce;
    std::unique_ptr<VideoDecoder> m_decoder;
};

}  // namespace mirovan
