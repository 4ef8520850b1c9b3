/*
 * Drives whole sessions against a fake phone, a fake scrcpy server and a private ADB server, and
 * checks what reaches the callbacks and what arrives on the control connection. A script tells the
 * fake server what to stream or where to misbehave; the session's threads then report into a
 * locked collector on which the test waits. Many tests end by looking for the device's serial in
 * the ADB forward list, since a session must remove its forward however it ends. A few tests need
 * no phone and check arguments and preconditions alone.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <unistd.h>

#include "device/android/ScrcpyServerFileError.h"
#include "device/android/ScrcpySession.h"
#include "device/android/ScrcpySessionError.h"
#include "device/android/ScrcpyStreamFormat.h"
#include "fakes/FakeADBDevice.h"
#include "fakes/FakeScrcpyServer.h"
#include "fakes/FakeServerJar.h"
#include "fakes/PrivateADBServer.h"
#include "video/VideoFrameHub.h"

using namespace mirovan;
using namespace mirovan::testing;
using namespace std::chrono_literals;
namespace control = mirovan::scrcpy_control;

namespace {

// What a session reported through its callbacks, collected across threads.
struct Observed {
    // Guards the vectors below, which the session's threads fill while the test thread waits on
    // them.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::pair<VideoFrameRef, int64_t>> frames;
    std::vector<AndroidScreenSize> sizes;
    std::vector<double> audioTimes;
    std::vector<std::string> disconnects;

    // The callbacks keep a pointer to this object, so it must outlive the threads of the session
    // that receives them.
    ScrcpySessionCallbacks callbacks() {
        ScrcpySessionCallbacks callbacks;
        callbacks.onFrame = [this](VideoFrameRef frame, int64_t time) {
            add([&] { frames.emplace_back(frame, time); });
        };
        callbacks.onScreenSizeChanged = [this](AndroidScreenSize size) { add([&] { sizes.push_back(size); }); };
        callbacks.onAudio = [this](const std::vector<uint8_t>&, double seconds) {
            add([&] { audioTimes.push_back(seconds); });
        };
        // Adds one entry for each call, with an empty text if there is no error, so the size of
        // the vector is the number of reports.
        callbacks.onDisconnected = [this](std::exception_ptr error) {
            std::string text;
            // An exception_ptr gives access to its message only by being rethrown and caught.
            try {
                if (error)
                    std::rethrow_exception(error);
            } catch (const std::exception& e) {
                text = e.what();
            }
            add([&] { disconnects.push_back(text); });
        };
        return callbacks;
    }
    template <class Change>
    void add(Change change) {
        // The change runs with the lock held, so it must not call add() or waitFor() itself: the
        // mutex is not recursive.
        std::lock_guard guard(lock);
        change();
        changed.notify_all();
    }
    template <class Predicate>
    bool waitFor(Predicate predicate, std::chrono::milliseconds timeout = 10s) {
        // The predicate is evaluated under the lock and may read the fields directly. The result
        // is false if it still does not hold when the time is up.
        std::unique_lock guard(lock);
        return changed.wait_for(guard, timeout, predicate);
    }
};

// Threads of the session in this process, by the names it gives them (the decoder's
// threads inherit the video reader's). A joined thread may still be listed for a moment
// while the system finishes its exit; it is already marked as exiting and not counted.
int sessionThreadCount() {
    constexpr unsigned long exiting = 0x4;  // the kernel's PF_EXITING
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string stat;
        std::getline(std::ifstream(task.path() / "stat"), stat);
        // The name stands in parentheses and may contain some itself, hence the first opening and
        // the last closing one. If the thread ended before its file was read, stat is empty:
        // find() gives npos, adding 1 wraps to 0, and the name comes out empty instead of substr()
        // throwing.
        const size_t nameStart = stat.find('(') + 1;
        const size_t nameEnd = stat.rfind(')');
        const std::string name = stat.substr(nameStart, nameEnd - nameStart);
        // After the name: state, parent, group, session, terminal, terminal group, flags.
        std::istringstream fields(stat.substr(nameEnd + 1));
        std::string skipped;
        unsigned long flags = 0;
        for (int field = 0; field < 6; ++field)
            fields >> skipped;
        fields >> flags;
        if (flags & exiting)
            continue;
        // The comparison is exact, so it relies on thread names that fit the 15 bytes the kernel
        // keeps.
        for (const char* ours :
             {ScrcpySession::videoThreadName, ScrcpySession::audioThreadName, ScrcpySession::controlThreadName})
            count += name == ours;
    }
    return count;
}

// The control messages in a byte stream, one by one.
std::vector<Bytes> splitControlMessages(const Bytes& bytes) {
    // Walks the stream by working out each message's size from its first byte, which is its type.
    // The bytes must end on a message boundary, because the sizes are not compared with what is
    // left.
    std::vector<Bytes> messages;
    size_t offset = 0;
    auto lengthAt = [&](size_t at) { return size_t{scrcpy_stream::readUInt32(bytes.data() + at)}; };
    while (offset < bytes.size()) {
        size_t size = 0;
        switch (bytes[offset]) {
        case 0: size = 14; break;
        // One type byte and a four-byte length come before the text, so the text "ab" makes a
        // message of 7 bytes.
        case 1: size = 5 + lengthAt(offset + 1); break;
        case 2: size = 32; break;
        case 3: size = 21; break;
        // The length stands at byte 10 and takes four bytes, so the content starts at 14.
        case 9: size = 14 + lengthAt(offset + 10); break;
        // Without a known size the next message cannot be found, so the split ends here with what
        // it has.
        default: ADD_FAILURE() << "unknown control message " << int(bytes[offset]); return messages;
        }
        messages.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                              bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
        offset += size;
    }
    return messages;
}

// Shares one fake device, one ADB server and the encoded streams among all tests of the suite. A
// forward left behind by one test would therefore still be listed in the next.
class ScrcpySessionThroughADB : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The device has to exist before the server can connect to it; the teardown deletes them
        // in the opposite order.
        device = new FakeADBDevice;
        server = new PrivateADBServer;
        ASSERT_TRUE(server->connect(device->serial()));
        // One file per process: the tests of this suite run side by side.
        serverFile = std::filesystem::temp_directory_path() /
                     ("mirovan-test-scrcpy-server-" + std::to_string(::getpid()) + ".bin");
        mirovan::testing::writeFakeServerJar(serverFile);
        // Four landscape frames and two portrait ones; a test that plays both streams waits for
        // six.
        small = H264TestStream::make(96, 64, 4);
        turned = H264TestStream::make(64, 96, 2);
    }
    static void TearDownTestSuite() {
        delete server;
        delete device;
        std::filesystem::remove(serverFile);
    }

    // Takes the place of device discovery by filling in only the serial and the state.
    std::shared_ptr<ScrcpySession> makeSession(bool audio, ScrcpySessionCallbacks callbacks) {
        AndroidDevice phone;
        phone.serial = device->serial();
        phone.state = AndroidDevice::State::device;
        return ScrcpySession::make(server->client(), phone, audio, serverFile, std::move(callbacks));
    }
    // Returns a new script each time, so a test can change its own without affecting the others.
    static FakeScrcpyServer::Script smallStream() {
        FakeScrcpyServer::Script script;
        script.stream = small;
        return script;
    }
    // Lists the forwards of the whole ADB server, so callers search the text for their device's
    // serial.
    std::string forwards() {
        return server->client()
            .runner.run(server->client().executable, {"forward", "--list"}, server->client().environment)
            .standardOutput;
    }

    static inline FakeADBDevice* device = nullptr;
    static inline PrivateADBServer* server = nullptr;
    static inline std::filesystem::path serverFile;
    static inline H264TestStream small, turned;
};

}  // namespace

TEST(ScrcpySessionArguments, FollowTheDeviceKindAndAudio) {
    // The identifier is printed as eight hexadecimal digits: 255 becomes 000000ff, and 123456
    // becomes 0001e240 in the socket name below. The same form in both places is what lets the
    // server and the client meet on one socket.
    const auto emulator = ScrcpySession::serverArguments(255, false, true);
    EXPECT_EQ(emulator, (std::vector<std::string>{
                            "4.1", "scid=000000ff", "log_level=info", "audio=false", "video_codec=h264",
                            "video_codec_options=i-frame-interval=2", "video_bit_rate=8000000", "max_size=1280", "stay_awake=true",
                            "screen_off_timeout=86400000", "tunnel_forward=true", "send_device_meta=true",
                            "send_stream_meta=true", "send_frame_meta=true", "send_dummy_byte=true",
                            "clipboard_autosync=false"}));
    const auto phone = ScrcpySession::serverArguments(255, true, false);
    EXPECT_EQ(phone[3], "audio=true");
    // With audio on, further entries come before the video bit rate, which moves from index 6 to
    // index 9.
    EXPECT_EQ(phone[6], "audio_dup=true");
    EXPECT_EQ(phone[9], "video_bit_rate=20000000");
    // The size limit of 1280 goes with the lower bit rate of the first case; here the picture
    // keeps its full size.
    EXPECT_EQ(std::count_if(phone.begin(), phone.end(), [](auto& a) { return a.starts_with("max_size"); }), 0);
    EXPECT_EQ(ScrcpySession::socketName(255), "scrcpy_000000ff");
    EXPECT_EQ(ScrcpySession::socketName(123456), "scrcpy_0001e240");
}

TEST(ScrcpySessionStart, AMissingServerFileSaysWhatIsMissing) {
    Observed observed;
    // make() accepts an absent file; the error comes only from start(), and it names the
    // environment variable that would supply one.
    auto session = ScrcpySession::make(ADBClient{}, AndroidDevice{}, false, std::nullopt, observed.callbacks());
    try {
        session->start();
        FAIL();
    } catch (const ScrcpySessionError& error) {
        EXPECT_EQ(error.kind(), ScrcpySessionError::Kind::serverResourceMissing);
        EXPECT_NE(std::string(error.what()).find(ScrcpySession::serverPathVariable), std::string::npos);
    }
}

TEST(ScrcpySessionCallbacks, EveryCallbackTheSessionCallsIsRequired) {
    Observed observed;
    using Strip = void (*)(ScrcpySessionCallbacks&);
    // The flag is the audio setting passed to make(): onAudio is required only if audio is
    // captured, the other three even without it. The lambdas capture nothing, so they convert to
    // the plain function pointer type.
    const std::vector<std::pair<Strip, bool>> missing{
        {[](ScrcpySessionCallbacks& c) { c.onFrame = nullptr; }, false},
        {[](ScrcpySessionCallbacks& c) { c.onScreenSizeChanged = nullptr; }, false},
        {[](ScrcpySessionCallbacks& c) { c.onDisconnected = nullptr; }, false},
        {[](ScrcpySessionCallbacks& c) { c.onAudio = nullptr; }, true},
    };
    for (const auto& [strip, capturesAudio] : missing) {
        auto callbacks = observed.callbacks();
        strip(callbacks);
        EXPECT_THROW(ScrcpySession::make(ADBClient{}, AndroidDevice{}, capturesAudio, std::nullopt, callbacks),
                     std::invalid_argument);
    }
    // The counterpart of the last row: the same missing callback is accepted when audio is off.
    auto silent = observed.callbacks();
    silent.onAudio = nullptr;
    EXPECT_NO_THROW(ScrcpySession::make(ADBClient{}, AndroidDevice{}, false, std::nullopt, silent));
}

TEST_F(ScrcpySessionThroughADB, StreamsFramesResizesTakesInputAndEndsOnce) {
    FakeScrcpyServer::Script script = smallStream();
    // Sent after the first stream, as if the phone had been turned during the session.
    script.resizedStream = turned;
    FakeScrcpyServer fake(*device, script);
    Observed observed;
    auto session = makeSession(false, observed.callbacks());

    const auto info = session->start();
    EXPECT_EQ(info.deviceName, "Fake Phone");
    EXPECT_EQ(info.screenSize, (AndroidScreenSize{96, 64}));
    const std::string jar = mirovan::testing::fakeServerJar();
    EXPECT_EQ(device->pushedFiles()[ScrcpySession::phoneServerPath], std::vector<uint8_t>(jar.begin(), jar.end()));
    EXPECT_NE(fake.serverCommandLine().find("CLASSPATH=/data/local/tmp/scrcpy-server.jar app_process / "
                                            "com.genymobile.scrcpy.Server 4.1 scid="),
              std::string::npos);

    ASSERT_TRUE(observed.waitFor([&] { return observed.frames.size() == 6; }));
    VideoFrameHub hub;
    for (const auto& [frame, time] : observed.frames)
        hub.publish(frame, time);
    EXPECT_EQ(hub.lastFrame()->frame->width(), 64);
    // Times count from zero in steps of 16666, so the sixth frame has index 5 and time 83330.
    EXPECT_EQ(hub.lastFrame()->presentationTime, 5 * 16666);
    // Only the change is reported; the first size, 96 by 64, comes back from start() instead.
    EXPECT_EQ(observed.sizes, std::vector<AndroidScreenSize>{(AndroidScreenSize{64, 96})});
    EXPECT_EQ(session->screenSize(), (AndroidScreenSize{64, 96}));

    session->sendTouch(AndroidTouchAction::down, false, 10.5, 20);
    session->pressKey(3);
    // One character more than a text message carries, so it has to arrive as 300 and 1.
    session->typeText(std::string(301, 'a'));
    // Text outside ASCII travels as a clipboard message instead of a text message.
    session->typeText("caf\xC3\xA9");
    session->scroll(1, 2, 0, 16);
    // Touches and scrolls carry the screen size, which must be the one after the turn. The key
    // press arrives as two messages, down and up.
    Bytes expected = control::touchMessage(AndroidTouchAction::down, {64, 96}, false, 10.5, 20);
    for (const Bytes& part : {control::keyMessage(3, true), control::keyMessage(3, false),
                              control::textMessage(std::string(300, 'a')), control::textMessage("a"),
                              control::clipboardMessage("caf\xC3\xA9"), control::scrollMessage({64, 96}, 1, 2, 0, 16)})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(fake.waitForControlBytes(expected.size(), 5s), expected);

    fake.closeEverything();
    ASSERT_TRUE(observed.waitFor([&] { return !observed.disconnects.empty(); }));
    session->sendKey(4, true);  // the control socket may fail too; still one report
    // A second stop must do nothing, even though the session has already ended by itself.
    session->stop();
    session->stop();
    EXPECT_EQ(observed.disconnects.size(), 1u);
    EXPECT_EQ(forwards().find(device->serial()), std::string::npos);
}

TEST_F(ScrcpySessionThroughADB, InputNeverWaitsOnAStalledPhoneAndKeepsEveryPress) {
    FakeScrcpyServer fake(*device, smallStream());
    Observed observed;
    auto session = makeSession(false, observed.callbacks());
    session->start();

    // More than every buffer between here and the phone holds, so the writer is stuck
    // on it while the moves come in.
    const std::string pasted(16 * 1024 * 1024, 'x');
    constexpr int moves = 1000;
    // A count of whole seconds, so stall * 3 / 4 below is 6 / 4, which truncates to 1: the input
    // has one second to finish, well within the stall.
    constexpr auto stall = 2s;
    fake.stallControlReader(stall);
    auto input = std::async(std::launch::async, [&] {
        session->paste(pasted);
        session->sendTouch(AndroidTouchAction::down, false, 0, 5);
        // Starts at 1 so that the first move also passes the check for rising positions, which
        // begins at 0.
        for (int x = 1; x <= moves; ++x)
            session->sendTouch(AndroidTouchAction::move, false, x, 5);
        session->sendTouch(AndroidTouchAction::up, false, moves, 5);
        session->pressKey(4);
    });
    // Done while the reader still stalls; copying the text is all the work it takes.
    ASSERT_EQ(input.wait_for(stall * 3 / 4), std::future_status::ready);

    const Bytes clipboard = control::clipboardMessage(pasted);
    // Waits for the final key release instead of a byte count, because how many moves get merged
    // depends on timing.
    const auto messages = splitControlMessages(fake.waitForControlBytesEndingWith(control::keyMessage(4, false), 20s));
    // Clipboard, down, at least one move, up, key down and key up make six.
    ASSERT_GE(messages.size(), 6u);
    // A plain truth check keeps a failure from printing both 16 MiB messages.
    EXPECT_TRUE(messages.front() == clipboard);
    EXPECT_EQ(messages[1], control::touchMessage(AndroidTouchAction::down, {96, 64}, false, 0, 5));
    const auto tail = messages.end() - 3;
    EXPECT_EQ(tail[0], control::touchMessage(AndroidTouchAction::up, {96, 64}, false, moves, 5));
    EXPECT_EQ(tail[1], control::keyMessage(4, true));
    EXPECT_EQ(tail[2], control::keyMessage(4, false));
    // The moves that were kept come in order, and the last one is the latest.
    double lastX = 0;
    for (auto move = messages.begin() + 2; move != tail; ++move) {
        ASSERT_EQ((*move)[1], static_cast<uint8_t>(AndroidTouchAction::move));
        // Byte 0 is the type, byte 1 the action, and the horizontal position starts at byte 10 as
        // a 32-bit number.
        const double x = scrcpy_stream::readUInt32(move->data() + 10);
        EXPECT_GT(x, lastX);
        lastX = x;
    }
    EXPECT_EQ(lastX, moves);
    // Fewer moves than were sent proves that merging took place at all.
    EXPECT_LT(tail - (messages.begin() + 2), moves);
    session->stop();
}

TEST_F(ScrcpySessionThroughADB, StopReturnsFromItsCallbacksAndFromAnyThread) {
    // The places stop() is called from: the disconnect callback, with or without dropping the last
    // reference there, the frame callback, and a thread outside the session.
    enum class Caller { onDisconnectedLettingGo, onDisconnected, onFrame, anotherThread };
    for (const Caller caller :
         {Caller::onDisconnectedLettingGo, Caller::onDisconnected, Caller::onFrame, Caller::anotherThread}) {
        SCOPED_TRACE(static_cast<int>(caller));
        const bool fromOnDisconnected = caller == Caller::onDisconnected || caller == Caller::onDisconnectedLettingGo;
        FakeScrcpyServer::Script script = smallStream();
        // Frames without parameter sets make the decoder fail on the first frame.
        script.configWithoutParameterSets = fromOnDisconnected;
        FakeScrcpyServer fake(*device, script);

        std::shared_ptr<ScrcpySession> session;
        std::weak_ptr<ScrcpySession> weak;
        std::promise<void> called, returned;
        // Frames keep calling the callback, but a promise can be set only once.
        std::once_flag once;
        auto stopHere = [&] {
            std::call_once(once, [&] {
                called.set_value();
                // The temporary reference keeps the session alive during stop() and is gone when
                // this statement ends. The reset after it can thus release the last reference and
                // run the destructor on the session's own thread.
                if (auto locked = weak.lock())
                    locked->stop();
                // The session then ends on the thread of this callback.
                if (caller == Caller::onDisconnectedLettingGo)
                    session.reset();
                returned.set_value();
            });
        };
        Observed observed;
        auto callbacks = observed.callbacks();
        if (fromOnDisconnected)
            callbacks.onDisconnected = [&](std::exception_ptr) { stopHere(); };
        if (caller == Caller::onFrame)
            callbacks.onFrame = [&](VideoFrameRef, int64_t) { stopHere(); };
        session = makeSession(false, callbacks);
        weak = session;
        session->start();

        std::future<void> stopping;
        // Waiting for a frame makes sure the stream is running when the outside thread stops it.
        if (caller == Caller::anotherThread) {
            ASSERT_TRUE(observed.waitFor([&] { return !observed.frames.empty(); }));
            stopping = std::async(std::launch::async, stopHere);
        }
        // Waiting for the call and for its return separately tells a callback that never ran from
        // a stop() that hangs.
        ASSERT_EQ(called.get_future().wait_for(10s), std::future_status::ready);
        if (returned.get_future().wait_for(1s) != std::future_status::ready) {
            // Stuck for good: keep the session, so that the failure is reported rather
            // than waited on.
            new std::shared_ptr<ScrcpySession>(std::move(session));
            ADD_FAILURE() << "stop() did not return";
            return;
        }
        // The pointer is empty if the callback let go of it. Otherwise the session must be
        // finished here: observed is declared after it and so is destroyed first, while the
        // callbacks still refer to it.
        if (session)
            session->stop();
        EXPECT_EQ(forwards().find(device->serial()), std::string::npos);
    }
}

TEST_F(ScrcpySessionThroughADB, ASessionDroppedMidStreamLeavesNoThreadBehind) {
    FakeScrcpyServer::Script script = smallStream();
    script.audioChunks = {std::vector<uint8_t>(16, 1)};
    FakeScrcpyServer fake(*device, script);
    // The count covers the whole process, so it must start at zero for the later checks to say
    // anything about this session.
    ASSERT_EQ(sessionThreadCount(), 0);
    Observed observed;
    auto session = makeSession(true, observed.callbacks());
    session->start();
    // A frame and an audio chunk together show that both reader threads are up before they are
    // counted.
    ASSERT_TRUE(observed.waitFor([&] { return !observed.frames.empty() && !observed.audioTimes.empty(); }));
    // A lower bound only, since the decoder's threads carry the video reader's name and their
    // number is not fixed.
    EXPECT_GE(sessionThreadCount(), 3);

    // No stop() comes first: the destructor alone has to end and join the threads.
    session.reset();
    EXPECT_EQ(sessionThreadCount(), 0);
}

TEST_F(ScrcpySessionThroughADB, RelaysAudioAndStopEndsTheServerQuietly) {
    FakeScrcpyServer::Script script = smallStream();
    // The second chunk is empty but still has to be reported with its time, so two times are
    // expected.
    script.audioChunks = {std::vector<uint8_t>(16, 1), {}};
    FakeScrcpyServer fake(*device, script);
    Observed observed;
    auto session = makeSession(true, observed.callbacks());
    session->start();
    ASSERT_TRUE(observed.waitFor([&] { return observed.audioTimes.size() == 2; }));
    EXPECT_EQ(observed.audioTimes, (std::vector<double>{0, 2.5}));
    // Shows that the forward exists while streaming, which gives its absence after stop() a
    // meaning.
    EXPECT_NE(forwards().find(device->serial()), std::string::npos);

    session->stop();
    EXPECT_EQ(forwards().find(device->serial()), std::string::npos);
    EXPECT_TRUE(fake.waitUntilServerEnded(2s));
    std::lock_guard guard(observed.lock);
    // A stop asked for by the owner is not a disconnect, so the callback stays silent.
    EXPECT_TRUE(observed.disconnects.empty());
}

TEST_F(ScrcpySessionThroughADB, ABadHandshakeStopsAndCleansUp) {
    FakeScrcpyServer::Script script = smallStream();
    script.codecID = 0x68323635;  // h265
    FakeScrcpyServer fake(*device, script);
    Observed observed;
    auto session = makeSession(false, observed.callbacks());
    try {
        session->start();
        FAIL();
    } catch (const ScrcpySessionError& error) {
        EXPECT_EQ(error.kind(), ScrcpySessionError::Kind::unexpectedCodec);
        // The identifier appears in decimal: 0x68323635 is 1748121141.
        EXPECT_STREQ(error.what(), "The device returned an unsupported video codec (1748121141).");
    }
    // No stop() was called, so start() must have removed the forward itself before throwing.
    EXPECT_EQ(forwards().find(device->serial()), std::string::npos);
}

// The server refuses a client of another version on its standard error and never
// listens: the session says so at once rather than after its sixty connection attempts.
TEST_F(ScrcpySessionThroughADB, AServerOfAnotherVersionIsNamedInOneSentence) {
    FakeScrcpyServer::Script script = smallStream();
    script.version = "3.3.4";
    FakeScrcpyServer fake(*device, script);
    Observed observed;
    auto session = makeSession(false, observed.callbacks());
    // Timing starts before start(), so pushing the file and launching the server count towards the
    // limit as well.
    const auto began = std::chrono::steady_clock::now();
    try {
        session->start();
        FAIL();
    } catch (const ScrcpyServerFileError& error) {
        EXPECT_EQ(error.kind(), ScrcpyServerFileError::Kind::wrongVersion);
        EXPECT_STREQ(error.what(), "The scrcpy server file is version 3.3.4, but Mirovan needs version 4.1.");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(4));
    EXPECT_EQ(forwards().find(device->serial()), std::string::npos);
}

TEST_F(ScrcpySessionThroughADB, AFileThatIsNoServerIsRefusedBeforeThePhoneIsTouched) {
    const auto notes =
        std::filesystem::path(serverFile).replace_filename("notes-" + std::to_string(::getpid()) + ".txt");
    // Long enough to get past the check for files that are too small, so the refusal is about the
    // format.
    std::ofstream(notes) << std::string(5000, 'n');
    FakeScrcpyServer fake(*device, smallStream());
    Observed observed;
    AndroidDevice phone;
    phone.serial = device->serial();
    auto session = ScrcpySession::make(server->client(), phone, false, notes, observed.callbacks());
    // The device is shared by the suite and may already have recorded commands of earlier tests,
    // so only the difference counts.
    const size_t commandsBefore = device->shellCommands().size();
    try {
        session->start();
        FAIL();
    } catch (const ScrcpyServerFileError& error) {
        EXPECT_EQ(error.kind(), ScrcpyServerFileError::Kind::notAServer);
        EXPECT_EQ(std::string(error.what()),
                  notes.filename().string() + " is not the scrcpy server: it is not a zip archive.");
    }
    EXPECT_EQ(device->shellCommands().size(), commandsBefore);
    std::filesystem::remove(notes);
}

TEST_F(ScrcpySessionThroughADB, AnOversizedPacketEndsTheSessionWithoutAllocatingIt) {
    FakeScrcpyServer::Script script = smallStream();
    // The packet announces a length of 4294967295 bytes, the number that the message below
    // repeats.
    script.oversizedPacket = 0xFFFFFFFF;
    // With the connection left open, the session can end only because of the announced length, not
    // because the stream closed.
    script.closeVideoAfterFrames = false;
    FakeScrcpyServer fake(*device, script);
    Observed observed;
    auto session = makeSession(false, observed.callbacks());
    session->start();
    ASSERT_TRUE(observed.waitFor([&] { return !observed.disconnects.empty(); }));
    EXPECT_EQ(observed.disconnects[0], "The phone sent an unreadable video stream (4294967295). Try again.");
    session->stop();
}

TEST_F(ScrcpySessionThroughADB, APictureTheDecoderCannotReadEndsTheSessionAndClosesControl) {
    FakeScrcpyServer::Script script = smallStream();
    script.configWithoutParameterSets = true;  // the first frame cannot be decoded
    FakeScrcpyServer fake(*device, script);
    Observed observed;
    auto session = makeSession(false, observed.callbacks());
    session->start();
    ASSERT_TRUE(observed.waitFor([&] { return !observed.disconnects.empty(); }));
    // Checked before stop(), so the session must have closed the control connection on its own
    // when decoding failed.
    EXPECT_TRUE(fake.waitUntilControlClosed(2s)) << "the phone hears of the end before any stop";
    session->stop();
    std::lock_guard guard(observed.lock);
    // The decoding error and the closing of the connections that follows must together make a
    // single report.
    EXPECT_EQ(observed.disconnects.size(), 1u);
    EXPECT_TRUE(observed.frames.empty());
}
