/*
 * Plays the phone's end of the adb transport over loopback sockets. An acceptor thread gives each
 * connection a reader thread, which runs the message loop and passes payloads to streams; each
 * accepted stream gets a worker thread that serves a shell command, a file push or a handler's
 * service. Reader and worker meet in the stream, whose lock guards the inbox, the right to write
 * and the closed flag. A stream's lock is taken before its connection's, never after. When a
 * connection ends, its streams are closed first, which wakes workers blocked on them so that they
 * can be joined.
 */
#include "fakes/FakeADBDevice.h"

#include <chrono>
#include <cstring>
#include <future>
#include <optional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "device/android/ProcessRunner.h"
#include "fakes/FakePhoneShell.h"

namespace mirovan::testing {

namespace {

constexpr uint32_t A_CNXN = 0x4e584e43;
constexpr uint32_t A_OPEN = 0x4e45504f;
constexpr uint32_t A_OKAY = 0x59414b4f;
constexpr uint32_t A_CLSE = 0x45534c43;
constexpr uint32_t A_WRTE = 0x45545257;
constexpr uint32_t A_VERSION = 0x01000001;
constexpr uint32_t deviceMaxData = 256 * 1024;
// Bytes a stream takes in before its service has read them; past this, a write is
// acknowledged only once the service reads, so a stalled service holds the host back.
constexpr size_t streamReceiveWindow = 1024 * 1024;

// The casts come before the shifts: a plain uint8_t would be promoted to int, where a top byte of
// 0x80 or more reaches the sign bit.
uint32_t le32(const uint8_t* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void putLE32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Shell protocol v2 packet ids.
constexpr uint8_t kShellStdin = 0;
constexpr uint8_t kShellStdout = 1;
constexpr uint8_t kShellStderr = 2;
constexpr uint8_t kShellExit = 3;
constexpr uint8_t kShellCloseStdin = 4;

// One id byte, the length in four bytes, then the data: id 1 with "ok" gives 01 02 00 00 00 6f 6b.
std::vector<uint8_t> shellPacket(uint8_t id, std::string_view data) {
    std::vector<uint8_t> packet{id};
    putLE32(packet, static_cast<uint32_t>(data.size()));
    packet.insert(packet.end(), data.begin(), data.end());
    return packet;
}

// "shell:<line>" or "shell,v2,raw:<line>": whether it is v2, and the command line.
std::optional<std::pair<bool, std::string>> shellService(const std::string& service) {
    if (!service.starts_with("shell:") && !service.starts_with("shell,"))
        return std::nullopt;
    // The first colon ends the options; later ones belong to the command line, as in "shell:echo
    // a:b".
    const size_t colon = service.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    // The added comma lets one search find v2 even as the last option: "shell,v2:id" gives
    // "shell,v2,", which holds ",v2,", while "shell:id" gives "shell,", which does not.
    const std::string options = service.substr(0, colon) + ",";
    return std::pair{options.find(",v2,") != std::string::npos, service.substr(colon + 1)};
}

}  // namespace

// One transport connection from the adb server.
class FakeADBConnection : public std::enable_shared_from_this<FakeADBConnection> {
public:
    FakeADBConnection(FakeADBDevice& device, int fd) : m_device(device), m_fd(fd) {}
    // The descriptor stays open as long as the object, which the device keeps in its list, so a
    // late shutdown() cannot hit a number that has been reused.
    ~FakeADBConnection() { ::close(m_fd); }

