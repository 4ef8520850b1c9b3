#pragma once

#include <map>
#include <memory>

#include "app/InstanceChannel.h"
#include "app/OtherCopies.h"

namespace mirovan {

// The other copy on this desktop is the one answering on the instance channel. It is
// followed through a process handle taken right after it proved to be this program of
// this user, so a process id reused by another program is never signalled.
class LocalOtherCopies : public OtherCopies {
public:
    // `channel` starts listening in becomeTheRunningCopy(); not owned.
    LocalOtherCopies(InstanceChannel& channel, QString name, PeerCheck check);
    ~LocalOtherCopies() override;

    std::vector<Id> list() override;
    void requestQuit(Id copy) override;
    bool hasTerminated(Id copy) override;
    void forceTerminate(Id copy) override;
    void becomeTheRunningCopy() override;

private:
    struct Copy {
        std::unique_ptr<RunningCopy> connection;
        int processHandle = -1;  // pidfd; -1 when the kernel offers none
    };

    void forget();

    InstanceChannel& m_channel;
    QString m_name;
    PeerCheck m_check;
    std::map<Id, Copy> m_copies;
};

}  // namespace mirovan
