/*
 * Checks that the probe for a secret service answers false both without a session bus and on a bus
 * that lacks the service. The bus address is swapped through the environment for one scope at a
 * time. The second test runs its own dbus-daemon, learns its address through a pipe, and stops and
 * reaps it after the probe.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/qt/LibsecretSecretStore.h"

namespace mirovan {
namespace {

// Sets an environment variable for the scope and restores it afterwards.
class ScopedEnvironment {
public:
    // A null value unsets the variable. The old value is copied because setenv may invalidate the
    // pointer from getenv; the name is kept as a pointer and must outlive this object.
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(LibsecretSecretStore, NoSessionBusMeansNoServiceAtOnce) {
    ScopedEnvironment noBus("DBUS_SESSION_BUS_ADDRESS", nullptr);
    EXPECT_FALSE(LibsecretSecretStore::isServiceAvailable());
}

TEST(LibsecretSecretStore, ABusWithoutASecretServiceIsNotTakenForOne) {
    // A private session bus of our own, on which nothing owns or can start the service.
    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    pid_t daemon = ::fork();
    ASSERT_GE(daemon, 0);
    if (daemon == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1", nullptr);
        ::_exit(127);
    }
    ::close(output[1]);
    std::string address;
    char c;
    // The daemon prints its address as one line. If exec fails, the child exits and, with the
    // parent's write end already closed, read returns 0 and the address stays empty.
    while (::read(output[0], &c, 1) == 1 && c != '\n')
        address += c;
    ::close(output[0]);
    if (address.empty()) {
        ::waitpid(daemon, nullptr, 0);
        GTEST_SKIP() << "dbus-daemon is not installed";
    }

    {
        ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", address.c_str());
        EXPECT_FALSE(LibsecretSecretStore::isServiceAvailable(std::chrono::milliseconds(2000)));
    }
    ::kill(daemon, SIGTERM);
    ::waitpid(daemon, nullptr, 0);
}

}  // namespace
}  // namespace mirovan