    void run() {
        for (;;) {
            // Six little-endian words, of which the first four are used here. Fewer than 24 bytes
            // means that the connection has ended.
            const auto header = receiveExactly(m_fd, 24);
            if (header.size() < 24)
                break;
            const uint32_t command = le32(&header[0]);
            const uint32_t arg0 = le32(&header[4]);
            const uint32_t arg1 = le32(&header[8]);
            const uint32_t length = le32(&header[12]);
            // Checked before the payload is received, so that a broken header cannot ask for
            // gigabytes.
            if (length > 16 * 1024 * 1024)
                break;
            const auto payload = receiveExactly(m_fd, length);
            if (payload.size() < length)
                break;
            handle(command, arg0, arg1, payload);
        }
        // The streams are copied out and closed without m_lock, because close() can call forget()
        // while it holds a stream's lock; taking the two locks the other way round here could
        // deadlock.
        std::vector<std::shared_ptr<FakeADBStream>> streams;
        {
            std::lock_guard lock(m_lock);
            m_dead = true;
            for (auto& [id, stream] : m_streams)
                streams.push_back(stream);
        }
        for (auto& stream : streams)
            markClosed(*stream);
        // Only this thread adds workers, through handle() and open(), so the list needs no lock.
        for (auto& worker : m_workers)
            worker.join();
    }

    void shutdown() { ::shutdown(m_fd, SHUT_RDWR); }

    // Called from the reader and from the workers. The message is built whole and sent under
    // m_sendLock, so that two messages never mix on the socket.
    void send(uint32_t command, uint32_t arg0, uint32_t arg1, const std::vector<uint8_t>& payload = {}) {
        std::vector<uint8_t> message;
        uint32_t checksum = 0;
        for (uint8_t b : payload)
            checksum += b;
        putLE32(message, command);
        putLE32(message, arg0);
        putLE32(message, arg1);
        putLE32(message, static_cast<uint32_t>(payload.size()));
        putLE32(message, checksum);
        putLE32(message, command ^ 0xFFFFFFFF);
        message.insert(message.end(), payload.begin(), payload.end());
        std::lock_guard lock(m_sendLock);
        sendAll(m_fd, message);
    }

    uint32_t maxData() const { return m_maxData; }

    void markClosed(FakeADBStream& stream) {
        std::lock_guard lock(stream.m_lock);
        stream.m_closed = true;
        stream.m_changed.notify_all();
    }

    // Drops the map's reference only; a running worker holds its own, so the stream outlives the
    // call.
    void forget(uint32_t localID) {
        std::lock_guard lock(m_lock);
        m_streams.erase(localID);
    }

private:
    void handle(uint32_t command, uint32_t arg0, uint32_t arg1, const std::vector<uint8_t>& payload) {
        if (command == A_CNXN) {
            // The smaller limit of the two sides: a host that offers 1 MiB gets 256 KiB, one that
            // offers 4096 keeps 4096.
            m_maxData = std::min(arg1, deviceMaxData);
            std::string banner = "device::ro.product.name=fakephone;ro.product.model=Fake_Phone;ro.product.device=fake;";
            // adb asks for "shell,v2" services only when the banner lists this feature.
            if (m_device.shellProtocolV2)
                banner += "features=shell_v2;";
            send(A_CNXN, A_VERSION, deviceMaxData, std::vector<uint8_t>(banner.begin(), banner.end()));
        } else if (command == A_OPEN) {
            std::string service(payload.begin(), payload.end());
            if (!service.empty() && service.back() == '\0')
                service.pop_back();
            open(arg0, service);
        } else if (command == A_OKAY || command == A_WRTE || command == A_CLSE) {
            std::shared_ptr<FakeADBStream> stream;
            {
                // arg1 is the receiver's stream id, which is the phone's own here. A message for a
                // stream already forgotten finds nothing and is dropped.
                std::lock_guard lock(m_lock);
                if (auto it = m_streams.find(arg1); it != m_streams.end())
                    stream = it->second;
            }
            if (!stream)
                return;
            std::lock_guard lock(stream->m_lock);
            if (command == A_OKAY)
                stream->m_canWrite = true;
            else if (command == A_WRTE)
                stream->m_inbox.insert(stream->m_inbox.end(), payload.begin(), payload.end());
            else
                stream->m_closed = true;
            stream->m_changed.notify_all();
            if (command == A_WRTE) {
                // The debt is noted first and paid at once if the inbox is within the window;
                // otherwise a later read pays it.
                stream->m_owesAcknowledgement = true;
                stream->acknowledgeWithinWindow();
            }
        }
    }

