/*
 * Plays the phone's side of a session through two hooks on the fake adb device. The shell hook
 * recognises the server's command line, takes the socket name and audio flag from it and stays in
 * its read loop while the server "runs"; the service hook accepts connections only during that
 * time and gives each a role by its order. Those handlers run on the device's threads and share
 * the members guarded by m_lock with the test's calls. m_changed wakes whoever waits for a
 * connection, a release, control bytes or the end. Stream reads and writes happen outside the
 * lock, so a blocked stream does not stop closeEverything() from ending it.
 */
#include "fakes/FakeScrcpyServer.h"

#include <algorithm>
#include <regex>

namespace mirovan::testing {

namespace {

// The cast keeps the low byte of each shift, highest first: 1080 becomes 00 00 04 38.
void putBE32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// Twelve bytes, as long as the header packet() writes. The set top bit tells the two apart, since
// a packet with pts below 2^62 starts with at most 0x7F.
std::vector<uint8_t> sessionHeader(int width, int height) {
    std::vector<uint8_t> out{0x80, 0, 0, 0};
    putBE32(out, static_cast<uint32_t>(width));
    putBE32(out, static_cast<uint32_t>(height));
    return out;
}

// The first eight bytes hold the pts in microseconds, with bit 62 marking configuration, so a
// configuration packet with pts 0 starts with 0x40. The payload size follows in four bytes.
std::vector<uint8_t> packet(bool config, uint64_t pts, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> out;
    const uint64_t word = pts | (config ? uint64_t{1} << 62 : 0);
    putBE32(out, static_cast<uint32_t>(word >> 32));
    putBE32(out, static_cast<uint32_t>(word));
    putBE32(out, static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

}  // namespace

// Both hooks capture this, so the device must outlive the object and the destructor has to take
// them off again.
FakeScrcpyServer::FakeScrcpyServer(FakeADBDevice& device, Script script) : m_device(device), m_script(std::move(script)) {
    m_device.longRunningShell = [this](const std::string& line, FakeADBStream& stream) {
        if (line.find("com.genymobile.scrcpy.Server") == std::string::npos)
            return false;
        std::smatch match;
        static const std::regex scid("scid=([0-9a-f]{8})");
        static const std::regex client("com\\.genymobile\\.scrcpy\\.Server ([^ ]+)");
        // A mismatch returns before m_running is set, so no socket opens for that client. With a
        // script at 4.1, a line saying "Server 4.0" is refused; a line without a version after the
        // class name is not compared.
        if (std::regex_search(line, match, client) && match[1].str() != m_script.version) {
            m_device.writeShellOutput(stream,
                                      "[server] ERROR: The server version (" + m_script.version +
                                          ") does not match the client (" + match[1].str() + ")\n",
                                      true);
            return true;
        }
        {
            std::lock_guard lock(m_lock);
            // Once ended, the server does not start again. Returning before m_serving is raised
            // leaves nothing for the destructor to wait for.
            if (m_ended)
                return true;
            m_commandLine = line;
            m_socketName = std::regex_search(line, match, scid) ? "localabstract:scrcpy_" + match[1].str() : "";
            m_audio = line.find("audio=true") != std::string::npos;
            m_running = true;
            // Roles are counted afresh for each run, so the next connection is video again.
            m_connected = 0;
            m_shellStream = &stream;
            ++m_serving;
        }
        stream.write(std::string("[server] INFO: Device: [Fake] Fake Phone (Android 14)\n"));
        // The server runs until adb ends the shell or the phone side ends it.
        while (!stream.readSome().empty()) {
        }
        // The stream pointer is cleared before the hook returns, so closeEverything() cannot use
        // it later. Notifying under the lock keeps the destructor from destroying m_changed during
        // the call.
        std::lock_guard lock(m_lock);
        m_running = false;
        m_shellStream = nullptr;
        --m_serving;
        m_changed.notify_all();
        return true;
    };
    m_device.openService = [this](const std::string& service) -> FakeADBDevice::StreamServer {
        std::lock_guard lock(m_lock);
        if (!m_running || m_script.refuseConnections || service != m_socketName || m_ended)
            return {};
        // With audio the roles are 0, 1 and 2. Without it the second connection skips from 1 to 2
        // and becomes control. Further connections get 3 or more, which no branch serves.
        int role = m_connected++;
        if (!m_audio && role >= 1)
            ++role;
        // Counted here rather than in the handler, so the destructor also waits for a handler that
        // was handed out but has not begun.
        ++m_serving;
        m_changed.notify_all();
        return [this, role](FakeADBStream& stream) {
            {
                std::lock_guard lock(m_lock);
                // closeEverything() closes only registered streams, so one that was accepted
                // before the end but is served after it must be closed here.
                if (m_ended)
                    stream.close();
                m_streams.push_back(&stream);
            }
            if (role == 0)
                serveVideo(stream);
            else if (role == 1)
                serveAudio(stream);
            else if (role == 2)
                serveControl(stream);
            std::lock_guard lock(m_lock);
            // Unregistered before the handler returns, so no pointer to a finished stream stays in
            // the list.
            std::erase(m_streams, &stream);
            --m_serving;
            m_changed.notify_all();
        };
    };
}

// Closing comes first because it releases the handlers from their reads and waits; m_serving could
// otherwise stay above zero. The hooks are cleared last.
FakeScrcpyServer::~FakeScrcpyServer() {
    closeEverything();
    // The streams are served on the fake device's threads, which must be done with this
    // object before it goes.
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [&] { return m_serving == 0; });
    m_device.longRunningShell = nullptr;
    m_device.openService = nullptr;
}

void FakeScrcpyServer::serveVideo(FakeADBStream& stream) {
    // Sent before the wait below, so a client that reads this byte before opening its next stream
    // is not held up.
    if (!stream.write(std::vector<uint8_t>{0}))
        return;
    {
        std::unique_lock lock(m_lock);
        const int expected = m_audio ? 3 : 2;
        if (!m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_connected >= expected || m_ended; }))
            return;
    }
    // The name takes a fixed field of 64 bytes padded with zeros, so it must fit: "Fake Phone"
    // fills 10 and leaves 54. With the codec and session header the write is 80 bytes.
    std::vector<uint8_t> meta(64, 0);
    std::copy(m_script.deviceName.begin(), m_script.deviceName.end(), meta.begin());
    putBE32(meta, m_script.codecID);
    const auto header = sessionHeader(m_script.stream.width, m_script.stream.height);
    meta.insert(meta.end(), header.begin(), header.end());
    stream.write(meta);
    if (m_script.pacedFramesPerSecond > 0)
        return servePaced(stream);
    // Shared by all the streams sent below, so time runs on across a resize: after 10 frames the
    // next stream starts at 166660. The step of 16666 microseconds is about 60 frames a second.
    uint64_t pts = 0;
    auto sendStream = [&](const H264TestStream& video) {
        static const std::vector<uint8_t> accessUnitDelimiter{0, 0, 0, 1, 0x09, 0xF0};
        stream.write(packet(true, 0, m_script.configWithoutParameterSets ? accessUnitDelimiter : video.config));
        for (const auto& frame : video.frames) {
            stream.write(packet(false, pts, frame));
            pts += 16666;
        }
    };
    // Capped so that the subtraction cannot wrap. Holding back 3 of 10 frames sends 0 to 6 now and
    // 7 to 9 after the release; holding back 20 sends only the configuration first.
    const size_t held = std::min(m_script.heldBackFrames, m_script.stream.frames.size());
    H264TestStream first = m_script.stream;
    first.frames.resize(first.frames.size() - held);
    sendStream(first);
    if (held > 0) {
        {
            std::unique_lock lock(m_lock);
            m_changed.wait(lock, [&] { return m_heldBackReleased || m_ended; });
        }
        for (size_t i = first.frames.size(); i < m_script.stream.frames.size(); ++i) {
            stream.write(packet(false, pts, m_script.stream.frames[i]));
            pts += 16666;
        }
    }
    // Stops at the first unset stream, so secondResizedStream has no effect alone. The new size
    // goes out before the configuration and frames it applies to.
    for (const auto& turned : {m_script.resizedStream, m_script.secondResizedStream}) {
        if (!turned)
            break;
        stream.write(sessionHeader(turned->width, turned->height));
        sendStream(*turned);
    }
    // Only a header announcing the size is sent; no payload follows.
    if (m_script.oversizedPacket) {
        std::vector<uint8_t> huge;
        putBE32(huge, 0);
        putBE32(huge, 0);
        putBE32(huge, m_script.oversizedPacket);
        stream.write(huge);
    }
    if (m_script.closeVideoAfterFrames)
        return;
    while (!stream.readSome().empty()) {
    }
}

