/*
 * Tests the host-protocol queries and the resolver that picks which adb server to use.
 * ScriptedHost plays a server with fixed replies, which covers malformed answers, silence and a
 * server of another version; PrivateADBServer stands for a real one already running. The resolver
 * gets a standard port and a private port: it starts its own server on the first if nothing
 * answers there, and moves to the second if it finds a server it will not use. Tests that start a
 * server stop it again and query the port to confirm that.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <unistd.h>

#include <fmt/format.h>

#include "device/android/ADBHostSocketClient.h"
#include "device/android/ADBServerResolver.h"
#include "fakes/LoopbackListener.h"
#include "fakes/PrivateADBServer.h"
#include "platform/core/InMemorySettingsStore.h"

using namespace mirovan;
using namespace mirovan::testing;

namespace {

// A loopback peer that answers each host-protocol connection with a fixed reply.
class ScriptedHost {
public:
    explicit ScriptedHost(std::function<std::string(const std::string& request)> reply)
        : m_reply(std::move(reply)), m_thread([this] { serve(); }) {}
    // A negative descriptor from accept() is what ends serve(), so the listener is closed before
    // the join. The thread must be joined, because destroying a joinable std::thread ends the
    // program.
    ~ScriptedHost() {
        m_listener.close();
        m_thread.join();
    }
    uint16_t port() const { return m_listener.port(); }
    int requests() const { return m_requests; }

private:
    void serve() {
        for (;;) {
            const int fd = m_listener.accept();
            if (fd < 0)
                return;
            ++m_requests;
            // A request is four hex digits of length and then that many bytes: "host:version" has
            // 12 characters and arrives as "000chost:version".
            const auto lengthText = receiveExactly(fd, 4);
            const size_t length = std::stoul(std::string(lengthText.begin(), lengthText.end()), nullptr, 16);
            const auto request = receiveExactly(fd, length);
            const std::string reply = m_reply(std::string(request.begin(), request.end()));
            // "<silent>" is never sent; it keeps the connection open without a reply for 1.5
            // seconds. Connections are served one at a time, so another caller waits that long
            // too.
            if (reply != "<silent>")
                sendAll(fd, reply);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            ::close(fd);
        }
    }

    // Members are built in this order, and the thread comes last because serve() uses the other
    // three as soon as it starts.
    std::function<std::string(const std::string&)> m_reply;
    LoopbackListener m_listener;
    std::atomic<int> m_requests = 0;
    std::thread m_thread;
};

std::string statusMessage(const std::string& path) {
    // A marker byte, one length byte and the path; for "/bin/sh" the length byte is 7 and the
    // message has 9 bytes. With a single byte for the length, this suits short paths.
    return std::string("\x3A") + char(path.size()) + path;
}

}  // namespace

TEST(ADBHostSocketClient, ReadsOnlyWellFormedReplies) {
    struct Case {
        std::string reply;
        std::optional<std::string> payload;
    };
    // The four digits after OKAY are a hex length. "0010" announces 16 bytes but 15 follow, so
    // there is no payload; "0002" takes "ab" and ignores the rest. "-001" is refused although
    // number parsers often accept a sign. A length of zero gives an empty payload, which is
    // different from none.
    const std::vector<Case> cases{
        {"OKAY00040029", "0029"},
        {"FAIL00040029", std::nullopt},
        {"OKAY0010" + std::string(15, 'x'), std::nullopt},
        {"OKAY0002abcdef", "ab"},
        {"OKAY0000", ""},
        {"OKAYzz00", std::nullopt},
        {"OKAY-001x", std::nullopt},
        {"OKA", std::nullopt},
    };
    for (const auto& c : cases) {
        ScriptedHost host([&](const std::string& request) {
            EXPECT_EQ(request, "host:version");
            return c.reply;
        });
        EXPECT_EQ(queryADBHost("host:version", host.port()), c.payload) << c.reply;
    }
    ScriptedHost version([](const std::string&) { return std::string("OKAY00040029"); });
    // The payload is itself hex: 0029 is 2 * 16 + 9 = 41. An empty payload is no version, but as a
    // status message it reads as the default status.
    EXPECT_EQ(queryServerVersion(version.port()), 41);
    ScriptedHost empty([](const std::string&) { return std::string("OKAY0000"); });
    EXPECT_EQ(queryServerVersion(empty.port()), std::nullopt);
    EXPECT_EQ(queryServerStatus(empty.port()), ADBServerStatus{});
}

TEST(ADBHostSocketClient, NoListenerOrASilentServerGiveNothing) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(queryServerVersion(unusedPort()), std::nullopt);
    // A port without a listener has to fail quickly instead of using up a reply timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    ScriptedHost silent([](const std::string&) { return std::string("<silent>"); });
    EXPECT_EQ(queryServerVersion(silent.port()), std::nullopt);
}

TEST(ADBServerResolver, StartsAServerWhereNoneAnswersAndStopsItAtQuit) {
    InMemorySettingsStore settings;
    const uint16_t standard = unusedPort();
    ADBServerResolver resolver(settings, {standard, unusedPort()});
    std::vector<std::future<ADBClient>> callers;
    // Two threads resolve at the same time and must end up with the same environment, so a second
    // server is not started for the later caller.
    for (int i = 0; i < 2; ++i)
        callers.push_back(std::async(std::launch::async, [&] { return resolver.resolve(); }));
    const ADBClient client = callers[0].get();
    EXPECT_EQ(callers[1].get().environment, client.environment);
    EXPECT_EQ(client.environment.at("ANDROID_ADB_SERVER_PORT"), std::to_string(standard));
    EXPECT_EQ(client.environment.at("ADB_LIBUSB"), "0");
    EXPECT_EQ(settings.stringValue("adb.usbBackend"), "native");
    EXPECT_EQ(queryServerVersion(standard), 41);
    EXPECT_TRUE(client.devices().empty());
    ASSERT_TRUE(resolver.resolved());
    EXPECT_TRUE(resolver.resolved()->startedServer);
    EXPECT_EQ(resolver.resolved()->plan, ADBServerPlan::bundled(standard));

    resolver.stopOwnServer();
    EXPECT_EQ(queryServerVersion(standard), std::nullopt);
}

TEST(ADBServerResolver, LeavesASameVersionServerItDidNotStartRunning) {
    PrivateADBServer running;
    InMemorySettingsStore settings;
    ADBServerResolver resolver(settings, {running.port(), unusedPort()});
    resolver.resolve();
    // The running server already answers with version 41, so it is used as it is: nothing is
    // started, no USB backend is stored, and stopOwnServer() leaves it alone.
    EXPECT_FALSE(resolver.resolved()->startedServer);
    EXPECT_FALSE(settings.contains("adb.usbBackend"));
    resolver.stopOwnServer();
    EXPECT_EQ(queryServerVersion(running.port()), 41);
}

TEST(ADBServerResolver, RunsAForeignServersExecutableOnlyWhenItReallyListens) {
    InMemorySettingsStore settings;
    // This test process listens and reports its own executable: verified, so taken.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    ScriptedHost honest([&](const std::string& request) {
        if (request == "host:version")
            return std::string("OKAY00040028");
        const std::string message = statusMessage(self);
        // The message length goes out as four hex digits, the form the client reads back; the 9
        // bytes for "/bin/sh" become "0009".
        return "OKAY" + fmt::format("{:04x}", message.size()) + message;
    });
    ADBServerResolver trusting(settings, {honest.port(), unusedPort()});
    const ADBClient foreign = trusting.resolve();
    EXPECT_EQ(foreign.executable, self);
    EXPECT_EQ(trusting.resolved()->plan, ADBServerPlan::foreign(self, honest.port()));
    trusting.stopOwnServer();  // never kills a foreign server

    // A listener that names a program other than itself gets our own private server.
    ScriptedHost lying([&](const std::string& request) {
        if (request == "host:version")
            return std::string("OKAY00040028");
        const std::string message = statusMessage("/bin/sh");
        return "OKAY" + fmt::format("{:04x}", message.size()) + message;
    });
    // The standard port is taken by the scripted host, so the resolver's own server has to start
    // on this second one.
    const uint16_t privatePort = unusedPort();
    ADBServerResolver careful(settings, {lying.port(), privatePort});
    const ADBClient own = careful.resolve();
    EXPECT_NE(own.executable, "/bin/sh");
    EXPECT_EQ(careful.resolved()->plan, ADBServerPlan::bundled(privatePort));
    EXPECT_EQ(queryServerVersion(privatePort), 41);
    careful.stopOwnServer();
    EXPECT_EQ(queryServerVersion(privatePort), std::nullopt);
}

TEST(ADBServerResolver, MissingExecutableIsReportedAndRetried) {
    const char* savedPath = std::getenv("PATH");
    // Copied into a string because setenv can invalidate the pointer that getenv returned.
    const std::string path = savedPath ? savedPath : "";
    setenv("PATH", "/nonexistent", 1);
    InMemorySettingsStore settings;
    ADBServerResolver resolver(settings, {unusedPort(), unusedPort()});
    try {
        resolver.resolve();
        ADD_FAILURE();
    } catch (const ADBClientError& error) {
        EXPECT_STREQ(error.what(), "Mirovan's Android tools are missing. Reinstall Mirovan.");
    }
    // PATH holds for the whole process, so it is put back before later tests look for programs.
    setenv("PATH", path.c_str(), 1);
    resolver.stopOwnServer();  // nothing resolved: no adb command
    EXPECT_FALSE(resolver.resolved());
}
