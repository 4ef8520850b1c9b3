#include <gtest/gtest.h>
#include <sys/resource.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

#include "device/android/ADBClient.h"
#include "fakes/FakeADBDevice.h"
#include "fakes/FakePhoneShell.h"
#include "fakes/LoopbackListener.h"
#include "fakes/PeakMemory.h"
#include "fakes/PrivateADBServer.h"
#include "model/phone/ShellQuote.h"

using namespace mirovan;
using namespace mirovan::testing;
using State = AndroidDevice::State;

namespace {

// With no adb executable to fall back on, whatever works went through the server's socket.
ADBClient socketOnlyClient(const PrivateADBServer& server) {
    ADBClient client = server.client();
    // The rest of the copied client, including the environment that selects the private server,
    // stays as it was.
    client.executable = "/nonexistent/adb";
    return client;
}

}  // namespace

TEST(ADBClientParsing, DeviceLines) {
    // Five lines follow the first newline's heading rules: the heading itself is no device,
    // "lonely" has no state and is dropped, and "recovery" is kept as an unknown state. That
    // leaves three devices. The odd pieces "a:b:c", ":x" and "y:" must not cost the last device
    // its entry.
    const auto devices = ADBClient::parseDeviceList(
        "List of devices attached\n"
        "emulator-5554\tdevice product:sdk_phone model:Pixel_7 device:emu64a transport_id:1\n"
        "R58M unauthorized usb:1-1 transport_id:2\n"
        "lonely\n"
        "X recovery a:b:c :x y:\n");
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].serial, "emulator-5554");
    EXPECT_EQ(devices[0].state, State::device);
    EXPECT_EQ(devices[0].model, "Pixel_7");
    EXPECT_EQ(devices[0].product, "sdk_phone");
    EXPECT_EQ(devices[1].state, State::unauthorized);
    EXPECT_EQ(devices[1].model, std::nullopt);
    EXPECT_EQ(devices[2].state, State::unknown);
    EXPECT_TRUE(ADBClient::parseDeviceList("List of devices attached\n\n").empty());
    // A server that leads with a blank line (a daemon's start-up notice ends with one)
    // lists no device named after the heading.
    const auto afterBlank = ADBClient::parseDeviceList("\nList of devices attached\nR58M device model:A\n");
    ASSERT_EQ(afterBlank.size(), 1u);
    EXPECT_EQ(afterBlank[0].serial, "R58M");
}

// The file exists but has no execute permission, so the search has to pass over ADB_PATH and find
// another adb; the machine running this needs one. Pointing ADB_PATH at that result must then give
// the same path back.
TEST(ADBClientLocate, SkipsAnADBPathThatIsNoExecutable) {
    const char* saved = std::getenv("ADB_PATH");
    const auto plain = std::filesystem::temp_directory_path() / "mirovan-not-executable";
    std::ofstream(plain) << "x";
    std::filesystem::permissions(plain, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    setenv("ADB_PATH", plain.c_str(), 1);
    const auto located = ADBClient::locateExecutable();
    ASSERT_TRUE(located);
    EXPECT_NE(*located, plain);
    std::filesystem::remove(plain);
    setenv("ADB_PATH", located->c_str(), 1);
    EXPECT_EQ(ADBClient::locateExecutable(), located);
    // ADB_PATH belongs to the whole process, so later tests would see the changed value unless it
    // is put back, or removed if it was unset.
    if (saved)
        setenv("ADB_PATH", saved, 1);
    else
        unsetenv("ADB_PATH");
}

// The real adb client and server against a fake phone on a loopback port.
class ADBClientWithFakePhone : public ::testing::Test {
protected:
    // Runs once for the suite, so the command log, pushed files and shellOutput handler carry over
    // from one test to the next. The phone comes first because the server connects to its serial;
    // teardown deletes them in reverse.
    static void SetUpTestSuite() {
        device = new FakeADBDevice;
        server = new PrivateADBServer;
        ASSERT_TRUE(server->connect(device->serial()));
    }
    static void TearDownTestSuite() {
        delete server;
        delete device;
    }
    static inline FakeADBDevice* device = nullptr;
    static inline PrivateADBServer* server = nullptr;
};

TEST_F(ADBClientWithFakePhone, ListsThePhone) {
    const auto devices = server->client().devices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].serial, device->serial());
    EXPECT_EQ(devices[0].model, "Fake_Phone");
    EXPECT_FALSE(devices[0].isTV);
}

