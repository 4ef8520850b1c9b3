/*
 * Drives the phone tools end to end: a node process sends tool calls to the agent server, the
 * application acts on a fake phone behind a private adb server, and the tests compare the answers
 * with what the phone received. PhoneToolsEndToEnd owns both sides, LayoutDumpingPhone answers the
 * layout command in the phone's shell, and ToolClient carries one call at a time. The application
 * runs on the test's own event loop, so waiting for an answer means pumping that loop. Each test
 * starts with connect(), as the later calls need a phone with a picture.
 */
#include "app/agent/PhoneToolsAppHost.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "agent/McpClientProcess.h"
#include "app/AppTestSupport.h"
#include "device/android/ScrcpyControlClient.h"
#include "device/android/ScrcpySession.h"
#include "device/android/ScrcpyStreamFormat.h"
#include "fakes/EventWaiting.h"
#include "fakes/FakeADBDevice.h"
#include "fakes/FakeScrcpyServer.h"
#include "fakes/FakeServerJar.h"
#include "fakes/H264TestStream.h"
#include "fakes/PrivateADBServer.h"
#include "media/MediaTestSupport.h"
#include "media/project/ProjectContent.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ThreadPool.h"
#include "platform/core/Uuid.h"
#include "platform/qt/QtMainExecutor.h"
#include "stage/canvas/DeviceStagePhone.h"
#include "stage/canvas/StageCanvas.h"

// POSIX leaves it to the program to declare this; posix_spawnp below passes it on to the client.
extern char** environ;

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using testing::FakeADBDevice;
using testing::FakeScrcpyServer;
using testing::H264TestStream;
using testing::PrivateADBServer;

const std::filesystem::path kClientFolder = test::mcpClientFolder();
constexpr int kWidth = 1080, kHeight = 2400;
const char* const kTabs[] = {"Home", "Stats", "Search", "Profile"};

// Runs the application's event loop until `done` holds or `limit` has passed.
bool pumpAppEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so one that already holds succeeds whatever the
    // limit, and one that comes true during the last wait still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        apptest::awaitEvents(std::chrono::milliseconds(10));
    }
    return true;
}

// The phone's screen: a tab bar along the bottom and, once something was added, a
// banner in the middle. Keeps where each tab's label was drawn.
struct PhoneScreen {
    QImage picture{kWidth, kHeight, QImage::Format_Grayscale8};
    std::map<std::string, QRect> labels;

    explicit PhoneScreen(bool added) {
        // A QImage made from a size holds uninitialised pixels, so the white has to be painted
        // before the text.
        picture.fill(Qt::white);
        QPainter painter(&picture);
        QFont font("DejaVu Sans");
        font.setPixelSize(56);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QFontMetrics metrics(font);
        for (int i = 0; i < 4; ++i) {
            // Each tab is 270 pixels wide, so the labels start at x = 30, 300, 570 and 840.
            // Multiplying before dividing keeps the integer arithmetic exact.
            const QPoint baseline(i * kWidth / 4 + 30, 2270);
            painter.drawText(baseline, kTabs[i]);
            // boundingRect() is relative to the start of the baseline; translated, it gives
            // picture coordinates, which are also the phone's device pixels. A tap can therefore
            // be checked against it directly.
            labels[kTabs[i]] = metrics.boundingRect(kTabs[i]).translated(baseline);
        }
        if (added) {
            font.setPixelSize(80);
            painter.setFont(font);
            painter.drawText(QPoint(300, 1100), "Added");
        }
    }

