/*
 * Finds the copy answering on the channel and ends it, by request or by force, so that this
 * process can take the channel over. list() verifies the peer and stores its connection and
 * process handle under its process id, and the other calls look that entry up. An id without an
 * entry counts as terminated.
 */
#include "app/LocalOtherCopies.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace mirovan {
namespace {

// Called through syscall(): glibc 2.36's <sys/pidfd.h> lacks C linkage for C++.
int openProcessHandle(pid_t pid) {
    // A failed call gives -1, which the callers take to mean that there is no handle.
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

void signalProcess(int processHandle, int signal) {
    syscall(SYS_pidfd_send_signal, processHandle, signal, nullptr, 0);
}

}  // namespace

LocalOtherCopies::LocalOtherCopies(InstanceChannel& channel, QString name, PeerCheck check)
    : m_channel(channel), m_name(std::move(name)), m_check(std::move(check)) {}

LocalOtherCopies::~LocalOtherCopies() {
    forget();
}

void LocalOtherCopies::forget() {
    for (auto& [id, copy] : m_copies)
        if (copy.processHandle >= 0)
            close(copy.processHandle);
    m_copies.clear();
}

std::vector<OtherCopies::Id> LocalOtherCopies::list() {
    auto connection = RunningCopy::find(m_name, m_check);
    // A connection answered by this very process is not another copy.
    if (!connection || connection->peer().pid == getpid())
        return {};
    const pid_t pid = connection->peer().pid;
    Copy copy;
    copy.processHandle = openProcessHandle(pid);
    // The handle pins this very process; check again that it is still the one that
    // passed, in case the id changed hands in between.
    if (!m_check(connection->peer())) {
        if (copy.processHandle >= 0)
            close(copy.processHandle);
        return {};
    }
    copy.connection = std::move(connection);
    m_copies[pid] = std::move(copy);
    return {pid};
}

void LocalOtherCopies::requestQuit(Id id) {
    const auto found = m_copies.find(id);
    if (found != m_copies.end() && found->second.connection)
        found->second.connection->requestQuit();
}

bool LocalOtherCopies::hasTerminated(Id id) {
    const auto found = m_copies.find(id);
    if (found == m_copies.end())
        return true;
    const Copy& copy = found->second;
    if (copy.processHandle >= 0) {
        // A process handle becomes readable when its process ends; the zero timeout makes this a
        // question, not a wait.
        pollfd ready{copy.processHandle, POLLIN, 0};
        return poll(&ready, 1, 0) > 0;
    }
    // Without a handle only the id is left to go by, so an id now used by another program counts
    // as terminated.
    return !isCopyOfThisProgram(static_cast<pid_t>(id));
}

void LocalOtherCopies::forceTerminate(Id id) {
    const auto found = m_copies.find(id);
    if (found == m_copies.end() || hasTerminated(id))
        return;
    const Copy& copy = found->second;
    // The handle stays bound to its process even if the id is reused. Without it, the identity is
    // checked again right before the kill.
    if (copy.processHandle >= 0)
        signalProcess(copy.processHandle, SIGKILL);
    else if (isCopyOfThisProgram(static_cast<pid_t>(id)))
        kill(static_cast<pid_t>(id), SIGKILL);
}

void LocalOtherCopies::becomeTheRunningCopy() {
    forget();
    m_channel.listen();
}

}  // namespace mirovan
