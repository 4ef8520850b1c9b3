/*
 * Carries one-line JSON messages over a local socket between a running copy and later launches. On
 * the listening side, listen() opens the server, accept() admits a connection only after the peer
 * check, and readFrom() handles each whole line, calls a handler and then writes the reply. On the
 * calling side, find() connects and applies a check of its own before a RunningCopy exists, and
 * send() writes one line and waits for one reply. A handler runs before the acknowledgement is
 * written, so forward() reports success only after the handler has returned.
 */
#include "app/InstanceChannel.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include "platform/core/JsonDocument.h"
#include "platform/core/Log.h"

namespace mirovan {
namespace {

const LogCategory kInstanceChannelLog("InstanceChannel");

// Generous for a handful of paths; a peer sending more is cut off.
constexpr qint64 kMaxMessageBytes = 256 * 1024;

// The newline ends the message, since the receiver acts only on whole lines. With no arguments the
// array is empty, and the receiver still accepts that as an open.
std::string openMessage(const QStringList& arguments) {
    Json list = Json::array();
    for (const QString& argument : arguments)
        list.push_back(argument.toStdString());
    return writeJson(Json{{"open", list}}) + "\n";
}

// Whether the message is an object whose member `key` is the boolean true; nothing else
// counts, and nothing throws.
bool isTrue(const Json& message, const char* key) {
    if (!message.is_object())
        return false;
    const auto member = message.find(key);
    return member != message.end() && member->is_boolean() && member->get<bool>();
}

}  // namespace

// The effective user id keeps users apart when the temporary folder, which they may share, stands
// in for the runtime folder. For user 1000 the name ends in mirovan-1000.socket.
QString InstanceChannel::defaultName() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return folder + QStringLiteral("/mirovan-%1.socket").arg(geteuid());
}

PeerCheck InstanceChannel::defaultPeerCheck() {
    return [](const PeerCredentials& peer) { return isCopyOfThisProgram(peer); };
}

InstanceChannel::InstanceChannel(QString name, PeerCheck check)
    : m_name(std::move(name)), m_check(std::move(check)) {}

InstanceChannel::~InstanceChannel() = default;

// Once listening, a further call changes nothing and returns true. After a failure m_server stays
// null, so a later call tries again.
bool InstanceChannel::listen() {
    if (m_server)
        return true;
    auto* server = new QLocalServer(this);
    // The option counts only when set before listen(), which creates the socket.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left behind would make listen() fail with the address in use. The removal does
    // not ask whether a live server still owns the file.
    QLocalServer::removeServer(m_name);
    if (!server->listen(m_name)) {
        kInstanceChannelLog.warning("cannot listen on {}: {}", m_name.toStdString(),
                                    server->errorString().toStdString());
        delete server;
        return false;
    }
    m_server = server;
    QObject::connect(server, &QLocalServer::newConnection, this, [this] { accept(); });
    return true;
}