    // Grey pictures as H.264: luma in the video range, no colour.
    static void paint(const QImage& grey, const H264TestStream::Picture& out) {
        // Rows are addressed through the stride, since an encoder's rows may be longer than the
        // picture is wide. Black 0 becomes luma 16 and white 255 becomes 16 + 219 = 235.
        for (int y = 0; y < kHeight; ++y) {
            const uchar* row = grey.constScanLine(y);
            for (int x = 0; x < kWidth; ++x)
                out.planes[0][y * out.strides[0] + x] = static_cast<uint8_t>(16 + row[x] * 219 / 255);
        }
        // The two colour planes have half the width and height, 540x1200 here, and 128 is the
        // neutral value in both.
        for (int plane = 1; plane < 3; ++plane)
            for (int y = 0; y < kHeight / 2; ++y)
                std::memset(out.planes[plane] + y * out.strides[plane], 128, kWidth / 2);
    }
};

// One touch the phone received through scrcpy's control stream.
struct ReceivedTouch {
    AndroidTouchAction action;
    double x, y;
    std::chrono::steady_clock::time_point arrived;
};

// Waits for at least `bytes` bytes counted from the start of the control stream, not from the
// previous call. A touch takes 32 bytes, so one tap (down and up) needs 64 and a second tap in the
// same test 128.
std::vector<ReceivedTouch> receivedTouches(FakeScrcpyServer& phone, size_t bytes) {
    const std::vector<uint8_t> control = phone.waitForControlBytes(bytes, 10s);
    std::vector<ReceivedTouch> touches;
    // The stream has no separators, so `at` must advance by the exact length of each message. Text
    // takes 5 bytes plus its length, so "abc" takes 8; the clipboard takes 14 plus its length.
    for (size_t at = 0; at < control.size();) {
        const uint8_t type = control[at];
        // The action is at offset 1, x at offset 10 and y at offset 14. The arrival time is that
        // of the message's first byte.
        if (type == 2)
            touches.push_back({static_cast<AndroidTouchAction>(control[at + 1]),
                               double(scrcpy_stream::readUInt32(control.data() + at + 10)),
                               double(scrcpy_stream::readUInt32(control.data() + at + 14)),
                               *phone.controlByteArrival(at)});
        // Keys, text, touches, scrolls and the clipboard are all the application sends.
        if (type == 0 || type == 2 || type == 3)
            at += type == 0 ? 14 : type == 2 ? 32 : 21;
        else if (type == 1)
            at += 5 + scrcpy_stream::readUInt32(control.data() + at + 1);
        else if (type == 9)
            at += 14 + scrcpy_stream::readUInt32(control.data() + at + 10);
        else {
            // Without a known length the start of the next message can't be found, so the walk
            // ends with the touches read so far.
            ADD_FAILURE() << "unknown control message " << int(type);
            break;
        }
    }
    return touches;
}

// The phone's side of the layout dump: its shell runs "rm -f", "uiautomator dump" and
// "cat" on the dump file as one && chain. A failing uiautomator prints its complaint,
// exits 0 and leaves the file as it was, as phones do.
class LayoutDumpingPhone {
public:
    static constexpr std::string_view file = "/data/local/tmp/mirovan-ui.xml";

    // Sets what an earlier dump left on the phone. The rm at the head of the chain has to remove
    // it, or cat would print an old screen.
    void leaveFile(std::optional<std::string> contents) {
        std::lock_guard lock(m_lock);
        m_file = std::move(contents);
    }
    // What the next dumps write; nothing: they fail to get an idle state.
    void dumpWrites(std::optional<std::string> contents) {
        std::lock_guard lock(m_lock);
        m_dump = std::move(contents);
    }
    // Called once, at the start of the next dump.
    void onNextDump(std::function<void()> call) {
        std::lock_guard lock(m_lock);
        m_onNextDump = std::move(call);
    }
    // The output of `line`, or nothing when it is no layout dump.
    std::optional<std::string> run(const std::string& line) {
        // Nothing means that another handler should answer this line. A dump that fails still
        // returns a string, an empty one.
        if (line.find("uiautomator dump") == std::string::npos)
            return std::nullopt;
        std::lock_guard lock(m_lock);
        // The hook is taken out before it is called, so it runs once. It runs with m_lock held,
        // and std::mutex is not recursive, so it must not call back into this object.
        if (m_onNextDump)
            std::exchange(m_onNextDump, nullptr)();
        std::string output;
        std::stringstream chain(line);
        // Splitting at each single '&' turns "a && b" into "a ", "" and " b"; the empty piece is
        // skipped below.
        for (std::string command; std::getline(chain, command, '&');) {
            if (command.empty())
                continue;
            if (command.find("rm -f") != std::string::npos) {
                m_file.reset();
            } else if (command.find("uiautomator dump") != std::string::npos) {
                // m_dump is copied and kept, so later dumps write the same layout until
                // dumpWrites() changes it. With no m_dump the file stays as rm left it.
                if (m_dump)
                    m_file = m_dump;  // its "UI hierarchy dumped to" line goes to /dev/null
            } else if (command.find("cat") != std::string::npos) {
                if (!m_file)
                    break;  // "No such file or directory" on standard error; the chain stops
                output += *m_file;
            }
        }
        return output;
    }

private:
    // Guards the three members below, which the test sets while the phone's shell may be running a
    // dump.
    std::mutex m_lock;
    std::optional<std::string> m_file;
    std::optional<std::string> m_dump;
    std::function<void()> m_onNextDump;
};