// Needs at least one frame, because the index wraps by modulo: with 4 frames, i = 5 sends frame 1.
// A rate of 30 gives 33333 microseconds, so i = 2 is due, and stamped, at 66666. The resize and
// hold-back settings play no part here.
void FakeScrcpyServer::servePaced(FakeADBStream& stream) {
    const H264TestStream& video = m_script.stream;
    if (!stream.write(packet(true, 0, video.config)))
        return;
    const auto interval = std::chrono::microseconds(1'000'000 / m_script.pacedFramesPerSecond);
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0;; ++i) {
        {
            // On a schedule from the start, so a late frame does not delay the rest.
            std::unique_lock lock(m_lock);
            // Doubles as the sleep between frames, which closeEverything() can cut short.
            if (m_changed.wait_until(lock, start + i * interval, [&] { return m_ended; }))
                return;
        }
        const uint64_t pts = i * static_cast<uint64_t>(interval.count());
        if (!stream.write(packet(false, pts, video.frames[i % video.frames.size()])))
            return;
    }
}

// All chunks go out in one write, not in real time; only their pts values are spaced. The loop
// then holds the stream open until a read comes back empty.
void FakeScrcpyServer::serveAudio(FakeADBStream& stream) {
    std::vector<uint8_t> out;
    putBE32(out, 0x00726177);
    uint64_t pts = 0;
    for (const auto& chunk : m_script.audioChunks) {
        const auto p = packet(false, pts, chunk);
        out.insert(out.end(), p.begin(), p.end());
        pts += 2500000;
    }
    stream.write(out);
    while (!stream.readSome().empty()) {
    }
}

