#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace mirovan {

// Turns SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C in a terminal, `kill`) into the
// program's own quit request, so that the phone is put back and a pending look is saved
// instead of the process dying mid-way. The handler only writes a byte to a pipe; the
// request itself runs on the main thread. One instance per process.
class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    std::function<void()> m_onSignal;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace mirovan