std::string layoutXml(const std::string& nodes) {
    return "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?><hierarchy rotation=\"0\">" + nodes +
           "</hierarchy>";
}

// Text and bounds go into the XML unescaped, so they have to be valid markup already. This also
// lets a test pass an entity reference such as "&e9;" as the text.
std::string layoutNode(const std::string& text, const std::string& bounds) {
    return "<node index=\"0\" text=\"" + text + "\" resource-id=\"\" class=\"android.widget.Button\" "
           "clickable=\"true\" bounds=\"" + bounds + "\" />";
}

// The official client, driven one tool call at a time while the application runs.
class ToolClient {
public:
    ToolClient(const std::string& url, const std::string& token) {
        int input[2], output[2];
        // Without O_CLOEXEC the child would inherit the write end of its own input and never see
        // that input end. The copies made by dup2 below lose the flag, so the child keeps exactly
        // its standard input and output.
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipes");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        const std::string script = (kClientFolder / "calls.mjs").string();
        // argv borrows the characters of script, url and token, which have to stay alive until
        // posix_spawnp returns.
        std::vector<char*> argv = {const_cast<char*>("node"), const_cast<char*>(script.c_str()),
                                   const_cast<char*>(url.c_str()), const_cast<char*>(token.c_str()), nullptr};
        if (posix_spawnp(&m_child, "node", &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("node did not start");
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        m_input = input[1];
        // Reading must not block: call() drains this pipe from inside the event loop, and the
        // application could not answer while a read was waiting.
        m_output = output[0];
        ::fcntl(m_output, F_SETFL, O_NONBLOCK);
    }
    ~ToolClient() {
        ::close(m_input);
        int status = 0;
        // The client's input has just been closed, which tells it that no more calls will come.
        // The application keeps running while it winds down; a client still there after 10 s is
        // killed and then reaped, so no process is left behind.
        if (!pumpAppEventsUntil([&] { return ::waitpid(m_child, &status, WNOHANG) == m_child; }, 10s)) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, &status, 0);
        }
        ::close(m_output);
    }