TEST(AndroidTVCache, ATVIsNamedByAWholeCharacteristicsPiece) {
    // The text is split at commas, pieces are trimmed and then compared whole and
    // case-sensitively. " default , tv ,watch\n" therefore names a TV, while "tvx", "television"
    // and "TV" do not.
    const std::pair<std::string_view, bool> cases[] = {
        {"tv\n", true},         {"nosdcard,tv", true}, {" default , tv ,watch\n", true},
        {"phone\n", false},     {"tvx", false},         {"TV", false},
        {"nosdcard,,", false},  {"", false},            {"television", false},
    };
    for (const auto& [output, tv] : cases)
        EXPECT_EQ(AndroidTVCache::namesTV(output), tv) << output;
}

namespace {

// An adb stand-in: a script that notes each command line and answers "devices -l" with
// one phone and everything else with the output and status the test sets.
class ScriptedADB {
public:
    ScriptedADB() : m_folder(std::filesystem::temp_directory_path() / ("mirovan-adb-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_folder);
        const auto script = m_folder / "adb";
        // $0 is the script's own path, so its log and the three answer files lie beside it in the
        // folder. "devices" exits before the answer files are read, which keeps the listing the
        // same whatever answer() has set.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "echo \"$*\" >> \"$0.calls\"\n"
                                 "if [ \"$1\" = devices ]; then printf 'List of devices attached\\n"
                              << kSerial
                              << "\\tdevice model:Box\\n'; exit 0; fi\n"
                                 "cat \"$0.out\"; cat \"$0.err\" >&2; exit \"$(cat \"$0.status\")\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        client.executable = script;
        client.environment = {{"PATH", "/usr/bin:/bin"}};
        // Creates the answer files at once, so that a call made before the test sets an answer
        // still finds them and exits 0.
        answer("", "", 0);
    }
    ~ScriptedADB() { std::filesystem::remove_all(m_folder); }

    // Replaces the answer for later calls. Each temporary stream is closed at the end of its
    // statement, so the files are complete when this returns.
    void answer(const std::string& out, const std::string& err, int status) {
        std::ofstream(m_folder / "adb.out") << out;
        std::ofstream(m_folder / "adb.err") << err;
        std::ofstream(m_folder / "adb.status") << status;
    }
    // Matches the end of the logged line, so arguments before getprop, such as a device selection,
    // do not matter. With no log yet there are no lines to read and the count is 0.
    int getpropCalls() const {
        std::ifstream calls(m_folder / "adb.calls");
        int count = 0;
        for (std::string line; std::getline(calls, line);)
            count += line.ends_with("getprop ro.build.characteristics");
        return count;
    }

    // A serial of this run, so the process-wide TV cache has never seen it.
    inline static const std::string kSerial = "scripted-" + std::to_string(::getpid());
    // Public so that a test can change its environment before a call.
    ADBClient client;

private:
    std::filesystem::path m_folder;
};

}  // namespace

// The failed call answers false but is not remembered, so the second call asks again and learns
// "tv". The third answer says "phone", yet the result stays true and the count stays at 2, which
// shows that it came from the cache.
TEST(AndroidTVCache, AFailedCheckIsAskedAgainAndAnAnswerIsKept) {
    ScriptedADB adb;
    AndroidTVCache cache;
    adb.answer("", "error: closed\n", 1);
    EXPECT_FALSE(cache.isTV("box", adb.client));
    adb.answer("nosdcard,tv\n", "", 0);
    EXPECT_TRUE(cache.isTV("box", adb.client));
    EXPECT_EQ(adb.getpropCalls(), 2);
    adb.answer("phone\n", "", 0);
    EXPECT_TRUE(cache.isTV("box", adb.client));
    EXPECT_EQ(adb.getpropCalls(), 2);
}

// A listing asks for the characteristics of a phone the cache does not know. The count of 1
// depends on kSerial being new to the process-wide cache, so a test that lists it earlier in the
// same process would change the result.
TEST(ADBClient, ASecondListingAsksNoTVQuestion) {
    ScriptedADB adb;
    adb.answer("tv\n", "", 0);
    const auto first = adb.client.devices();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].isTV);
    EXPECT_EQ(adb.getpropCalls(), 1);
    EXPECT_TRUE(adb.client.devices()[0].isTV);
    EXPECT_EQ(adb.getpropCalls(), 1);
}