    void open(uint32_t remoteID, const std::string& service) {
        const uint32_t localID = m_nextID++;
        // Plain new, because the constructor is private and make_shared could not reach it. The
        // stream is registered before the OKAY goes out, so that the host's first write finds it.
        auto stream = std::shared_ptr<FakeADBStream>(new FakeADBStream(*this, localID, remoteID));
        {
            std::lock_guard lock(m_lock);
            m_streams[localID] = stream;
        }
        const auto shell = shellService(service);
        const bool known = shell || service == "sync:";
        if (!known && !m_device.openService) {
            forget(localID);
            send(A_CLSE, 0, remoteID);
            return;
        }
        FakeADBDevice::StreamServer serve;
        if (!known) {
            // Asked on the reader's thread, so a slow handler holds up every stream of this
            // connection.
            serve = m_device.openService(service);
            if (!serve) {
                forget(localID);
                send(A_CLSE, 0, remoteID);
                return;
            }
        }
        // Sent before the worker starts, so that the host learns the stream's id ahead of its
        // first data.
        send(A_OKAY, localID, remoteID);
        // The stream refers to its connection by plain reference; `self` keeps that connection
        // alive while the worker runs.
        m_workers.emplace_back([this, self = shared_from_this(), stream, service, shell, serve] {
            if (service == "sync:")
                m_device.serveSync(*stream);
            else if (shell)
                m_device.serveShell(shell->second, shell->first, *stream);
            else
                serve(*stream);
            stream->close();
        });
    }

    friend class FakeADBStream;
    FakeADBDevice& m_device;
    const int m_fd;
    std::mutex m_sendLock;
    std::mutex m_lock;
    std::map<uint32_t, std::shared_ptr<FakeADBStream>> m_streams;
    std::vector<std::thread> m_workers;
    uint32_t m_nextID = 1;
    uint32_t m_maxData = 4096;
    bool m_dead = false;
};

// Sends in pieces of at most maxData(): 600 KiB under a limit of 256 KiB goes out as 256, 256 and
// 88. Each piece uses up m_canWrite, which the host's next OKAY restores, so true means that the
// last piece was sent, not that it was acknowledged. Empty input still sends one empty message.
bool FakeADBStream::write(const std::vector<uint8_t>& bytes) {
    size_t offset = 0;
    do {
        {
            std::unique_lock lock(m_lock);
            m_changed.wait(lock, [&] { return m_canWrite || m_closed; });
            if (m_closed)
                return false;
            // Claimed under the lock, which is then released so that the reader can deliver
            // messages to this stream during the send.
            m_canWrite = false;
        }
        const size_t size = std::min<size_t>(bytes.size() - offset, m_connection.maxData());
        m_connection.send(A_WRTE, m_localID, m_remoteID,
                          std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                               bytes.begin() + static_cast<std::ptrdiff_t>(offset + size)));
        offset += size;
    } while (offset < bytes.size());
    return true;
}

// `count` must not exceed the receive window: beyond it the host gets no acknowledgement, and the
// wait could be for bytes that it may not send. Bytes that arrived before a close can still be
// read.
std::vector<uint8_t> FakeADBStream::readExactly(size_t count) {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [&] { return m_inbox.size() >= count || m_closed; });
    const size_t taken = std::min(count, m_inbox.size());
    std::vector<uint8_t> out(m_inbox.begin(), m_inbox.begin() + static_cast<std::ptrdiff_t>(taken));
    m_inbox.erase(m_inbox.begin(), m_inbox.begin() + static_cast<std::ptrdiff_t>(taken));
    acknowledgeWithinWindow();
    return out;
}

std::vector<uint8_t> FakeADBStream::readSome() {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [&] { return !m_inbox.empty() || m_closed; });
    std::vector<uint8_t> out(m_inbox.begin(), m_inbox.end());
    m_inbox.clear();
    acknowledgeWithinWindow();
    return out;
}

