#include "device/android/ScrcpySession.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "device/android/ScrcpySessionError.h"
#include "device/android/ScrcpyStreamFormat.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/core/TextScanning.h"

namespace mirovan {

namespace {

const LogCategory kLog("ScrcpySession");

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

std::string describe(std::exception_ptr error) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace

std::shared_ptr<ScrcpySession> ScrcpySession::make(ADBClient adb, AndroidDevice device, bool capturesAudio,
                                                   std::optional<std::filesystem::path> serverFile) {
    return std::shared_ptr<ScrcpySession>(
        new ScrcpySession(std::move(adb), std::move(device), capturesAudio, std::move(serverFile)));
}

ScrcpySession::ScrcpySession(ADBClient adb, AndroidDevice device, bool capturesAudio,
                             std::optional<std::filesystem::path> serverFile)
    : m_adb(std::move(adb)),
      m_device(std::move(device)),
      m_capturesAudio(capturesAudio),
      m_serverFile(std::move(serverFile)) {}

ScrcpySession::~ScrcpySession() {
    // An owner that forgot stop() must not leave sockets or the server running; the
    // forward is left, as removing it would block here.
    for (auto* socket : {&m_videoSocket, &m_audioSocket, &m_controlSocket})
        if (*socket)
            (*socket)->close();
    if (m_serverProcess)
        m_serverProcess->terminate();
}

std::optional<std::filesystem::path> ScrcpySession::serverFileLocation(const SettingsStore* settings) {
    if (const char* fromEnvironment = std::getenv(serverPathVariable); fromEnvironment && *fromEnvironment)
        return std::filesystem::path(fromEnvironment);
    if (settings) {
        const std::string fromSettings = settings->stringValue(serverPathSetting);
        if (!fromSettings.empty())
            return std::filesystem::path(fromSettings);
    }
    return std::nullopt;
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
    arguments.push_back(fmt::format("video_bit_rate={}", isEmulator ? 8000000 : 20000000));
    if (isEmulator)
        arguments.push_back("max_size=1280");
    arguments.insert(arguments.end(), {"stay_awake=true", "screen_off_timeout=86400000", "tunnel_forward=true",
                                       "send_device_meta=true", "send_stream_meta=true", "send_frame_meta=true",
                                       "send_dummy_byte=true", "clipboard_autosync=false"});
    return arguments;
}

ScrcpySessionInfo ScrcpySession::start(std::stop_token cancel) {
    std::error_code error;
    if (!m_serverFile || !std::filesystem::is_regular_file(*m_serverFile, error))
        throw ScrcpySessionError(ScrcpySessionError::Kind::serverResourceMissing);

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
        auto process = m_adb.startScrcpyServer(serial, serverArguments(scid, m_capturesAudio, isEmulator));
        std::weak_ptr<ScrcpySession> weak = weak_from_this();
        process->setOnOutput([weak](const std::string& text) {
            if (auto self = weak.lock())
                self->logServerOutput(text);
        });
        {
            std::lock_guard lock(m_stateLock);
            m_serverProcess = process;
        }

        auto video = connectVideoSocket(port, cancel);
        std::shared_ptr<TCPSocket> audio;
        if (m_capturesAudio)
            audio = TCPSocket::connect(port, 60);
        auto controlSocket = TCPSocket::connect(port, 60);
        {
            std::lock_guard lock(m_stateLock);
            m_videoSocket = video;
            m_audioSocket = audio;
            m_controlSocket = controlSocket;
            m_controlClient = std::make_shared<ScrcpyControlClient>(controlSocket);
        }

        const ScrcpySessionInfo info = readHandshake(*video);
        {
            std::lock_guard lock(m_stateLock);
            m_screenSize = info.screenSize;
        }
        std::thread(readVideoLoop, weak, video).detach();
        if (audio)
            std::thread(readAudioLoop, weak, audio).detach();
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

bool ScrcpySession::isStopping() const {
    std::lock_guard lock(m_stateLock);
    return m_stopping;
}

VideoDecoder& ScrcpySession::decoder() {
    std::call_once(m_decoderOnce, [this] {
        std::weak_ptr<ScrcpySession> weak = weak_from_this();
        m_decoder = std::make_unique<VideoDecoder>(
            [weak](VideoFrameRef frame, int64_t time) {
                if (auto self = weak.lock(); self && self->onFrame)
                    self->onFrame(std::move(frame), time);
            },
            [weak](const VideoDecoderError& error) {
                if (auto self = weak.lock())
                    self->handleDecoderError(error);
            });
    });
    return *m_decoder;
}

void ScrcpySession::readVideoLoop(std::weak_ptr<ScrcpySession> weak, std::shared_ptr<TCPSocket> socket) {
    try {
        for (;;) {
            if (auto self = weak.lock(); !self || self->isStopping())
                return;
            const Bytes header = socket->readExactly(scrcpy_stream::headerLength);
            if (scrcpy_stream::isSessionHeader(header)) {
                const AndroidScreenSize size = scrcpy_stream::parseSessionHeader(header);
                auto self = weak.lock();
                if (!self)
                    return;
                {
                    std::lock_guard lock(self->m_stateLock);
                    self->m_screenSize = size;
                }
                if (self->onScreenSizeChanged)
                    self->onScreenSizeChanged(size);
                continue;
            }
            const auto packet = scrcpy_stream::parsePacketHeader(header);
            // Checked before anything is allocated for the payload.
            if (packet.payloadSize == 0 || packet.payloadSize > scrcpy_stream::maxPacketSize)
                throw ScrcpySessionError(ScrcpySessionError::Kind::invalidPacketSize, packet.payloadSize);
            const Bytes payload = socket->readExactly(packet.payloadSize);
            auto self = weak.lock();
            if (!self)
                return;
            self->decoder().decode(payload, packet.isConfig, static_cast<int64_t>(packet.presentationTime));
        }
    } catch (...) {
        auto self = weak.lock();
        if (!self || self->isStopping())
            return;
        self->reportDisconnect(std::current_exception());
    }
}

void ScrcpySession::readAudioLoop(std::weak_ptr<ScrcpySession> weak, std::shared_ptr<TCPSocket> socket) {
    try {
        const Bytes codec = socket->readExactly(4);
        const uint32_t codecID = scrcpy_stream::readUInt32(codec.data());
        if (codecID != scrcpy_stream::rawAudioCodecID) {
            kLog.info("Phone sound is unavailable (codec {})", codecID);
            return;
        }
        for (;;) {
            if (auto self = weak.lock(); !self || self->isStopping())
                return;
            const Bytes header = socket->readExactly(scrcpy_stream::headerLength);
            const auto packet = scrcpy_stream::parsePacketHeader(header);
            if (packet.payloadSize > scrcpy_stream::maxPacketSize)
                throw ScrcpySessionError(ScrcpySessionError::Kind::invalidPacketSize, packet.payloadSize);
            const Bytes payload = socket->readExactly(packet.payloadSize);
            if (packet.isConfig)
                continue;
            auto self = weak.lock();
            if (!self)
                return;
            if (self->onAudio)
                self->onAudio(payload, static_cast<double>(packet.presentationTime) / 1000000.0);
        }
    } catch (const std::exception& error) {
        auto self = weak.lock();
        if (!self || self->isStopping())
            return;
        kLog.error("Audio stream ended: {}", error.what());
    }
}

void ScrcpySession::handleDecoderError(const VideoDecoderError& error) {
    kLog.error("Decoder error: {}", error.what());
    std::shared_ptr<TCPSocket> video, controlSocket;
    {
        std::lock_guard lock(m_stateLock);
        video = m_videoSocket;
        controlSocket = m_controlSocket;
    }
    if (video)
        video->close();
    if (controlSocket)
        controlSocket->close();
    reportDisconnect(std::make_exception_ptr(error));
}

void ScrcpySession::logServerOutput(const std::string& text) {
    const auto trimmed = trimmedWhitespace(text);
    if (!trimmed.empty())
        kLog.info("{}", trimmed);
}

void ScrcpySession::reportDisconnect(std::exception_ptr error) {
    {
        std::lock_guard lock(m_stateLock);
        if (m_disconnectReported)
            return;
        m_disconnectReported = true;
    }
    kLog.info("Disconnected: {}", describe(error));
    if (onDisconnected)
        onDisconnected(error);
}

void ScrcpySession::stop() {
    std::optional<uint16_t> port;
    std::shared_ptr<TCPSocket> video, audio, controlSocket;
    std::shared_ptr<RunningProcess> process;
    {
        std::lock_guard lock(m_stateLock);
        m_stopping = true;
        port = std::exchange(m_forwardedPort, std::nullopt);
        video = std::exchange(m_videoSocket, nullptr);
        audio = std::exchange(m_audioSocket, nullptr);
        controlSocket = std::exchange(m_controlSocket, nullptr);
        m_controlClient = nullptr;
        process = std::exchange(m_serverProcess, nullptr);
    }
    for (const auto& socket : {video, audio, controlSocket})
        if (socket)
            socket->close();
    decoder().invalidate();
    if (process)
        process->terminate();
    if (port)
        m_adb.removeForward(*port, m_device.serial);
}

std::optional<AndroidScreenSize> ScrcpySession::screenSize() const {
    std::lock_guard lock(m_stateLock);
    return m_screenSize;
}

std::shared_ptr<ScrcpyControlClient> ScrcpySession::control() const {
    std::lock_guard lock(m_stateLock);
    return m_controlClient;
}

void ScrcpySession::writeControl(const std::function<void(ScrcpyControlClient&)>& write) {
    auto client = control();
    if (!client)
        return;
    try {
        write(*client);
    } catch (const TCPSocketError&) {
        reportDisconnect(std::current_exception());
        throw;
    }
}

void ScrcpySession::sendTouch(AndroidTouchAction action, bool secondFinger, double x, double y) {
    const auto size = screenSize();
    if (!size)
        return;
    try {
        writeControl([&](ScrcpyControlClient& c) { c.sendTouch(action, *size, secondFinger, x, y); });
    } catch (const TCPSocketError&) {
    }
}

void ScrcpySession::scroll(double x, double y, double horizontal, double vertical) {
    const auto size = screenSize();
    if (!size)
        return;
    try {
        writeControl([&](ScrcpyControlClient& c) { c.sendScroll(*size, x, y, horizontal, vertical); });
    } catch (const TCPSocketError&) {
    }
}

void ScrcpySession::pressKey(int32_t keycode) {
    try {
        writeControl([&](ScrcpyControlClient& c) { c.sendKey(keycode, true); });
        writeControl([&](ScrcpyControlClient& c) { c.sendKey(keycode, false); });
    } catch (const TCPSocketError&) {
    }
}

void ScrcpySession::sendKey(int32_t keycode, bool down) {
    try {
        writeControl([&](ScrcpyControlClient& c) { c.sendKey(keycode, down); });
    } catch (const TCPSocketError&) {
    }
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
    // Only printable ASCII gets here, so 300 bytes are 300 whole characters.
    constexpr size_t chunk = 300;
    try {
        for (size_t offset = 0; offset < text.size(); offset += chunk)
            writeControl([&](ScrcpyControlClient& c) { c.sendText(std::string_view(text).substr(offset, chunk)); });
    } catch (const TCPSocketError&) {
    }
}

void ScrcpySession::paste(const std::string& text) {
    try {
        writeControl([&](ScrcpyControlClient& c) { c.setClipboard(text); });
    } catch (const TCPSocketError&) {
    }
}

}  // namespace mirovan
