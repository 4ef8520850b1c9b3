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
// and H.264 and audio packets; and records the control bytes it receives.
class FakeScrcpyServer {
public:
    struct Script {
        std::string deviceName = "Fake Phone";
        uint32_t codecID = 0x68323634;
        H264TestStream stream;
        // When set: after the first stream's frames, announce this stream's size and send it.
        std::optional<H264TestStream> resizedStream;
        std::vector<std::vector<uint8_t>> audioChunks;  // raw PCM, 2500 ms apart from 0
        bool closeVideoAfterFrames = false;
        bool refuseConnections = false;
        uint32_t oversizedPacket = 0;  // when non-zero, announce a packet of this size after the frames
    };

    FakeScrcpyServer(FakeADBDevice& device, Script script);
    ~FakeScrcpyServer();

    // Bytes received on the control stream; waits until at least `count` have arrived.
    std::vector<uint8_t> waitForControlBytes(size_t count, std::chrono::milliseconds timeout);
    std::string serverCommandLine();
    bool serverRunning();
    // Ends the server: every stream closes, as when the phone is unplugged.
    void closeEverything();

private:
    void serveVideo(FakeADBStream& stream);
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
    int m_connected = 0;
    std::vector<FakeADBStream*> m_streams;  // the streams being served
    std::vector<uint8_t> m_control;
};

}  // namespace mirovan::testing
