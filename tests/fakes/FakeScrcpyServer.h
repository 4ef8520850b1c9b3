#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fakes/FakeADBDevice.h"
#include "fakes/H264TestStream.h"

namespace mirovan::testing {

// The scrcpy server 4.1 as the phone runs it, started by the fake adb device's shell:
// after "app_process ... com.genymobile.scrcpy.Server 4.1 scid=..." it takes the
// forwarded "localabstract:scrcpy_<scid>" streams in the order video, audio (when asked
// for), control; sends the dummy byte, the device name, the codec id, the session header
// and H.264 and audio packets; and records the control bytes it receives. A client of
// another version than the script's is refused.
class FakeScrcpyServer {
public:
    struct Script {
        std::string deviceName = "Fake Phone";
        uint32_t codecID = 0x68323634;
        H264TestStream stream;
        // When set: after the first stream's frames, announce this stream's size and send it.
        std::optional<H264TestStream> resizedStream;
        // When set with resizedStream: right after it, a second turn to this stream.
        std::optional<H264TestStream> secondResizedStream;
        std::vector<std::vector<uint8_t>> audioChunks;  // raw PCM, 2500 ms apart from 0
        bool closeVideoAfterFrames = false;
        bool refuseConnections = false;
        uint32_t oversizedPacket = 0;  // when non-zero, announce a packet of this size after the frames
        bool configWithoutParameterSets = false;  // the configuration packet carries neither SPS nor PPS
        // The last this many frames of `stream` wait for sendHeldBackFrames(), so a test
        // decides when the picture changes; until then the phone shows a still picture.
        size_t heldBackFrames = 0;
        // When non-zero: the stream's frames go out at this many a second, over and over
        // until the stream closes, as from a phone whose screen keeps moving.
        int pacedFramesPerSecond = 0;
        // The server's own version: given another client version, it refuses on
        // standard error, as the real one does, and ends.
        std::string version = "4.1";
    };

    FakeScrcpyServer(FakeADBDevice& device, Script script);
    ~FakeScrcpyServer();

    // Bytes received on the control stream; waits until at least `count` have arrived.
    std::vector<uint8_t> waitForControlBytes(size_t count, std::chrono::milliseconds timeout);
    // The same, waiting until they end with `ending`.
    std::vector<uint8_t> waitForControlBytesEndingWith(const std::vector<uint8_t>& ending,
                                                       std::chrono::milliseconds timeout);
    // When the control byte at `index` arrived; nothing when it has not (yet).
    std::optional<std::chrono::steady_clock::time_point> controlByteArrival(size_t index);
    // Sends the held-back frames of the script's stream.
    void sendHeldBackFrames();
    std::string serverCommandLine();
    bool serverRunning();
    // Waits until the server's shell has ended; false when `timeout` passed first.
    bool waitUntilServerEnded(std::chrono::milliseconds timeout);
    // Waits until the client has closed the control stream; false when `timeout` passed first.
    bool waitUntilControlClosed(std::chrono::milliseconds timeout);
    // The control stream reads nothing more for `duration` (bytes the reader already
    // waits for may still arrive); meanwhile the phone's adb takes no more than its window.
    void stallControlReader(std::chrono::milliseconds duration);
    // Ends the server: its shell and every stream close, as when the phone is unplugged.
    void closeEverything();

private:
    void serveVideo(FakeADBStream& stream);
    void servePaced(FakeADBStream& stream);
    void serveAudio(FakeADBStream& stream);
    void serveControl(FakeADBStream& stream);

    FakeADBDevice& m_device;
    Script m_script;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::string m_commandLine;
    std::string m_socketName;
    bool m_running = false;
    bool m_audio = false;
    bool m_ended = false;
    bool m_heldBackReleased = false;
    bool m_controlClosed = false;
    int m_connected = 0;
    std::chrono::steady_clock::time_point m_controlResumes;
    std::vector<FakeADBStream*> m_streams;  // the streams being served
    FakeADBStream* m_shellStream = nullptr;
    int m_serving = 0;  // the shell and streams being served, or about to be
    std::vector<uint8_t> m_control;
    // The end offset in m_control of each read and when it arrived.
    std::vector<std::pair<size_t, std::chrono::steady_clock::time_point>> m_controlReads;
};

}  // namespace mirovan::testing