void FakeScrcpyServer::serveControl(FakeADBStream& stream) {
    for (;;) {
        {
            std::unique_lock lock(m_lock);
            // The deadline starts at the clock's epoch, so without a stall this returns at once.
            m_changed.wait_until(lock, m_controlResumes, [&] { return m_ended; });
        }
        const auto bytes = stream.readSome();
        std::lock_guard lock(m_lock);
        if (bytes.empty()) {
            m_controlClosed = true;
            m_changed.notify_all();
            return;
        }
        m_control.insert(m_control.end(), bytes.begin(), bytes.end());
        // Stores the end offset after the read: reads of 3 and 5 bytes give 3 and 8.
        m_controlReads.emplace_back(m_control.size(), std::chrono::steady_clock::now());
        m_changed.notify_all();
    }
}

// Returns everything received since the start and consumes nothing. After a timeout the result may
// be shorter than count, so callers need to check it.
std::vector<uint8_t> FakeScrcpyServer::waitForControlBytes(size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_lock);
    m_changed.wait_for(lock, timeout, [&] { return m_control.size() >= count; });
    return m_control;
}

std::vector<uint8_t> FakeScrcpyServer::waitForControlBytesEndingWith(const std::vector<uint8_t>& ending,
                                                                     std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_lock);
    m_changed.wait_for(lock, timeout, [&] {
        // The size check keeps the backward comparison inside m_control. An empty ending matches
        // at once.
        return m_control.size() >= ending.size() && std::equal(ending.rbegin(), ending.rend(), m_control.rbegin());
    });
    return m_control;
}

std::optional<std::chrono::steady_clock::time_point> FakeScrcpyServer::controlByteArrival(size_t index) {
    std::lock_guard lock(m_lock);
    // The first end offset above the index belongs to the read that brought the byte: with ends 3
    // and 8, index 2 is in the first read and index 3 in the second.
    const auto read = std::find_if(m_controlReads.begin(), m_controlReads.end(),
                                   [index](const auto& r) { return r.first > index; });
    if (read == m_controlReads.end())
        return std::nullopt;
    return read->second;
}

void FakeScrcpyServer::sendHeldBackFrames() {
    std::lock_guard lock(m_lock);
    // The flag stays set, so a release before the video handler starts waiting is not lost.
    m_heldBackReleased = true;
    m_changed.notify_all();
}

std::string FakeScrcpyServer::serverCommandLine() {
    std::lock_guard lock(m_lock);
    return m_commandLine;
}

bool FakeScrcpyServer::serverRunning() {
    std::lock_guard lock(m_lock);
    return m_running;
}

// Also true at once when no server has started yet.
bool FakeScrcpyServer::waitUntilServerEnded(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, timeout, [&] { return !m_running; });
}

bool FakeScrcpyServer::waitUntilControlClosed(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, timeout, [&] { return m_controlClosed; });
}

// A later call replaces the earlier deadline, even with a sooner one.
void FakeScrcpyServer::stallControlReader(std::chrono::milliseconds duration) {
    std::lock_guard lock(m_lock);
    m_controlResumes = std::chrono::steady_clock::now() + duration;
}

void FakeScrcpyServer::closeEverything() {
    std::lock_guard lock(m_lock);
    m_ended = true;
    for (auto* stream : m_streams)
        stream->close();
    if (m_shellStream)
        m_shellStream->close();
    m_changed.notify_all();
}

}  // namespace mirovan::testing
