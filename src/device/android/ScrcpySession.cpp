#include "device/android/ScrcpySession.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <pthread.h>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "device/android/PacketBlocks.h"
#include "device/android/ScrcpyServerFile.h"
#include "device/android/ScrcpyServerFileError.h"
#include "device/android/ScrcpySessionError.h"
#include "device/android/ScrcpyStreamFormat.h"
#include "device/android/SocketReadAhead.h"
#include "platform/core/ErrorSentence.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/core/TextScanning.h"
#include "video/VideoDecoder.h"

namespace mirovan {

namespace {

const LogCategory kScrcpySessionLog("ScrcpySession");

// Sleeps, ending early with CancelledError when stop is requested.
void pause(std::chrono::milliseconds duration, const std::stop_token& stop) {
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until) {
        if (stop.stop_requested())
            throw CancelledError();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (stop.stop_requested())
        throw CancelledError();
}

}  // namespace

std::shared_ptr<ScrcpySession> ScrcpySession::make(ADBClient adb, AndroidDevice device, bool capturesAudio,
                                                   std::optional<std::filesystem::path> serverFile,
                                                   ScrcpySessionCallbacks callbacks) {
    return std::shared_ptr<ScrcpySession>(new ScrcpySession(std::move(adb), std::move(device), capturesAudio,
                                                            std::move(serverFile), std::move(callbacks)));
}

// What the session's threads share with it. They hold this, never the session, so that
// the owner's last reference ends the session on the owner's thread, which joins them.
struct ScrcpySession::Shared {
    explicit Shared(ScrcpySessionCallbacks callbacks) : callbacks(std::move(callbacks)) {}

    bool isStopping() const {
        std::lock_guard guard(lock);
        return stopping;
    }

    // The one-time disconnect report; none once stopping, as a stop's own closing wakes
    // the readers with errors.
    void reportDisconnect(std::exception_ptr error) {
        if (!isStopping())
            reportOnce(std::move(error));
    }
    // The same whether stopping or not: a picture the decoder could not read is a fault of
    // the stream, never a consequence of stopping.
    void reportOnce(std::exception_ptr error) {
        {
            std::lock_guard guard(lock);
            if (disconnectReported)
                return;
            disconnectReported = true;
        }
        kScrcpySessionLog.info("Disconnected: {}", errorSentence(error));
        callbacks.onDisconnected(error);
    }

    // Logs what the server prints and catches its refusal to serve this client: a server
    // of another version says so and ends.
    void logServerOutput(const std::string& text) {
        if (const auto trimmed = trimmedWhitespace(text); !trimmed.empty())
            kScrcpySessionLog.info("{}", trimmed);
        std::lock_guard guard(lock);
        if (refusedVersion)
            return;
        // Pieces may split a line: the end of the last one is kept with the new one.
        serverOutput = serverOutput.substr(serverOutput.size() - std::min<size_t>(serverOutput.size(), 256)) + text;
        refusedVersion = refusedScrcpyServerVersion(serverOutput);
    }
    std::optional<std::string> serverRefusal() const {
        std::lock_guard guard(lock);
        return refusedVersion;
    }

