/*
 * Runs the built program as a separate process, lets its agent server begin a long import,
 * terminates it and checks that it exits cleanly and in time without leaving the project behind.
 * SetUp writes the settings into a temporary home, start waits for the server's port, and callTool
 * posts a request by hand. The order matters: the settings must be on disk before the process
 * starts, and the import must be under way before the quit.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <thread>

#include "agent/server/MCPController.h"
#include "app/ProgramProcess.h"
#include "media/MediaTestSupport.h"
#include "platform/qt/FileSettingsStore.h"
#include "welcome/WelcomeView.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using apptest::waitFor;

// Goes both into the stored settings and into callTool's Authorization header, so the two agree.
constexpr const char* kToken = "program-quit-test-token";

// Only the exact value "1" counts; with the variable unset or different the test is skipped.
bool inPrivateNetwork() { return qEnvironmentVariable("MIROVAN_PRIVATE_NETWORK") == "1"; }

// The program itself, started with its agent server switched on, on the server's standard
// port; so the test runs in a network of its own (tests/app/private-network.sh).
class ProgramQuitTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!inPrivateNetwork())
            GTEST_SKIP() << "needs a network of its own (run under tests/app/private-network.sh)";
        ASSERT_TRUE(home.isValid());
        const std::filesystem::path folder = home.path().toStdString();
        std::filesystem::create_directories(folder / "run");
        // Owner-only access, as the XDG base directory specification asks of the folder named by
        // XDG_RUNTIME_DIR.
        std::filesystem::permissions(folder / "run", std::filesystem::perms::owner_all);
        // Under `.config` in the temporary home, the standard place when XDG_CONFIG_HOME is unset;
        // that variable is removed below for this reason.
        FileSettingsStore stored(folder / ".config" / "mirovan" / "settings.json");
        stored.setBool(WelcomeView::kSeenKey, true);
        stored.setBool(MCPController::enabledKey, true);
        // Taken over as the agent's token at start.
        stored.setString(MCPController::legacyTokenKey, kToken);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        // Values inherited from the tester's session would lead away from the temporary home, to
        // real settings and data or to the running desktop's bus.
        for (const char* variable :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "DBUS_SESSION_BUS_ADDRESS"})
            environment.remove(variable);
        environment.insert("XDG_RUNTIME_DIR", home.filePath("run"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        // The program's error output goes to the test's own, so its messages appear in the test
        // log.
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    // Also runs after a failed assertion, so a program that is still up does not outlive the test.
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    // Starts the program and waits until its agent server answers.
    void start() {
        program.start(QStringLiteral(MIROVAN_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        // Each try uses a new socket and gives it up to 100 ms; waitFor pauses 10 ms between
        // tries.
        ASSERT_TRUE(waitFor(
            [] {
                QTcpSocket probe;
                probe.connectToHost("127.0.0.1", MCPController::defaultPort);
                return probe.waitForConnected(100);
            },
            30s))
            << "the agent server never listened";
    }

    // Sends one tool call and leaves it running: the answer is never read.
    void callTool(QTcpSocket& connection, const std::string& json) {
        connection.connectToHost("127.0.0.1", MCPController::defaultPort);
        ASSERT_TRUE(connection.waitForConnected(5000));
        // The empty line ends the headers. Content-Length must count bytes, which is what size()
        // gives, also for a path with non-ASCII letters.
        const std::string request =
            "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(MCPController::defaultPort) +
            "\r\nAuthorization: Bearer " + kToken +
            "\r\nContent-Type: application/json\r\nAccept: application/json, text/event-stream"
            "\r\nContent-Length: " +
            std::to_string(json.size()) + "\r\n\r\n" + json;
        connection.write(request.data(), static_cast<qint64>(request.size()));
        // No event loop runs here, so without this wait the request could stay in the socket's
        // buffer.
        ASSERT_TRUE(connection.waitForBytesWritten(5000));
    }

    std::filesystem::path projects() const {
        return std::filesystem::path(home.path().toStdString()) / "Videos" / "Mirovan";
    }

    // Declared before `program` and so destroyed after it: the folder is removed once the process
    // object is gone.
    QTemporaryDir home;
    QProcess program;
};

// A quit (SIGTERM here, as a logout or `kill` sends it) while the agent imports a long
// recording stops the import and ends the program at once; the half-made project goes.
TEST_F(ProgramQuitTest, ATerminationDuringAnAgentImportEndsTheProgramWithinTwoSeconds) {
    const auto movie = std::filesystem::path(home.path().toStdString()) / "Long.mp4";
    test::makeLongRecording(movie);
    // An ASSERT inside a helper only leaves the helper; the wrapper makes its failure end the test
    // too.
    ASSERT_NO_FATAL_FAILURE(start());
    QTcpSocket call;
    ASSERT_NO_FATAL_FAILURE(
        callTool(call, R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"import_video","arguments":)"
                       R"({"video_path":")" +
                           movie.string() + R"("}}})"));
    const auto bundle = projects() / "Long.mirovan";
    // This file marks an import that has begun, and a missing project.json one that has not
    // finished. Together they place the quit in the middle of the import.
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(bundle / "recording" / "segments.json"); }, 60s))
        << "the import never started";
    ASSERT_FALSE(std::filesystem::exists(bundle / "project.json")) << "the import ended before the quit";

    const auto asked = std::chrono::steady_clock::now();
    program.terminate();
    // The wait is longer than the two seconds allowed, so a slow quit is told apart from a program
    // that hangs.
    ASSERT_TRUE(program.waitForFinished(10000)) << "still running 10 s after the quit";
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 2s);
    // A process that the signal itself had killed would report CrashExit; a normal exit with code
    // 0 means the program handled the signal and left by itself.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(std::filesystem::exists(bundle));
}

}  // namespace
}  // namespace mirovan