void InstanceChannel::accept() {
    // One newConnection signal can stand for several waiting connections, so the queue is drained
    // until it gives null.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Connected before the check, so that a refused socket is deleted on disconnecting just as
        // an accepted one is.
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto peer = peerCredentials(static_cast<int>(socket->socketDescriptor()));
        if (!peer || !m_check(*peer)) {
            kInstanceChannelLog.warning("refused a connection from a process that is not this program");
            socket->abort();
            continue;
        }
        QObject::connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Bytes that arrived before readyRead was connected may get no further signal, so they are
        // read here.
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void InstanceChannel::readFrom(QLocalSocket* socket) {
    // One signal can bring several lines, and a handler may end the connection between two of
    // them, so both conditions are tested on every pass. An unfinished line stays buffered.
    while (socket->state() == QLocalSocket::ConnectedState && socket->canReadLine()) {
        const QByteArray line = socket->readLine(kMaxMessageBytes).trimmed();
        Json message;
        try {
            message = parseJson(std::string_view(line.constData(), static_cast<size_t>(line.size())));
        } catch (const JsonParseError&) {
            socket->abort();
            return;
        }
        // Members of another type are refused like any malformed message.
        const bool quit = isTrue(message, "quit");
        // The order matters: operator[] is reached only when the member exists, so it never has to
        // add one.
        const bool open = message.is_object() && message.contains("open") && message["open"].is_array();
        if (!quit && !open) {
            socket->abort();
            return;
        }
        // Entries that are not strings are left out and the rest still count: ["a", 5, "b"] opens
        // a and b.
        QStringList arguments;
        if (open)
            for (const Json& argument : message["open"])
                if (argument.is_string())
                    arguments << QString::fromStdString(argument.get<std::string>());
        // A message holding both members is taken as a quit, and its arguments are dropped.
        if (quit) {
            if (onQuit)
                onQuit();
        } else if (onOpen) {
            onOpen(arguments);
        }
        socket->write("{\"ok\":true}\n");
        // Sends the reply now instead of at a later turn of the event loop, which may not come
        // after a quit.
        socket->flush();
    }
    // What is still buffered on an open connection is an unfinished line. It may grow to exactly
    // 262144 bytes; one more ends the connection.
    if (socket->bytesAvailable() > kMaxMessageBytes)
        socket->abort();
}

RunningCopy::RunningCopy(std::unique_ptr<QLocalSocket> socket, PeerCredentials peer)
    : m_socket(std::move(socket)), m_peer(peer) {}

// Defined where QLocalSocket is complete; the header only forward-declares it, which is not enough
// to destroy the unique_ptr member.
RunningCopy::~RunningCopy() = default;

std::unique_ptr<RunningCopy> RunningCopy::find(const QString& name, const PeerCheck& check,
                                               int timeoutMilliseconds) {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(name);
    if (!socket->waitForConnected(timeoutMilliseconds))
        return nullptr;
    // The credentials come from the connected socket itself, so the check judges the process that
    // really answered and not merely the name.
    const auto peer = peerCredentials(static_cast<int>(socket->socketDescriptor()));
    if (!peer || !check(*peer)) {
        kInstanceChannelLog.warning("the process answering on {} is not a copy of this program", name.toStdString());
        return nullptr;
    }
    return std::unique_ptr<RunningCopy>(new RunningCopy(std::move(socket), *peer));
}

bool RunningCopy::forward(const QStringList& arguments, int timeoutMilliseconds) {
    return send(openMessage(arguments), timeoutMilliseconds);
}

bool RunningCopy::requestQuit() {
    constexpr std::string_view message = "{\"quit\":true}\n";
    // A few bytes to a local socket go into its buffer at once, even when nobody reads.
    m_socket->write(message.data(), static_cast<qint64>(message.size()));
    m_socket->flush();
    // Zero bytes left means that the system has taken the request, not that the other copy has
    // read it.
    return m_socket->bytesToWrite() == 0;
}

bool RunningCopy::send(const std::string& message, int timeoutMilliseconds) {
    // One deadline covers both loops: of 5000 ms, 2000 spent on writing leave 3000 for the reply.
    const QDeadlineTimer deadline(timeoutMilliseconds);
    m_socket->write(message.data(), static_cast<qint64>(message.size()));
    while (m_socket->bytesToWrite() > 0)
        if (deadline.hasExpired() ||
            !m_socket->waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            return false;
    while (!m_socket->canReadLine()) {
        if (deadline.hasExpired() ||
            !m_socket->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
    }
    // A reply that does not parse counts as a refusal, as does one whose "ok" is missing or is not
    // the boolean true.
    try {
        const QByteArray line = m_socket->readLine().trimmed();
        const Json reply = parseJson(std::string_view(line.constData(), static_cast<size_t>(line.size())));
        return isTrue(reply, "ok");
    } catch (const JsonParseError&) {
        return false;
    }
}

}  // namespace mirovan