TEST(ADBClient, ForwardReadsOnlyAPortNumber) {
    ScriptedADB adb;
    adb.answer(" 27183\n", "", 0);
    EXPECT_EQ(adb.client.forward("scrcpy_1", "box"), 27183);
    // The script exits 0 for these, so it is the text that gets refused: nothing to read, 65536 as
    // one more than a uint16_t holds, a negative number, and a number followed by other text. The
    // leading space and newline around 27183 above are allowed.
    for (const char* output : {"", "\n", "65536\n", "-1\n", "27183 tcp\n"}) {
        adb.answer(output, "", 0);
        EXPECT_THROW(adb.client.forward("scrcpy_1", "box"), ADBClientError) << output;
    }
}

TEST(ADBClient, WithoutAServerOnItsPortAdbsOwnClientRuns) {
    ScriptedADB adb;
    // Nothing listens on this port, so there is no socket to talk to and the calls below have to
    // be answered by the script.
    adb.client.environment["ANDROID_ADB_SERVER_PORT"] = std::to_string(unusedPort());
    adb.answer("from adb\n", "", 0);
    EXPECT_EQ(adb.client.shell({"echo"}, "box"), "from adb\n");
    adb.answer(" 27183\n", "", 0);
    EXPECT_EQ(adb.client.forward("scrcpy_1", "box"), 27183);
    EXPECT_EQ(adb.client.devices().size(), 1u);
}

// The script exits 0 while writing to both outputs, so the failure is visible in the text alone.
// The two are joined without a separator, standard output first.
TEST(ADBClient, InstallAnswersStandardOutputThenStandardError) {
    ScriptedADB adb;
    adb.answer("Performing Streamed Install\n", "adb: failed to install\n", 0);
    EXPECT_EQ(adb.client.install("/tmp/app.apk", "box"), "Performing Streamed Install\nadb: failed to install\n");
}

TEST_F(ADBClientWithFakePhone, AQuotedOutsideValueStaysOneWordOnThePhone) {
    // Without the quotes the phone's shell would end the command at the semicolon and run "reboot"
    // as a second one.
    server->client().runShell({"pm", "path", shellQuoted("x;reboot")}, device->serial());
    const auto commands = device->shellCommands();
    // The log is shared by the suite and may hold earlier commands, so just the newest is
    // compared.
    EXPECT_EQ(commands.back(), "pm path 'x;reboot'");
    device->shellOutput = [](const std::string& line) { return line == "echo hi" ? "hi\n" : ""; };
    EXPECT_EQ(server->client().shell({"echo", "hi"}, device->serial()), "hi\n");
}

TEST_F(ADBClientWithFakePhone, PushForwardAndForwardCleanup) {
    const auto file = std::filesystem::temp_directory_path() / "mirovan-push-test.bin";
    {
        // The inner scope closes the stream, so the 200000 bytes are in the file before push reads
        // it.
        std::ofstream out(file, std::ios::binary);
        out << std::string(200000, 'z');
    }
    server->client().push(file, "/data/local/tmp/x.bin", device->serial());
    EXPECT_EQ(device->pushedFiles()["/data/local/tmp/x.bin"].size(), 200000u);
    std::filesystem::remove(file);

    const uint16_t port = server->client().forward("scrcpy_0000abcd", device->serial());
    EXPECT_GT(port, 0);
    // Asks the server through the adb executable itself, so the check does not rely on what
    // forward() reported.
    const auto listed = [] {
        return server->client().runner.run(server->client().executable, {"forward", "--list"},
                                           server->client().environment).standardOutput;
    };
    EXPECT_NE(listed().find("tcp:" + std::to_string(port)), std::string::npos);
    server->client().removeScrcpyForwards(device->serial());
    EXPECT_EQ(listed().find("tcp:" + std::to_string(port)), std::string::npos);
}