    const ScrcpySessionCallbacks callbacks;
    mutable std::mutex lock;  // guards the fields below; never held across I/O or callbacks
    std::optional<AndroidScreenSize> screenSize;
    bool stopping = false;
    bool disconnectReported = false;
    std::string serverOutput;  // the latest of it, for a refusal split over pieces
    std::optional<std::string> refusedVersion;  // the version of a server that refused this client
};

ScrcpySession::ScrcpySession(ADBClient adb, AndroidDevice device, bool capturesAudio,
                             std::optional<std::filesystem::path> serverFile, ScrcpySessionCallbacks callbacks)
    : m_adb(std::move(adb)),
      m_device(std::move(device)),
      m_capturesAudio(capturesAudio),
      m_serverFile(std::move(serverFile)),
      m_shared(std::make_shared<Shared>(std::move(callbacks))) {
    const ScrcpySessionCallbacks& given = m_shared->callbacks;
    if (!given.onFrame || !given.onScreenSizeChanged || !given.onDisconnected)
        throw std::invalid_argument("A scrcpy session needs onFrame, onScreenSizeChanged and onDisconnected.");
    if (m_capturesAudio && !given.onAudio)
        throw std::invalid_argument("A scrcpy session that captures audio needs onAudio.");
}

ScrcpySession::~ScrcpySession() {
    // An owner that forgot stop() must not leave threads, sockets or the server running;
    // the forward is left, as removing it would block here.
    closeEverything();
    for (auto& thread : m_threads) {
        // The owner let go of the session inside a callback on this very thread, which
        // holds only the shared part: it ends on its own once that callback returns.
        if (thread.get_id() == std::this_thread::get_id())
            thread.detach();
        else
            thread.join();
    }
}

std::string ScrcpySession::socketName(uint32_t scid) {
    return fmt::format("scrcpy_{:08x}", scid);
}

std::vector<std::string> ScrcpySession::serverArguments(uint32_t scid, bool capturesAudio, bool isEmulator) {
    std::vector<std::string> arguments{"4.1", fmt::format("scid={:08x}", scid), "log_level=info"};
    if (capturesAudio)
        arguments.insert(arguments.end(), {"audio=true", "audio_source=playback", "audio_codec=raw", "audio_dup=true"});
    else
        arguments.push_back("audio=false");
    arguments.push_back("video_codec=h264");
    // Key frames at most 2 s apart instead of the server's 10 s: a recording keeps the
    // phone's own compressed pictures as its segment files, and every seek of the editor,
    // the exporter and the frame grabber decodes from the key frame before the time asked.
    arguments.push_back("video_codec_options=i-frame-interval=2");
    arguments.push_back(fmt::format("video_bit_rate={}", isEmulator ? 8000000 : 20000000));
    if (isEmulator)
        arguments.push_back("max_size=1280");
    arguments.insert(arguments.end(), {"stay_awake=true", "screen_off_timeout=86400000", "tunnel_forward=true",
                                       "send_device_meta=true", "send_stream_meta=true", "send_frame_meta=true",
                                       "send_dummy_byte=true", "clipboard_autosync=false"});
    return arguments;
}

ScrcpySessionInfo ScrcpySession::start(std::stop_token cancel) {
    if (!m_serverFile)
        throw ScrcpySessionError(ScrcpySessionError::Kind::serverResourceMissing);
    // Refused here, before the phone is touched, rather than as a server that never answers.
    if (const std::string problem = scrcpyServerFileProblem(*m_serverFile); !problem.empty())
        throw ScrcpyServerFileError::notAServer(problem);

    std::random_device random;
    const uint32_t scid = std::uniform_int_distribution<uint32_t>(0, 2147483646)(random) + 1;
    const std::string& serial = m_device.serial;

    m_adb.push(*m_serverFile, phoneServerPath, serial);
    m_adb.removeScrcpyForwards(serial);
    const uint16_t port = m_adb.forward(socketName(scid), serial);
    {
        std::lock_guard lock(m_stateLock);
        m_forwardedPort = port;
    }
    const bool isEmulator = serial.starts_with("emulator-");

    try {
        // Listening from the start: a server of another version refuses at once and ends.
        auto process =
            m_adb.startScrcpyServer(serial, serverArguments(scid, m_capturesAudio, isEmulator),
                                    {.onOutput = [shared = std::weak_ptr(m_shared)](const std::string& text) {
                                        if (const auto alive = shared.lock())
                                            alive->logServerOutput(text);
                                    }});
        {
            std::lock_guard lock(m_stateLock);
            m_serverProcess = process;
        }

        auto video = connectVideoSocket(port, cancel);
        std::shared_ptr<TCPSocket> audio;
        if (m_capturesAudio)
            audio = TCPSocket::connect(port, 60);
        auto controlSocket = TCPSocket::connect(port, 60);
        auto controlClient = std::make_shared<ScrcpyControlClient>(controlSocket);
        {
            std::lock_guard lock(m_stateLock);
            m_videoSocket = video;
            m_audioSocket = audio;
            m_controlSocket = controlSocket;
            m_controlClient = controlClient;
        }
        // A stop that came while connecting found none of these to close.
        if (m_shared->isStopping())
            throw CancelledError();

        const ScrcpySessionInfo info = readHandshake(*video);
        {
            std::lock_guard lock(m_shared->lock);
            m_shared->screenSize = info.screenSize;
        }
        startThreads(video, audio, controlSocket, controlClient);
        return info;
    } catch (...) {
        stop();
        throw;
    }
}

std::shared_ptr<TCPSocket> ScrcpySession::connectVideoSocket(uint16_t port, std::stop_token stop) {
    std::exception_ptr remembered = std::make_exception_ptr(TCPSocketError(TCPSocketError::Kind::connectionTimedOut));
    for (int attempt = 0;; ++attempt) {
        try {
            auto socket = TCPSocket::connect(port, 1);
            socket->readExactly(1);  // the dummy byte: the server really is there
            return socket;
        } catch (const TCPSocketError&) {
            remembered = std::current_exception();
        }
        // A server of another version never listens: what it printed says why.
        if (const auto version = m_shared->serverRefusal())
            throw ScrcpyServerFileError::wrongVersion(*version);
        pause(std::chrono::milliseconds(100), stop);
        if (attempt == 59)
            std::rethrow_exception(remembered);
    }
}

ScrcpySessionInfo ScrcpySession::readHandshake(TCPSocket& socket) {
    ScrcpySessionInfo info;
    info.deviceName = scrcpy_stream::deviceName(socket.readExactly(scrcpy_stream::deviceNameLength));
    const Bytes codec = socket.readExactly(4);
    const uint32_t codecID = scrcpy_stream::readUInt32(codec.data());
    if (codecID != scrcpy_stream::h264CodecID)
        throw ScrcpySessionError(ScrcpySessionError::Kind::unexpectedCodec, codecID);
    info.screenSize = scrcpy_stream::parseSessionHeader(socket.readExactly(scrcpy_stream::headerLength));
    return info;
}

void ScrcpySession::startThreads(std::shared_ptr<TCPSocket> video, std::shared_ptr<TCPSocket> audio,
                                 std::shared_ptr<TCPSocket> controlSocket,
                                 std::shared_ptr<ScrcpyControlClient> controlClient) {
    auto startNamed = [this](const char* name, auto body) {
        std::thread thread(std::move(body));
        pthread_setname_np(thread.native_handle(), name);
        m_threads.push_back(std::move(thread));
    };
    std::lock_guard lock(m_stateLock);
    startNamed(videoThreadName,
               [shared = m_shared, video, controlSocket] { readVideoLoop(shared, video, controlSocket); });
    if (audio)
        startNamed(audioThreadName, [shared = m_shared, audio] { readAudioLoop(shared, audio); });
    startNamed(controlThreadName, [shared = m_shared, controlClient] { writeControlLoop(shared, controlClient); });
}

bool ScrcpySession::runsOnOwnThread() const {
    return std::any_of(m_threads.begin(), m_threads.end(),
                       [](const std::thread& thread) { return thread.get_id() == std::this_thread::get_id(); });
}

void ScrcpySession::readVideoLoop(std::shared_ptr<Shared> shared, std::shared_ptr<TCPSocket> socket,
                                  std::shared_ptr<TCPSocket> controlSocket) {
    try {
        readVideo(*shared, *socket);
    } catch (const VideoDecoderError&) {
        // The phone is told at once that the session is over, also while a stop is on its way.
        socket->close();
        controlSocket->close();
        shared->reportOnce(std::current_exception());
    } catch (...) {
        // Reported only here, once the decoder and every lock are released, so that the
        // owner may stop or drop the session from onDisconnected.
        shared->reportDisconnect(std::current_exception());
    }
}

void ScrcpySession::readVideo(Shared& shared, TCPSocket& socket) {
    std::optional<VideoDecoderError> decoderError;
    VideoDecoder decoder(
        [&shared](VideoFrameRef frame, int64_t time) { shared.callbacks.onFrame(std::move(frame), time); },
        [&decoderError](const VideoDecoderError& error) {
            kScrcpySessionLog.error("Decoder error: {}", error.what());
            decoderError = error;
        });
    PacketBlocks packets;
    AndroidScreenSize streamSize;
    {
        std::lock_guard lock(shared.lock);
        streamSize = shared.screenSize.value_or(AndroidScreenSize{});
    }
    SocketReadAhead stream(socket);
    Bytes header(scrcpy_stream::headerLength);
    while (!shared.isStopping()) {
        stream.readExactly(header.data(), header.size());
        if (scrcpy_stream::isSessionHeader(header)) {
            const AndroidScreenSize size = scrcpy_stream::parseSessionHeader(header);
            streamSize = size;
            {
                std::lock_guard lock(shared.lock);
                shared.screenSize = size;
            }
            shared.callbacks.onScreenSizeChanged(size);
            continue;
        }
        const auto packet = scrcpy_stream::parsePacketHeader(header);
        // Checked before anything is allocated for the payload.
        if (packet.payloadSize == 0 || packet.payloadSize > scrcpy_stream::maxPacketSize)
            throw ScrcpySessionError(ScrcpySessionError::Kind::invalidPacketSize, packet.payloadSize);
        const SharedBytes payload =
            packets.fill(packet.payloadSize, [&stream, &packet](uint8_t* into) { stream.readExactly(into, packet.payloadSize); });
        if (shared.callbacks.onPacket)
            shared.callbacks.onPacket(payload, packet.isConfig, static_cast<int64_t>(packet.presentationTime),
                                      streamSize);
        decoder.decode(payload.span(), packet.isConfig, static_cast<int64_t>(packet.presentationTime));
        if (decoderError)
            throw *decoderError;
    }
}

void ScrcpySession::readAudioLoop(std::shared_ptr<Shared> shared, std::shared_ptr<TCPSocket> socket) {
    try {
        const Bytes codec = socket->readExactly(4);
        const uint32_t codecID = scrcpy_stream::readUInt32(codec.data());
        if (codecID != scrcpy_stream::rawAudioCodecID) {
            kScrcpySessionLog.info("Phone sound is unavailable (codec {})", codecID);
            return;
        }
        while (!shared->isStopping()) {
            const Bytes header = socket->readExactly(scrcpy_stream::headerLength);
            const auto packet = scrcpy_stream::parsePacketHeader(header);
            if (packet.payloadSize > scrcpy_stream::maxPacketSize)
                throw ScrcpySessionError(ScrcpySessionError::Kind::invalidPacketSize, packet.payloadSize);
            const Bytes payload = socket->readExactly(packet.payloadSize);
            if (!packet.isConfig)
                shared->callbacks.onAudio(payload, static_cast<double>(packet.presentationTime) / 1000000.0);
        }
    } catch (const std::exception& error) {
        if (!shared->isStopping())
            kScrcpySessionLog.error("Audio stream ended: {}", error.what());
    }
}

void ScrcpySession::writeControlLoop(std::shared_ptr<Shared> shared, std::shared_ptr<ScrcpyControlClient> client) {
    try {
        client->writeQueued();
    } catch (const TCPSocketError&) {
        shared->reportDisconnect(std::current_exception());
    }
}

std::optional<uint16_t> ScrcpySession::closeEverything() {
    {
        std::lock_guard lock(m_shared->lock);
        m_shared->stopping = true;
    }
    std::optional<uint16_t> port;
    std::shared_ptr<TCPSocket> video, audio, controlSocket;
    std::shared_ptr<ScrcpyControlClient> controlClient;
    std::shared_ptr<RunningProcess> process;
    {
        std::lock_guard lock(m_stateLock);
        port = std::exchange(m_forwardedPort, std::nullopt);
        video = std::exchange(m_videoSocket, nullptr);
        audio = std::exchange(m_audioSocket, nullptr);
        controlSocket = std::exchange(m_controlSocket, nullptr);
        controlClient = std::exchange(m_controlClient, nullptr);
        process = std::exchange(m_serverProcess, nullptr);
    }
    if (controlClient)
        controlClient->close();
    // Closing wakes the readers, and a writer blocked on a stalled phone.
    for (const auto& socket : {video, audio, controlSocket})
        if (socket)
            socket->close();
    if (process)
        process->terminate();
    return port;
}

void ScrcpySession::stop() {
    // A key lifted just before the stop still reaches the phone; a stalled one does not hold it up.
    if (const auto client = control())
        client->closeWhenWritten(std::chrono::milliseconds(250));
    const auto port = closeEverything();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_stateLock);
        // A thread of the session joins none of them: two threads stopping at once would
        // wait for each other.
        if (!runsOnOwnThread())
            threads = std::move(m_threads);
    }
    for (auto& thread : threads)
        thread.join();
    if (port)
        m_adb.removeForward(*port, m_device.serial);
}