    // Sends the call and runs the application until its result arrives.
    QJsonObject call(const std::string& name, const QJsonObject& arguments = {}) {
        // Compact JSON holds no raw newline, so the one added here marks the end of the request.
        // Results are split at newlines in the same way.
        const QByteArray line =
            QJsonDocument(QJsonObject{{"name", QString::fromStdString(name)}, {"arguments", arguments}})
                .toJson(QJsonDocument::Compact) + "\n";
        // A short write counts as failure too, since half a line would leave the client waiting
        // for the rest.
        if (::write(m_input, line.data(), static_cast<size_t>(line.size())) != line.size())
            throw std::runtime_error("the client is gone");
        const bool answered = pumpAppEventsUntil(
            [&] {
                char buffer[65536];
                // Reads until the pipe is empty for now or closed. A large result, such as a
                // screenshot, may come in many pieces, so they are gathered in m_received until a
                // newline shows up.
                for (ssize_t got; (got = ::read(m_output, buffer, sizeof buffer)) > 0;)
                    m_received.append(buffer, static_cast<size_t>(got));
                return m_received.find('\n') != std::string::npos;
            },
            300s);
        if (!answered)
            throw std::runtime_error(name + " did not answer");
        const size_t end = m_received.find('\n');
        const QJsonObject result = QJsonDocument::fromJson(QByteArray::fromStdString(m_received.substr(0, end))).object();
        // Bytes after the newline stay for the next call.
        m_received.erase(0, end + 1);
        return result;
    }

private:
    pid_t m_child = 0;
    int m_input = -1;
    int m_output = -1;
    std::string m_received;
};

// Takes the text of the first content entry. Qt's JSON accessors give empty values for missing
// parts, so a result without text becomes "" and fails the comparison instead of crashing.
std::string textOf(const QJsonObject& result) {
    return result["content"].toArray().first().toObject()["text"].toString().toStdString();
}

// The application with agent access on, the fake phone on a real adb server, and the
// official client. The phone shows its tab bar; the "Added" banner is held back until
// the test sends it.
class PhoneToolsEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Drawing text needs the Qt application, so it has to exist before the pictures are
        // painted. The suite encodes once, and before any fixture is built, because the `phone`
        // member takes its copy of `stream` on construction.
        apptest::ensureApplication();
        const PhoneScreen tabBar(false), added(true);
        labels = tabBar.labels;
        // Three pictures of the tab bar, then three with the banner, which wait.
        stream = H264TestStream::encode(kWidth, kHeight, 6, {}, [&](int index, const H264TestStream::Picture& out) {
            PhoneScreen::paint(index < 3 ? tabBar.picture : added.picture, out);
        });
    }

    void SetUp() override {
        if (!std::filesystem::exists(kClientFolder / "node_modules" / "@modelcontextprotocol" / "sdk"))
            GTEST_SKIP() << "the protocol client is not installed: run `npm ci` in " << kClientFolder;
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            if (const char* value = std::getenv(name))
                m_environment.emplace_back(name, value);
        ::setenv("HOME", m_home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_home / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_home / "data").c_str(), 1);
        std::filesystem::create_directories(m_home);
        const auto serverFile = m_home / "scrcpy-server.bin";
        testing::writeFakeServerJar(serverFile);
        settings.setString(ScrcpySession::serverPathSetting, serverFile.string());

        const auto answer = device.shellOutput;
        // Keeps the device's usual answers for other commands and lets `layout` answer dumps.
        // value_or() evaluates its argument first, so the usual handler runs for a dump as well
        // and its output is dropped.
        device.shellOutput = [this, answer](const std::string& line) { return layout.run(line).value_or(answer(line)); };
        ASSERT_TRUE(adb.connect(device.serial()));
        // The port is copied into the factory below, so making an adb client doesn't reach back
        // into the fixture.
        const uint16_t adbPort = adb.port();
        app = std::make_unique<AppModel>(AppModel::Platform{
            main, background, settings, secrets, analytics, {}, {}, nullptr, "", 0, m_home / "Videos" / "Mirovan",
            [adbPort] { return PrivateADBServer::clientFor(adbPort); }});
        MCPController& mcp = app->mcp();
        mcp.setEnabled(true);
        ASSERT_TRUE(mcp.boundPort());
        client = std::make_unique<ToolClient>("http://127.0.0.1:" + std::to_string(*mcp.boundPort()) + "/mcp",
                                              mcp.token());
    }

    void TearDown() override {
        // The order matters: the client goes while the server it talks to is still running, then
        // the canvas, which was built on the application's stage and device, then the application.
        client.reset();
        canvas.reset();
        app.reset();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            ::unsetenv(name);
        for (const auto& [name, value] : m_environment)
            ::setenv(name.c_str(), value.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }

    // Connects the fake phone through connect_phone and waits for its first picture.
    std::string connect() {
        const std::string name = "Fake Phone";  // the model the fake adb device reports
        // Without an argument the tool lists the phones; with a name it connects to that one.
        const QJsonObject listed = client->call("connect_phone");
        EXPECT_NE(textOf(listed).find("- " + name + " (Android, can be driven)"), std::string::npos) << textOf(listed);
        const QJsonObject connected = client->call("connect_phone", {{"phone", QString::fromStdString(name)}});
        EXPECT_FALSE(connected["isError"].toBool()) << textOf(connected);
        // The call can return before a picture has been decoded, and the tests go on to read the
        // screen.
        EXPECT_TRUE(pumpAppEventsUntil([&] { return app->device().frameHub().lastFrame().has_value(); }));
        return textOf(connected);
    }

    // The stage the recorder records: a laid-out canvas over the phone.
    void showStage() {
        canvas = std::make_unique<StageCanvas>(
            app->stage(), main,
            stagePhoneOf(app->device()),
            false);
        canvas->resize(1000, 700);
        canvas->show();
        // A recording needs a scene, which exists once the canvas is laid out. If this fails,
        // ASSERT_TRUE leaves only showStage(), not the test that called it.
        ASSERT_TRUE(pumpAppEventsUntil([&] { return app->stage().recordingSource().scene().has_value(); }));
    }

    static inline H264TestStream stream;
    static inline std::map<std::string, QRect> labels;

    std::filesystem::path m_home =
        std::filesystem::temp_directory_path() / ("mirovan-agent-phone-" + Uuid::random().text());
    std::vector<std::pair<std::string, std::string>> m_environment;
    // Declared before `device`, whose shellOutput calls into it: members are destroyed in reverse
    // order, so it outlives the device.
    LayoutDumpingPhone layout;
    FakeADBDevice device;
    // The script is built by a lambda called on the spot. Of the six pictures the last three,
    // those with the banner, wait for sendHeldBackFrames().
    FakeScrcpyServer phone{device, [] {
                               FakeScrcpyServer::Script script;
                               script.stream = stream;
                               script.heldBackFrames = 3;
                               return script;
                           }()};
    PrivateADBServer adb;
    QtMainExecutor main;
    ThreadPool background{2};
    InMemorySettingsStore settings;
    InMemorySecretStore secrets;
    AnalyticsService analytics{settings, nullptr};
    std::unique_ptr<AppModel> app;
    std::unique_ptr<StageCanvas> canvas;
    std::unique_ptr<ToolClient> client;
};