// Repeats listing, shell, push and forwarding with a client that has no adb to start; a step that
// needed the executable would fail here. The listings below still use the normal client, because
// they run adb directly.
TEST_F(ADBClientWithFakePhone, OneShotCommandsNeedNoADBProcess) {
    const ADBClient socketOnly = socketOnlyClient(*server);
    const auto devices = socketOnly.devices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].serial, device->serial());
    EXPECT_EQ(devices[0].model, "Fake_Phone");

    device->shellOutput = [](const std::string& line) { return line == "pm path 'x;reboot'" ? "package:x\n" : ""; };
    EXPECT_EQ(socketOnly.shell({"pm", "path", shellQuoted("x;reboot")}, device->serial()), "package:x\n");

    const auto file = std::filesystem::temp_directory_path() / ("mirovan-socket-push-" + std::to_string(::getpid()));
    // The different ending shows that the last piece arrives too and lands in its place, which a
    // run of one letter would not.
    const std::string content = std::string(150000, 'q') + "end";  // more than one piece
    std::ofstream(file, std::ios::binary) << content;
    socketOnly.push(file, "/data/local/tmp/s.jar", device->serial());
    std::filesystem::remove(file);
    const auto pushed = device->pushedFiles()["/data/local/tmp/s.jar"];
    EXPECT_EQ(std::string(pushed.begin(), pushed.end()), content);

    const uint16_t port = socketOnly.forward("scrcpy_00001234", device->serial());
    const auto listed = [] {
        return server->client().runner.run(server->client().executable, {"forward", "--list"},
                                           server->client().environment).standardOutput;
    };
    // Matching serial, local port and remote socket name together ties the entry to this very
    // forward, not to one another test left behind.
    const std::string entry =
        device->serial() + " tcp:" + std::to_string(port) + " localabstract:scrcpy_00001234";
    EXPECT_NE(listed().find(entry), std::string::npos);
    socketOnly.removeScrcpyForwards(device->serial());
    EXPECT_EQ(listed().find(entry), std::string::npos);
}

// A command that answers at once and ends, as getevent lists its devices: the handlers
// given to the stream hear all of it and its end.
TEST_F(ADBClientWithFakePhone, AStreamingShellsHandlersHearItsFirstOutputAndItsEnd) {
    const std::string listing = "add device 1: /dev/input/event2\n  name:     \"touch\"\n";
    // The listing is captured by value because the handler stays on the shared phone after this
    // test ends, when a reference to the local would dangle.
    device->shellOutput = [listing](const std::string& line) { return line == "getevent -lp" ? listing : ""; };
    std::mutex lock;
    std::condition_variable ended;
    std::string output;
    std::optional<int32_t> status;
    RunningProcess::Handlers handlers;
    // Output may come in several pieces and on another thread, so pieces are appended under the
    // lock that the waiting test also takes.
    handlers.onOutput = [&](const std::string& piece) {
        std::lock_guard guard(lock);
        output += piece;
    };
    handlers.onTermination = [&](int32_t s) {
        std::lock_guard guard(lock);
        status = s;
        ended.notify_all();
    };
    // Declared after the lock, the condition variable and the results, so it is destroyed before
    // them, and the handlers' references stay valid as long as it exists.
    const auto process = server->client().streamingShell({"getevent", "-lp"}, device->serial(), std::move(handlers));
    std::unique_lock guard(lock);
    // The predicate covers a command that ended before the wait began; waiting for the
    // notification alone would then run into the 20 seconds.
    ASSERT_TRUE(ended.wait_for(guard, std::chrono::seconds(20), [&] { return status.has_value(); }));
    EXPECT_EQ(output, listing);
    EXPECT_EQ(*status, 0);
}

TEST(ADBClientShellV2, AFailedCommandGivesNoOutput) {
    FakePhoneShell phone;
    FakeADBDevice device;
    device.shellProtocolV2 = true;
    device.phone = &phone;
    PrivateADBServer server;
    ASSERT_TRUE(server.connect(device.serial()));
    const ADBClient socketOnly = socketOnlyClient(server);
    EXPECT_EQ(socketOnly.shell({"echo", "out"}, device.serial()), "out\n");
    // "out" is printed before the command ends with status 3, and the output is dropped because of
    // that status. The next line shows the other side: success without output is an empty string,
    // not nullopt.
    EXPECT_EQ(socketOnly.shell({"echo", "out;", "exit", "3"}, device.serial()), std::nullopt);
    EXPECT_EQ(socketOnly.shell({"true"}, device.serial()), "");
}

