#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "app/ProgramIdentity.h"

class QLocalServer;
class QLocalSocket;

namespace mirovan {

// Decides whether a process at the other end of the channel may talk to us.
using PeerCheck = std::function<bool(const PeerCredentials&)>;

// The local socket through which later launches reach the running copy: they hand it
// the links and files they were started with, or ask it to quit so that they can take
// over. Only verified copies of this program of the same user are listened to.
//
// Messages are one line of JSON each way: {"open":[…]} or {"quit":true}, answered with
// {"ok":true} once accepted.
class InstanceChannel : public QObject {
public:
    // A per-user socket in the user's runtime folder.
    static QString defaultName();

    explicit InstanceChannel(QString name, PeerCheck check = defaultPeerCheck());
    ~InstanceChannel() override;

    // Starts answering under the name, replacing a socket left behind by a copy that is
    // gone. Call only once no verified copy answers under it any more.
    bool listen();

    std::function<void(const QStringList& arguments)> onOpen;
    std::function<void()> onQuit;

    static PeerCheck defaultPeerCheck();

private:
    void accept();
    void readFrom(QLocalSocket* socket);

    QString m_name;
    PeerCheck m_check;
    QLocalServer* m_server = nullptr;
};

// A connection to the copy that answers on the channel, made only when it proved to be
// this program run by this user.
class RunningCopy {
public:
    ~RunningCopy();

    // Nothing when no copy answers within the time, or the one answering fails the check.
    static std::unique_ptr<RunningCopy> find(const QString& name, const PeerCheck& check,
                                             int timeoutMilliseconds = 1000);

    const PeerCredentials& peer() const { return m_peer; }

    // Hands over links and files; true once the running copy has accepted them.
    bool forward(const QStringList& arguments, int timeoutMilliseconds = 5000);
    // Asks the running copy to quit through its normal quit path, without waiting for its
    // answer: a hung copy never gives one, and whether it quits shows in its process
    // ending. True once the request is on its way.
    bool requestQuit();

private:
    RunningCopy(std::unique_ptr<QLocalSocket> socket, PeerCredentials peer);
    bool send(const std::string& message, int timeoutMilliseconds);

    std::unique_ptr<QLocalSocket> m_socket;
    PeerCredentials m_peer;
};

}  // namespace mirovan
