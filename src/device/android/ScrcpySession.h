#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "device/android/ADBClient.h"
#include "device/android/ScrcpyControlClient.h"
#include "device/android/TCPSocket.h"
#include "model/phone/AndroidDevice.h"
#include "platform/core/SharedBytes.h"
#include "video/VideoFrame.h"

namespace mirovan {

struct ScrcpySessionInfo {
    std::string deviceName;
    AndroidScreenSize screenSize;
};

// What a session reports to its owner. onFrame runs on the video reader (inside the
// decoder), onScreenSizeChanged on the video reader, onAudio on the audio reader and
// onDisconnected on the video reader or the control writer. Each may call stop() or let
// go of the session; when that is the last reference, the thread of the callback ends on
// its own instead of being joined.
struct ScrcpySessionCallbacks {
    std::function<void(VideoFrameRef frame, int64_t presentationTime)> onFrame;
    std::function<void(AndroidScreenSize size)> onScreenSizeChanged;
    // Optional: every video packet as the phone sent it (a configuration or one
    // compressed picture, Annex-B H.264), with the stream's size, on the video reader
    // right before it is decoded; a recording stores these rather than re-encoding. The
    // bytes may be kept: they are shared, not copied.
    std::function<void(const SharedBytes& payload, bool isConfig, int64_t presentationTime, AndroidScreenSize size)>
        onPacket;
    // Needed only by a session that captures audio.
    std::function<void(const std::vector<uint8_t>& bytes, double seconds)> onAudio;
    // Called at most once, and never once stop() has begun; the pointer is the error.
    std::function<void(std::exception_ptr error)> onDisconnected;
};

// One session of the scrcpy server 4.1 on one phone: pushes and starts the server,
// opens the video, audio and control sockets, reads the handshake, then decodes video on
// a reader thread, relays raw audio on another and writes input on a third. Used once:
// a restart is a new object. start() and stop() block; call them off the main thread.
// The input methods only queue and return at once.
class ScrcpySession {
public:
    // Throws std::invalid_argument when a needed callback is missing.
    static std::shared_ptr<ScrcpySession> make(ADBClient adb, AndroidDevice device, bool capturesAudio,
                                               std::optional<std::filesystem::path> serverFile,
                                               ScrcpySessionCallbacks callbacks);
    ~ScrcpySession();

    // Throws ScrcpySessionError, ScrcpyServerFileError (a file that is no server, or a
    // server of another version), TCPSocketError, ADBClientError, ProcessRunnerError, or
    // CancelledError when `cancel` is requested while connecting.
    ScrcpySessionInfo start(std::stop_token cancel = {});
    // Never fails; any number of times, from any thread, also during start() and from the
    // callbacks. Returns once the session's threads have ended, except when called on one
    // of them: that thread ends right after its callback, and a later stop() or the
    // destructor joins it.
    void stop();

    // Input, queued for the control writer (a failed write ends the session through
    // onDisconnected).
    void sendTouch(AndroidTouchAction action, bool secondFinger, double x, double y);
    void pressKey(int32_t keycode);
    void sendKey(int32_t keycode, bool down);
    void typeText(const std::string& text);
    void paste(const std::string& text);
    void scroll(double x, double y, double horizontal, double vertical);
    static bool needsClipboard(const std::string& text);

    std::optional<AndroidScreenSize> screenSize() const;

    // Where the user names the server file; the environment variable wins.
    static constexpr const char* serverPathSetting = "android.scrcpyServerPath";
    static constexpr const char* serverPathVariable = "MIROVAN_SCRCPY_SERVER";
    static constexpr const char* phoneServerPath = "/data/local/tmp/scrcpy-server.jar";

    static std::vector<std::string> serverArguments(uint32_t scid, bool capturesAudio, bool isEmulator);
    static std::string socketName(uint32_t scid);

    // The names of the session's threads, as the system lists them.
    static constexpr const char* videoThreadName = "scrcpy-video";
    static constexpr const char* audioThreadName = "scrcpy-audio";
    static constexpr const char* controlThreadName = "scrcpy-control";

private:
    ScrcpySession(ADBClient adb, AndroidDevice device, bool capturesAudio,
                  std::optional<std::filesystem::path> serverFile, ScrcpySessionCallbacks callbacks);

    std::shared_ptr<TCPSocket> connectVideoSocket(uint16_t port, std::stop_token stop);
    ScrcpySessionInfo readHandshake(TCPSocket& socket);
    struct Shared;

    void startThreads(std::shared_ptr<TCPSocket> video, std::shared_ptr<TCPSocket> audio,
                      std::shared_ptr<TCPSocket> controlSocket, std::shared_ptr<ScrcpyControlClient> controlClient);
    static void readVideoLoop(std::shared_ptr<Shared> shared, std::shared_ptr<TCPSocket> socket,
                              std::shared_ptr<TCPSocket> controlSocket);
    static void readVideo(Shared& shared, TCPSocket& socket);
    static void readAudioLoop(std::shared_ptr<Shared> shared, std::shared_ptr<TCPSocket> socket);
    static void writeControlLoop(std::shared_ptr<Shared> shared, std::shared_ptr<ScrcpyControlClient> client);
    // Marks the session stopping, closes what is open and ends the server; the forwarded
    // port, when this call took it.
    std::optional<uint16_t> closeEverything();
    std::shared_ptr<ScrcpyControlClient> control() const;
    bool runsOnOwnThread() const;
    void sendTextChunks(const std::string& text);

    const ADBClient m_adb;
    const AndroidDevice m_device;
    const bool m_capturesAudio;
    const std::optional<std::filesystem::path> m_serverFile;
    const std::shared_ptr<Shared> m_shared;

    mutable std::mutex m_stateLock;  // guards everything below; never held across I/O or callbacks
    std::shared_ptr<TCPSocket> m_videoSocket;
    std::shared_ptr<TCPSocket> m_audioSocket;
    std::shared_ptr<TCPSocket> m_controlSocket;
    std::shared_ptr<ScrcpyControlClient> m_controlClient;
    std::shared_ptr<RunningProcess> m_serverProcess;
    std::optional<uint16_t> m_forwardedPort;
    // The readers and the control writer; joined by stop() or the destructor.
    std::vector<std::thread> m_threads;
};

}  // namespace mirovan