namespace {

long peakResidentKilobytes() {
    // On Linux ru_maxrss is in kilobytes and is a high-water mark that never falls, so a
    // difference between two readings shows growth beyond the earlier peak and nothing smaller.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One shell protocol v2 packet as the phone writes it.
std::string shellPacket(uint8_t id, uint32_t announcedLength, std::string_view data) {
    // The packet is one id byte, four length bytes with the lowest first, then the data: a length
    // of 3 is written 03 00 00 00. The announced length is separate from the data's size so that a
    // test can make the two disagree.
    std::string packet(1, static_cast<char>(id));
    for (int shift = 0; shift < 32; shift += 8)
        packet.push_back(static_cast<char>((announcedLength >> shift) & 0xFF));
    return packet.append(data);
}

}  // namespace

// A phone's packet lengths are outside input: a packet announcing a gibibyte and sending
// two bytes costs no gibibyte, and long output still arrives whole.
TEST(ADBClientShellV2, PacketLengthsAreReadAsTheDataArrives) {
    // Before the phone, whose workers may still be writing it as the test ends.
    const std::string longOutput = std::string(300000, 'o') + "end";
    FakeADBDevice device;
    device.shellProtocolV2 = true;
    device.longRunningShell = [&](const std::string& line, FakeADBStream& stream) {
        if (line == "huge") {
            // Announces 1 << 30 bytes, sends two and closes the stream, so the packet never
            // becomes complete and shell() answers nullopt.
            stream.write(shellPacket(1, 1u << 30, "ab"));
        } else {
            // In protocol v2 id 2 is standard error, 1 is standard output and 3 is the exit
            // status, here a zero byte. "err" must be missing from the result, which is compared
            // with longOutput alone.
            stream.write(shellPacket(2, 3, "err") + shellPacket(1, static_cast<uint32_t>(longOutput.size()), longOutput) +
                         shellPacket(3, 1, std::string(1, '\0')));
        }
        stream.close();
        return true;
    };
    PrivateADBServer server;
    ASSERT_TRUE(server.connect(device.serial()));
    const ADBClient socketOnly = socketOnlyClient(server);
    EXPECT_EQ(socketOnly.shell({"long"}, device.serial()), longOutput);

    // Read after the long command, so the memory that one needed is already part of the mark.
    // Growth may reach 64 MiB, a sixteenth of the announced length.
    const long before = peakResidentKilobytes();
    EXPECT_EQ(socketOnly.shell({"huge"}, device.serial()), std::nullopt);
    EXPECT_LT(peakResidentKilobytes() - before, 64 * 1024);
}

// Without shell protocol v2 the output ends only when the phone closes the stream: past
// 64 MiB it is refused as it arrives, not kept to the end.
TEST(ADBClientShell, OutputPastItsCapIsRefusedWithoutV2) {
    // Before the phone: its worker may still be writing the flood once the client has
    // refused it, until the phone is gone.
    const std::string piece(1 << 20, 'o');
    FakeADBDevice device;
    device.longRunningShell = [&](const std::string& line, FakeADBStream& stream) {
        // 80 pieces of 1 MiB pass the 64 MiB cap; 2 pieces stay far below it and must arrive
        // unchanged.
        const int pieces = line == "flood" ? 80 : 2;
        for (int i = 0; i < pieces; ++i)
            stream.write(piece);
        stream.close();
        return true;
    };
    PrivateADBServer server;
    ASSERT_TRUE(server.connect(device.serial()));
    const ADBClient socketOnly = socketOnlyClient(server);
    EXPECT_EQ(socketOnly.shell({"short"}, device.serial()), piece + piece);

    std::optional<std::string> flooded;
    // The phone runs in this same process, so its memory counts towards the measured peak as well
    // as the client's.
    const double peak = peakMegabytesOf([&] { flooded = socketOnly.shell({"flood"}, device.serial()); });
    EXPECT_EQ(flooded, std::nullopt);
    EXPECT_LT(peak, 200);
}

TEST_F(ADBClientWithFakePhone, FailuresCarryAdbsOwnError) {
    // A push that fails throws with a message, while shell() reports an unknown serial as nullopt,
    // so callers have to handle the two differently.
    try {
        server->client().push("/nonexistent/file", "/data/local/tmp/y", device->serial());
        FAIL();
    } catch (const ProcessRunnerError& error) {
        EXPECT_EQ(error.kind(), ProcessRunnerError::Kind::failed);
        EXPECT_FALSE(std::string(error.what()).empty());
    }
    EXPECT_EQ(server->client().shell({"true"}, "no-such-serial"), std::nullopt);
}