// With 900 KiB unread, a write of 256 KiB makes 1156 KiB, above the 1024 KiB window, so its OKAY
// waits until a read brings the inbox down. The flag keeps a write from being acknowledged twice.
void FakeADBStream::acknowledgeWithinWindow() {
    if (!m_owesAcknowledgement || m_inbox.size() > streamReceiveWindow)
        return;
    m_owesAcknowledgement = false;
    m_connection.send(A_OKAY, m_localID, m_remoteID);
}

// Can be called again, or after the host has closed: then no CLSE is sent and the stream is only
// forgotten. Otherwise the flag is set before CLSE goes out, so a write that is waiting gives up.
void FakeADBStream::close() {
    {
        std::lock_guard lock(m_lock);
        if (m_closed) {
            m_connection.forget(m_localID);
            return;
        }
        m_closed = true;
        m_changed.notify_all();
    }
    m_connection.send(A_CLSE, m_localID, m_remoteID);
    m_connection.forget(m_localID);
}

bool FakeADBStream::isClosed() {
    std::lock_guard lock(m_lock);
    return m_closed;
}

FakeADBDevice::FakeADBDevice() {
    shellOutput = [](const std::string& line) -> std::string {
        return line == "getprop ro.build.characteristics" ? "phone\n" : "";
    };
    // The acceptor owns the reader threads and joins them itself once accept() fails, so joining
    // the acceptor waits for them all.
    m_acceptor = std::thread([this] {
        std::vector<std::thread> readers;
        for (;;) {
            const int fd = m_listener.accept();
            if (fd < 0)
                break;
            // Each message goes out whole at once: under Nagle's rule the tail of a large
            // write waited for the server's delayed acknowledgement, stalling the stream
            // for tens of milliseconds.
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            auto connection = std::make_shared<FakeADBConnection>(*this, fd);
            {
                std::lock_guard lock(m_lock);
                m_connections.push_back(connection);
            }
            readers.emplace_back([connection] { connection->run(); });
        }
        for (auto& reader : readers)
            reader.join();
    });
}

// The listener closes first to stop new connections, then each socket is shut down, which ends the
// receive that its reader is blocked in.
FakeADBDevice::~FakeADBDevice() {
    m_listener.close();
    {
        std::lock_guard lock(m_lock);
        for (auto& connection : m_connections)
            connection->shutdown();
    }
    // Joined without m_lock, since workers that are still finishing take it to record commands and
    // files. A handler that does not return when its stream closes would hold this up.
    m_acceptor.join();
}

std::vector<std::string> FakeADBDevice::shellCommands() const {
    std::lock_guard lock(m_lock);
    return m_shellCommands;
}

std::map<std::string, std::vector<uint8_t>> FakeADBDevice::pushedFiles() const {
    std::lock_guard lock(m_lock);
    return m_pushedFiles;
}

// Without v2 there is a single unframed stream, so `standardError` makes no difference.
bool FakeADBDevice::writeShellOutput(FakeADBStream& stream, std::string_view text, bool standardError) const {
    if (!shellProtocolV2)
        return stream.write(std::string(text));
    return stream.write(shellPacket(standardError ? kShellStderr : kShellStdout, text));
}

// The command is recorded before it is served, so a test can see one that is still running. Then
// the first that applies answers: longRunningShell, the phone shell, the table.
void FakeADBDevice::serveShell(const std::string& commandLine, bool v2, FakeADBStream& stream) {
    {
        std::lock_guard lock(m_lock);
        m_shellCommands.push_back(commandLine);
    }
    if (longRunningShell && longRunningShell(commandLine, stream))
        return;
    if (phone)
        return runOnPhone(commandLine, v2, stream);
    const std::string output = shellOutput ? shellOutput(commandLine) : std::string();
    if (!output.empty())
        v2 ? stream.write(shellPacket(kShellStdout, output)) : stream.write(output);
    // A command from the table reports status 0. The string is built by length because the literal
    // "\0" would be taken as empty text.
    if (v2)
        stream.write(shellPacket(kShellExit, std::string(1, '\0')));
}

