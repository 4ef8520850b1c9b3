/*
 * Carries a signal from its handler into the event loop through a non-blocking pipe. The handler
 * writes one byte, the notifier wakes on the read end, empties the pipe and runs the callback. The
 * pipe and notifier must exist before the handlers are installed.
 */
#include "app/TerminationSignals.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include <QSocketNotifier>

namespace mirovan {

namespace {

constexpr std::array kSignals = {SIGTERM, SIGINT, SIGHUP};

// The pipe outlives the instance on purpose: a signal may arrive while it is destroyed.
int g_pipe[2] = {-1, -1};

void onSignal(int) {
    // The write may change errno, which the interrupted code could be about to read.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignalReceived)
    : m_onSignal(std::move(onSignalReceived)) {
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot create the signal pipe");
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
        char buffer[16];
        // Reads until the pipe is empty, so signals that arrived close together give one callback.
        while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
        }
        m_onSignal();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

// Puts back the default action, under which these signals end the process.
TerminationSignals::~TerminationSignals() {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

}  // namespace mirovan