std::optional<AndroidScreenSize> ScrcpySession::screenSize() const {
    std::lock_guard lock(m_shared->lock);
    return m_shared->screenSize;
}

std::shared_ptr<ScrcpyControlClient> ScrcpySession::control() const {
    std::lock_guard lock(m_stateLock);
    return m_controlClient;
}

void ScrcpySession::sendTouch(AndroidTouchAction action, bool secondFinger, double x, double y) {
    const auto size = screenSize();
    auto client = control();
    if (size && client)
        client->sendTouch(action, *size, secondFinger, x, y);
}

void ScrcpySession::scroll(double x, double y, double horizontal, double vertical) {
    const auto size = screenSize();
    auto client = control();
    if (size && client)
        client->sendScroll(*size, x, y, horizontal, vertical);
}

void ScrcpySession::pressKey(int32_t keycode) {
    if (auto client = control()) {
        client->sendKey(keycode, true);
        client->sendKey(keycode, false);
    }
}

void ScrcpySession::sendKey(int32_t keycode, bool down) {
    if (auto client = control())
        client->sendKey(keycode, down);
}

bool ScrcpySession::needsClipboard(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E)
            return true;
    return false;
}

void ScrcpySession::typeText(const std::string& text) {
    if (needsClipboard(text)) {
        paste(text);
        return;
    }
    sendTextChunks(text);
}

void ScrcpySession::sendTextChunks(const std::string& text) {
    auto client = control();
    if (!client)
        return;
    // Only printable ASCII gets here, so 300 bytes are 300 whole characters.
    constexpr size_t chunk = 300;
    for (size_t offset = 0; offset < text.size(); offset += chunk)
        client->sendText(std::string_view(text).substr(offset, chunk));
}

void ScrcpySession::paste(const std::string& text) {
    if (auto client = control())
        client->setClipboard(text);
}

}  // namespace mirovan