TEST_F(PhoneToolsEndToEnd, ConnectsTheFakePhoneShowsItsScreenAndTapsIt) {
    const std::string status = connect();
    // rfind(text, 0) looks at position 0 alone, so a result of 0 means that the status starts with
    // this text.
    EXPECT_EQ(status.rfind("phone: Fake Phone\ncontrol: android\nscreen: 1080x2400 device pixels\n", 0), 0u) << status;
    EXPECT_NE(status.find("\nscreen_reading: layout, text recognition as fallback\n"), std::string::npos);

    const QJsonObject shot = client->call("screenshot");
    const QJsonArray content = shot["content"].toArray();
    ASSERT_EQ(content.size(), 2);
    // 1280 / 2400 is 0.533, and 1080 times that is 576, the width expected below. Image point
    // (288,640) therefore stands for (540,1200) on the phone.
    EXPECT_EQ(content[0].toObject()["text"].toString().toStdString(),
              "Screen 1080x2400 device pixels. The image is scaled by 0.533; divide image coordinates by it to tap.");
    const QImage image = QImage::fromData(QByteArray::fromBase64(content[1].toObject()["data"].toString().toLatin1()),
                                          "JPEG");
    EXPECT_EQ(image.size(), QSize(576, 1280));

    // Touches are timed twice, when the application sends them and when they reach the phone,
    // because the way between them adds delays of its own.
    std::vector<std::chrono::steady_clock::time_point> sent;
    const Connection watch =
        app->device().physicalTouches.connect([&](const PointerEvent&) { sent.push_back(std::chrono::steady_clock::now()); });
    EXPECT_EQ(textOf(client->call("tap", {{"x", 540}, {"y", 1200}})), "Tapped 540,1200.");
    const auto touches = receivedTouches(phone, 64);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].action, AndroidTouchAction::down);
    EXPECT_EQ(touches[1].action, AndroidTouchAction::up);
    EXPECT_EQ(std::pair(touches[0].x, touches[0].y), std::pair(540.0, 1200.0));
    EXPECT_EQ(std::pair(touches[1].x, touches[1].y), std::pair(540.0, 1200.0));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_GE(sent[1] - sent[0], 70ms) << "the hold, as sent";
    // On the way the threads of a busy machine may delay the down by tens of milliseconds,
    // but the two never arrive bunched together.
    EXPECT_GE(touches[1].arrived - touches[0].arrived, 30ms);
}