// The callbacks refer to locals of this call, so once the process has started the function returns
// only after termination is reported.
void FakeADBDevice::runOnPhone(const std::string& commandLine, bool v2, FakeADBStream& stream) {
    RunningProcess process(phone->executable(), phone->arguments(commandLine), phone->environment());
    std::promise<void> reported;
    process.setOnOutput([&](const std::string& piece) {
        v2 ? stream.write(shellPacket(kShellStdout, piece)) : stream.write(piece);
    });
    process.setOnTermination([&](int32_t status) {
        // The exit packet must precede close(), after which write() sends nothing. It has room for
        // one byte: a status of -1 travels as 255.
        if (v2)
            stream.write(shellPacket(kShellExit, std::string(1, static_cast<char>(status & 0xFF))));
        stream.close();  // wakes the input loop below
        reported.set_value();
    });
    try {
        process.start(RunningProcess::StandardInput::writable);
    } catch (const ProcessRunnerError&) {
        // The host gets no exit packet then; it sees only the stream close when the worker ends.
        return;
    }
    // The host's input until the host closes it (v2) or goes away.
    std::vector<uint8_t> pending;
    for (auto bytes = stream.readSome(); !bytes.empty(); bytes = stream.readSome()) {
        if (!v2) {
            process.writeInput(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            continue;
        }
        pending.insert(pending.end(), bytes.begin(), bytes.end());
        // A packet may arrive in parts, or several at once. 00 03 00 00 00 and "abc" is complete
        // at 8 bytes; with 7 it stays in `pending` for the next round.
        while (pending.size() >= 5 && pending.size() >= 5 + le32(&pending[1])) {
            const size_t length = le32(&pending[1]);
            if (pending[0] == kShellStdin)
                process.writeInput(std::string_view(reinterpret_cast<const char*>(&pending[5]), length));
            else if (pending[0] == kShellCloseStdin)
                process.closeInput();
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(5 + length));
        }
    }
    // Ends the input for a command that reads to the end of it. One that has not finished 30
    // seconds later is terminated, and the second wait has no limit.
    process.closeInput();
    auto done = reported.get_future();
    if (done.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        process.terminate();
        done.wait();
    }
}

// A push arrives as SEND with the path, any number of DATA pieces, then DONE, which stores the
// whole file; a second push to the same path replaces the first.
void FakeADBDevice::serveSync(FakeADBStream& stream) {
    auto reply = [&](const char* id, uint32_t a, std::vector<uint32_t> more = {}) {
        std::vector<uint8_t> out(id, id + 4);
        putLE32(out, a);
        for (uint32_t v : more)
            putLE32(out, v);
        stream.write(out);
    };
    std::string target;
    std::vector<uint8_t> content;
    for (;;) {
        const auto header = stream.readExactly(8);
        if (header.size() < 8)
            return;
        const std::string id(header.begin(), header.begin() + 4);
        const uint32_t length = le32(&header[4]);
        // Handled before any payload is read, because the number after DONE is a file time in the
        // sync protocol, not a length.
        if (id == "DONE") {
            {
                std::lock_guard lock(m_lock);
                m_pushedFiles[target] = content;
            }
            reply("OKAY", 0);
            continue;
        }
        if (id == "QUIT")
            return;
        // The same 1 MiB as the receive window, which keeps readExactly() within what the host may
        // send.
        if (length > 1024 * 1024)
            return;
        const auto data = stream.readExactly(length);
        if (data.size() < length)
            return;
        if (id == "STAT") {
            reply("STAT", 0, {0, 0});  // nothing there yet
        } else if (id == "SEND") {
            const std::string spec(data.begin(), data.end());
            // The mode follows the last comma, so a path may hold commas itself:
            // "/sdcard/a,b.txt,33188" gives "/sdcard/a,b.txt".
            target = spec.substr(0, spec.rfind(','));
            content.clear();
        } else if (id == "DATA") {
            content.insert(content.end(), data.begin(), data.end());
        } else {
            reply("FAIL", 0);
            return;
        }
    }
}

}  // namespace mirovan::testing