TEST_F(PhoneToolsEndToEnd, ALayoutDumpIsReadFreshAndBoundedElseThePictureIsRead) {
    connect();
    // The centre is the middle of the bounds: (270 + 540) / 2 = 405 and (2200 + 2300) / 2 = 2250,
    // where the tap has to land.
    const std::string stats = layoutNode("Stats", "[270,2200][540,2300]");
    layout.dumpWrites(layoutXml(layoutNode("Welcome", "[0,0][1080,200]") + stats));
    const std::string read = textOf(client->call("ui_elements"));
    EXPECT_EQ(read, "Read from the app layout:\n1. text=\"Welcome\" Button clickable center=(540,100)\n"
                    "2. text=\"Stats\" Button clickable center=(405,2250)");
    EXPECT_EQ(textOf(client->call("tap_text", {{"text", "Stats"}})),
              "Tapped text=\"Stats\" Button clickable center=(405,2250).");
    const auto touches = receivedTouches(phone, 64);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(std::pair(touches[0].x, touches[0].y), std::pair(405.0, 2250.0));

    // Each entity repeats the one before ten times, so e9 stands for 10^9 copies of "Stats", about
    // 5 GB, from less than a kilobyte of XML. Parsing has to refuse it rather than expand it.
    std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE hierarchy [<!ENTITY e0 \"Stats\">";
    for (int level = 1; level <= 9; ++level) {
        bomb += "<!ENTITY e" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i)
            bomb += "&e" + std::to_string(level - 1) + ";";
        bomb += "\">";
    }
    bomb += "]><hierarchy>" + layoutNode("&e9;", "[0,0][10,10]") + "</hierarchy>";
    // The node comes after 14 MiB of spaces, so "Huge" would appear in the answer only if the
    // whole dump had been read.
    const std::string huge = layoutXml(std::string(14 << 20, ' ') + layoutNode("Huge", "[0,0][10,10]"));

    struct Case {
        const char* name;
        // `left` is the file on the phone before the call and `dumped` what uiautomator writes; an
        // empty `dumped` makes the dump fail.
        std::optional<std::string> left, dumped;
    };
    const Case cases[] = {
        {"could not get idle state, old file left", layoutXml(layoutNode("Old screen", "[0,0][1080,200]")), {}},
        {"14 MB dump", {}, huge},
        {"entity bomb", {}, bomb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layout.leaveFile(c.left);
        layout.dumpWrites(c.dumped);
        const std::string elements = textOf(client->call("ui_elements"));
        // In each case the tool falls back to the picture, which still shows the tab bar, so
        // "Stats" has to be found there. "Old screen" and "Huge" exist only in the layouts, so
        // finding either would mean that a rejected or stale dump was used.
        EXPECT_EQ(elements.rfind("Read from text recognition:\n", 0), 0u) << elements;
        EXPECT_NE(elements.find("text=\"Stats\""), std::string::npos) << elements;
        EXPECT_EQ(elements.find("Old screen"), std::string::npos);
        EXPECT_EQ(elements.find("Huge"), std::string::npos);
    }
}

TEST_F(PhoneToolsEndToEnd, ThePictureIsReadTappedAndWatched) {
    connect();
    // This test sets no dump, so layout reads come back empty and the tools work from the picture.
    const std::string settled = textOf(client->call("wait_for"));
    EXPECT_EQ(settled.rfind("The screen settled after ", 0), 0u) << settled;

    const std::string tapped = textOf(client->call("tap_text", {{"text", "Stats"}}));
    EXPECT_EQ(tapped.rfind("Tapped text=\"Stats\" text on screen center=(", 0), 0u) << tapped;
    const auto touches = receivedTouches(phone, 64);
    ASSERT_GE(touches.size(), 2u);
    // Recognised text has no exact bounds to compare with, so the tap only has to fall inside the
    // rectangle where the label was drawn.
    EXPECT_TRUE(labels["Stats"].contains(QPoint(int(touches[0].x), int(touches[0].y))))
        << touches[0].x << "," << touches[0].y;

    // The banner shows once wait_for has begun to look (its first layout dump).
    EXPECT_EQ(textOf(client->call("ui_elements")).find("Added"), std::string::npos);
    // Set after the ui_elements call above, whose own dump would otherwise have used up the hook
    // and shown the banner too early.
    layout.onNextDump([&] { phone.sendHeldBackFrames(); });
    const std::string appeared = textOf(client->call("wait_for", {{"text", "Added"}, {"timeout", 10}}));
    EXPECT_EQ(appeared.rfind("\"Added\" appeared after ", 0), 0u) << appeared;
}

TEST_F(PhoneToolsEndToEnd, ARehearsedTakeIsReplayedIntoARecording) {
    connect();
    showStage();
    EXPECT_FALSE(client->call("start_rehearsal")["isError"].toBool());
    EXPECT_EQ(textOf(client->call("tap", {{"x", 540}, {"y", 1200}})), "Tapped 540,1200.");
    EXPECT_FALSE(client->call("mark")["isError"].toBool());
    EXPECT_FALSE(client->call("end_rehearsal")["isError"].toBool());

    const QJsonObject replayed = client->call("replay_take", {{"restart_app", false}});
    const std::string answer = textOf(replayed);
    ASSERT_FALSE(replayed["isError"].toBool()) << answer;
    const std::string saved = "\nSaved project: ";
    // The two steps are the tap and the mark made during the rehearsal.
    ASSERT_EQ(answer.rfind("Replayed 2 steps." + saved, 0), 0u) << answer;
    // The path runs from the end of the label to the end of its line.
    const size_t pathStart = answer.find(saved) + saved.size();
    const std::filesystem::path bundle = answer.substr(pathStart, answer.find('\n', pathStart) - pathStart);
    EXPECT_NE(answer.find("\nNext: polish, then scenes to check the take."), std::string::npos) << answer;

    // The tap of the take reached the phone again during the recording.
    EXPECT_EQ(receivedTouches(phone, 128).size(), 4u);
    const ProjectContent content = ProjectContent::load(ProjectBundle(bundle));
    // Without a segment the loop below would check nothing and pass.
    ASSERT_FALSE(content.segments.empty());
    for (const VideoSegment& segment : content.segments) {
        const auto probed = test::probe(bundle / "recording" / segment.file);
        ASSERT_FALSE(probed["streams"].empty()) << segment.file;
        EXPECT_EQ(probed["streams"][0]["codec_name"], "h264");
        // The video keeps the phone's own 1080x2400, although the canvas is 1000x700.
        EXPECT_EQ(probed["streams"][0]["width"], kWidth);
        EXPECT_EQ(probed["streams"][0]["height"], kHeight);
    }
}

}  // namespace
}  // namespace mirovan
