/*
 * Drives the phone tools by name through MirovanMCPTools and checks both the sentence the agent
 * gets back and what the fake host logged. A call goes in as JSON, its answer arrives through a
 * callback, and the manual executor moves time forward only when a test says so, so waits of many
 * seconds cost no real time. The host's fields decide what each tool finds, and takeSteps on the
 * tools object holds the rehearsed steps between calls. RecordingTest adds a recorder that changes
 * state by itself after each press, for the tools that must wait for it.
 */
#include "agent/tools/phone/PhoneTools.h"

#include <gtest/gtest.h>

#include "agent/tools/phone/FakePhoneToolsHost.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

using test::FakePhoneToolsHost;

struct PhoneToolsTest : ::testing::Test {
    // Declared first because the tools and the host are both built on it; being destroyed last, it
    // also outlives them.
    ManualExecutor main;
    std::shared_ptr<MirovanMCPTools> tools = std::make_shared<MirovanMCPTools>(main, nullptr);
    FakePhoneToolsHost host{main};

    PhoneToolsTest() { PhoneTools::install(*tools, host, main); }

    // Starts the call; the answer arrives once virtual time has moved far enough.
    std::shared_ptr<std::optional<MCPToolResult>> start(std::string tool, std::string_view arguments = "{}") {
        // Shared with the callback, so an answer that comes late still has somewhere to go. The
        // pointer itself is never null here; the optional inside stays empty until the tool
        // answers, which is why tests check *answer.
        auto answer = std::make_shared<std::optional<MCPToolResult>>();
        tools->call(std::move(tool), JSONValue::parse(arguments), [answer](MCPToolResult r) { *answer = std::move(r); });
        // Runs what is ready without moving the clock, so a tool that need not wait has answered
        // by the time start returns.
        main.runUntilIdle();
        return answer;
    }
    // Calls and lets up to `within` of virtual time pass for the answer.
    MCPToolResult call(std::string tool, std::string_view arguments = "{}", Seconds within = Seconds(120)) {
        auto answer = start(std::move(tool), arguments);
        // Time moves in steps of 10 ms and stops at the answer, so the clock does not run on past
        // it and a short `within` can prove that a tool was quick.
        for (double waited = 0; !*answer && waited < within.count(); waited += 0.01)
            main.advance(Seconds(0.01));
        EXPECT_TRUE(answer->has_value()) << "no answer in time";
        // A missing answer becomes an error result, so the test goes on to a readable failure
        // instead of reading an empty optional.
        return answer->value_or(MCPToolResult::error("<no answer>"));
    }
    UIElement label(std::string text, Rect bounds, bool clickable = false, bool recognized = false) {
        UIElement e;
        e.text = std::move(text);
        // The class decides how the element is described: the recognised-text class reads "text on
        // screen", where a Button from the layout reads "Button".
        e.className = recognized ? std::string(UIElement::recognizedTextClass) : "android.widget.TextView";
        e.isClickable = clickable;
        e.bounds = bounds;
        return e;
    }
    static std::string dumpOf(std::string_view nodes) {
        return "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?><hierarchy rotation=\"0\">" +
               std::string(nodes) + "</hierarchy>";
    }
};

TEST_F(PhoneToolsTest, ConnectPhoneListsReadyPhonesAndWaitsForThePicture) {
    // One phone has a model whose underscore is shown as a space, one is not authorised and must
    // be left out, and one has no model and is listed by its serial.
    host.devices = {{"R58M", AndroidDevice::State::device, "Galaxy_S21", std::nullopt, false},
                    {"EMU1", AndroidDevice::State::unauthorized, "Pixel", std::nullopt, false},
                    {"0A1B", AndroidDevice::State::device, std::nullopt, std::nullopt, false}};
    // A phone argument of nothing but blanks counts as none, so the tool lists the phones.
    EXPECT_EQ(call("connect_phone", R"({"phone":" \t "})").joinedText(),
              "Phones you can connect, pass one as phone:\n- Galaxy S21 (Android, can be driven)\n"
              "- 0A1B (Android, can be driven)");
    // Names are compared as they are listed, with the space, so the raw model spelling with an
    // underscore finds nothing.
    EXPECT_EQ(call("connect_phone", R"({"phone":"galaxy_s21"})").joinedText(),
              "No phone called galaxy_s21. Call connect_phone without phone to list them.");
    EXPECT_EQ(call("connect_phone", R"({"phone":"pixel"})").joinedText(),
              "No phone called pixel. Call connect_phone without phone to list them.")
        << "a phone waiting for authorisation is not offered";

    // Surrounding blanks and letter case are ignored. The connect request goes out before any time
    // has passed, and the tool then waits for the phone.
    auto answer = start("connect_phone", R"({"phone":"\tGALAXY S21 "})");
    EXPECT_EQ(host.actions, std::vector<std::string>{"connect R58M"});
    main.advance(Seconds(0.3));
    // The fake does not connect by itself, so the phone is made to appear here, 0.3 s into the
    // wait; the tool must notice within the next 0.1 s.
    host.streamAndroid();
    host.model = "SM-G991B";
    main.advance(Seconds(0.1));
    ASSERT_TRUE(*answer);
    EXPECT_FALSE((*answer)->isError);
    EXPECT_EQ((*answer)->joinedText().substr(0, 35), "phone: SM-G991B\ncontrol: android\nsc");

    // Puts the connection back to connecting, or the phone streaming from the case above would
    // count as success. There is no answer at 29.9 s, and there is one at 30.1 s.
    host.connection = {PhoneConnectionState::Kind::connecting, "0A1B"};
    answer = start("connect_phone", R"({"phone":"0a1b"})");
    main.advance(Seconds(29.9));
    EXPECT_FALSE(*answer);
    main.advance(Seconds(0.2));
    ASSERT_TRUE(*answer);
    EXPECT_EQ((*answer)->joinedText(), "The phone did not connect in 30 s: Connecting.");

    host.devices.clear();
    EXPECT_EQ(call("connect_phone").joinedText(), "No phones found. Ask the user to plug in a phone or boot a simulator.");

    // Without the Mirroring app, asking for it gives its own sentence and starts nothing.
    host.actions.clear();
    const MCPToolResult mirroring = call("connect_phone", R"({"phone":"iPhone Mirroring"})");
    EXPECT_TRUE(mirroring.isError);
    EXPECT_EQ(mirroring.joinedText(), "iPhone Mirroring is not open. Ask the user to open it and unlock the iPhone.");
    EXPECT_TRUE(host.actions.empty());
}

TEST_F(PhoneToolsTest, ConnectPhoneListsAndConnectsSimulatorsMirroringAndACabledIPhone) {
    host.devices = {{"R58M", AndroidDevice::State::device, "Galaxy_S21", std::nullopt, false}};
    // The second simulator has no runtime name and is listed as plain "Simulator". The third is
    // not running, yet it is still offered, marked "Click to start".
    host.simulatorList = {{"8E2F-AAAA", "iPhone 16", "iOS 18.2", {18, 2}, true},
                          {"8E2F-BBBB", "iPhone SE", "", {}, true},
                          {"8E2F-CCCC", "iPad Pro", "iOS 17.5", {17, 5}, false},
                          {"8E2F-DDDD", "Ölçer iPhone", "iOS 18.2", {18, 2}, true}};
    host.mirroringRunning = true;
    host.iPhoneName = "Ann's iPhone";
    EXPECT_EQ(call("connect_phone").joinedText(),
              "Phones you can connect, pass one as phone:\n"
              "- Galaxy S21 (Android, can be driven)\n"
              "- iPhone 16 (iOS 18.2 Simulator, can be driven)\n"
              "- iPhone SE (Simulator, can be driven)\n"
              "- iPad Pro (Click to start, can be driven)\n"
              "- Ölçer iPhone (iOS 18.2 Simulator, can be driven)\n"
              "- iPhone Mirroring (your iPhone through the Mirroring app, can be driven)\n"
              "- Ann's iPhone (iPhone by cable, view only)");

    // Returns the first action the call logged, or an empty string if nothing was connected. The
    // log is cleared first so that an earlier connect cannot pass for this one, and the tool's
    // answer is ignored.
    const auto connects = [&](std::string_view arguments) {
        host.actions.clear();
        host.connection = {PhoneConnectionState::Kind::streaming, "x"};
        call("connect_phone", arguments);
        return host.actions.empty() ? std::string() : host.actions.front();
    };
    EXPECT_EQ(connects(R"({"phone":" IPAD PRO "})"), "connect simulator 8E2F-CCCC");
    // A simulator can be named by its identifier as well, again in either case.
    EXPECT_EQ(connects(R"({"phone":"8e2f-aaaa"})"), "connect simulator 8E2F-AAAA");
    EXPECT_EQ(connects(R"({"phone":"IPHONE MIRRORING"})"), "connect mirroring");
    EXPECT_EQ(connects(R"({"phone":"ann's iphone"})"), "connect iPhone");
    // Letters beyond ASCII are lower-cased on both sides too.
    EXPECT_EQ(connects(R"({"phone":"ÖLÇER IPHONE"})"), "connect simulator 8E2F-DDDD");
    // The sentence quotes the name after trimming and lower-casing, so the capital É comes back
    // small.
    EXPECT_EQ(call("connect_phone", R"({"phone":"ÉCRAN"})").joinedText(),
              "No phone called écran. Call connect_phone without phone to list them.");

    // With the app closed, the name that connected a moment ago is refused.
    host.mirroringRunning = false;
    EXPECT_EQ(call("connect_phone", R"({"phone":"iPhone Mirroring"})").joinedText(),
              "iPhone Mirroring is not open. Ask the user to open it and unlock the iPhone.");
}

TEST_F(PhoneToolsTest, AppToolsOnTheAppleKinds) {
    host.installedApps = {{"com.example.my-app", "My App"}, {"Notes", "Notes"}};
    host.streamApple({.hasSimulatorSession = true}, "iPhone 16");
    // Without a package, restart_app relies on the app that open_app remembered, and none has been
    // opened yet.
    EXPECT_EQ(call("restart_app").joinedText(),
              "Mirovan does not know which app to restart. Call open_app first or pass package.");
    EXPECT_EQ(call("open_app", R"({"app":"My App"})").joinedText(),
              "Opened My App (com.example.my-app). restart_app and replay_take will use this app.");
    EXPECT_EQ(call("restart_app").joinedText(), "Restarted com.example.my-app.");
    // Unlike restart_app, app_language does not fall back on the remembered app. It wants the one
    // in the foreground, and the host reports none.
    EXPECT_EQ(call("app_language", R"({"language":"uk-UA"})").joinedText(),
              "No app on screen. Open the app first or pass package.");
    // A replay restarts the simulator's app by its bundle identifier too.
    tools->takeSteps = {TakeStep{TakeStep::Tap{{100, 100}}}};
    // One tap is enough to have something to replay. The host has no onToggleRecording, so the
    // recorder stays idle after the press and the tool gives up; the restart and the press are
    // still logged.
    EXPECT_EQ(call("replay_take").joinedText(), "Recording did not start in time.");

    host.streamApple({.isMirroring = true, .accessibilityTrusted = true}, "iPhone Mirroring");
    EXPECT_EQ(call("open_app", R"({"app":"Notes"})").joinedText(),
              "Opened Notes through Spotlight. Check the screen; restart_app and replay_take cannot restart apps on "
              "iPhone Mirroring.");
    EXPECT_EQ(call("restart_app").joinedText(), "Restarting apps needs an Android phone or an iOS Simulator.");
    // The first restart comes from restart_app and the second from replay_take. The calls made
    // under iPhone Mirroring add nothing.
    EXPECT_EQ(host.actions, (std::vector<std::string>{"restart com.example.my-app", "restart com.example.my-app",
                                                      "toggle recording"}));
}

TEST_F(PhoneToolsTest, ScreenshotScalesTheLongSideTo1280AndNamesTheScale) {
    // Nothing has been streamed yet, so the host has no picture to hand out.
    EXPECT_EQ(call("screenshot").joinedText(), "No phone frame yet. Connect a phone first.");
    host.streamAndroid(1080, 2400);
    const MCPToolResult shot = call("screenshot");
    ASSERT_FALSE(shot.isError);
    EXPECT_EQ(shot.joinedText(),
              "Screen 1080x2400 device pixels. The image is scaled by 0.533; divide image coordinates by it to tap.");
    ASSERT_EQ(host.encodedScales.size(), 1u);
    // 1280 / 2400 = 0.5333, and 1080 times that is 576. The cast cuts off instead of rounding, so
    // even a slightly smaller scale would show up as 575 or 1279.
    EXPECT_EQ(static_cast<int>(1080 * host.encodedScales[0]), 576);
    EXPECT_EQ(static_cast<int>(2400 * host.encodedScales[0]), 1280);
    EXPECT_EQ(shot.content.size(), 2u);

    // A long side of exactly 1280 is left at full size.
    host.showPicture(720, 1280, 0);
    EXPECT_NE(call("screenshot").joinedText().find("scaled by 1.000;"), std::string::npos);
}

TEST_F(PhoneToolsTest, UiElementsReadsTheLayoutAndFallsBackToThePictureWhenTheDumpIsNoLayout) {
    EXPECT_EQ(call("ui_elements").joinedText(), "No phone is connected.");
    host.streamAndroid();
    // Both sources have something to offer, so the next answer shows that the layout is preferred
    // over the picture.
    host.recognizedText = {label("Stats", {{300, 2250}, {100, 50}}, false, true)};
    host.layoutOutput = dumpOf(
        "<node text=\"Add &quot;item&quot;\" class=\"android.widget.Button\" clickable=\"true\" "
        "bounds=\"[0,0][100,50]\"/>");
    // The quotes are decoded from the XML and then escaped again for the answer. The class is cut
    // to its last part, and [0,0][100,50] has its centre at (50,25).
    EXPECT_EQ(call("ui_elements").joinedText(),
              "Read from the app layout:\n1. text=\"Add \\\"item\\\"\" Button clickable center=(50,25)");

    const std::string picture = "Read from text recognition:\n1. text=\"Stats\" text on screen center=(350,2275)";
    // Four outputs that give no elements: an error message, a hierarchy without nodes, 15 MiB of
    // blanks inside a hierarchy, and nothing at all. The answer must be the same each time.
    for (const std::string& output : {std::string("ERROR: could not get idle state.\n"), dumpOf(""),
                                      dumpOf(std::string(15 * 1024 * 1024, ' ')), std::string()}) {
        host.layoutOutput = output;
        // Only the first 40 characters go into the failure message, because one of the outputs is
        // megabytes long.
        EXPECT_EQ(call("ui_elements").joinedText(), picture) << output.substr(0, 40);
    }
    host.recognizedText.clear();
    EXPECT_EQ(call("ui_elements").joinedText(), "Nothing readable on screen. Use screenshot instead.");
}

TEST_F(PhoneToolsTest, TapChecksThePointHoldsAtLeast70MsAndRecordsTheRequestedHold) {
    // The coordinates are checked before the connection: with no phone the screen has no size, so
    // the point is refused as being outside it.
    EXPECT_EQ(call("tap", R"({"x":10,"y":10})").joinedText(),
              "x and y are required, in device pixels within the screen.");
    host.streamAndroid();
    // Negative, missing, given as a string, and one pixel past the height of 2400. The far edge
    // itself is accepted, as x 1080 shows below.
    for (const auto* bad : {R"({"x":-1,"y":10})", R"({"x":10})", R"({"x":"10","y":10})", R"({"x":10,"y":2401})"})
        EXPECT_EQ(call("tap", bad).joinedText(), "x and y are required, in device pixels within the screen.") << bad;

    ASSERT_FALSE(call("start_rehearsal").isError);
    // The answer cuts 1200.7 to 1200, but the recorded step keeps the fraction. The finger stays
    // down for 70 ms although 10 were asked for, and the step keeps the 10.
    EXPECT_EQ(call("tap", R"({"x":1080,"y":1200.7,"hold_ms":10})").joinedText(), "Tapped 1080,1200.");
    ASSERT_EQ(host.touches.size(), 2u);
    EXPECT_EQ(host.touches[0].phase, TouchPhase::down);
    EXPECT_EQ(host.touches[1].phase, TouchPhase::up);
    EXPECT_NEAR(host.touches[1].at - host.touches[0].at, 0.070, 0.001);

    host.touches.clear();
    // The huge hold is cut to 10 s, and here the step records the bounded value, 10000 ms, not the
    // one requested.
    call("tap", R"({"x":5,"y":5,"hold_ms":1e30})");
    ASSERT_EQ(host.touches.size(), 2u);
    EXPECT_NEAR(host.touches[1].at - host.touches[0].at, 10.0, 0.001) << "a hold is bounded like wait";

    ASSERT_EQ(tools->takeSteps.size(), 2u);
    EXPECT_EQ(tools->takeSteps[0], (TakeStep{TakeStep::Tap{{1080, 1200.7}, 10}}));
    EXPECT_EQ(tools->takeSteps[1], (TakeStep{TakeStep::Tap{{5, 5}, 10000}}));
}

TEST_F(PhoneToolsTest, SwipeSendsPacedMovesEndingOnTheTarget) {
    host.streamAndroid();
    struct Case {
        std::string_view arguments;
        size_t moves;
    };
    // The counts fit one move per 16 ms: 625 moves make 10 s, the most that 99999 gets. A very
    // short swipe still has 3 moves, and a duration that is not a number gives the same 25 as
    // leaving it out.
    for (const Case c : {Case{R"({"from_x":0,"from_y":0,"to_x":100,"to_y":200})", 25},
                         Case{R"({"from_x":0,"from_y":0,"to_x":100,"to_y":200,"duration_ms":10})", 3},
                         Case{R"({"from_x":0,"from_y":0,"to_x":100,"to_y":200,"duration_ms":"fast"})", 25},
                         Case{R"({"from_x":0,"from_y":0,"to_x":100,"to_y":200,"duration_ms":99999})", 625}}) {
        host.touches.clear();
        EXPECT_EQ(call("swipe", c.arguments).joinedText(), "Swiped from 0,0 to 100,200.");
        ASSERT_EQ(host.touches.size(), c.moves + 2) << c.arguments;
        EXPECT_EQ(host.touches.front().phase, TouchPhase::down);
        // Index 0 is the press, so index c.moves is the last move. It must land on the target
        // itself, before the finger lifts.
        EXPECT_EQ(host.touches[c.moves].point, (Point{100, 200}));
        EXPECT_EQ(host.touches.back().phase, TouchPhase::up);
    }

    // Cancelled halfway (the program quits), the swipe still reaches its end and lifts the finger.
    host.touches.clear();
    start("swipe", R"({"from_x":0,"from_y":0,"to_x":100,"to_y":200,"duration_ms":1000})");
    main.advance(Seconds(0.5));
    ASSERT_FALSE(host.touches.empty());
    tools->cancelCalls();
    // The clock stays where it is, so the remaining moves must follow without further waiting. The
    // total is the same as for an uninterrupted second: 1000 / 16 gives 62 moves, plus press and
    // lift.
    main.runUntilIdle();
    ASSERT_EQ(host.touches.size(), 62u + 2);
    EXPECT_EQ(host.touches[62].point, (Point{100, 200}));
    EXPECT_EQ(host.touches.back().phase, TouchPhase::up);
}

TEST_F(PhoneToolsTest, TapTextTapsTheMatchOrTheIconAboveALabelThatDidNotReact) {
    host.streamAndroid();
    // Both nodes match the text regardless of case, and the clickable button is tapped although it
    // comes second. Its centre, 200.5 by 525.5, is rounded up to (201,526) in the answer and in
    // the touch alike.
    host.layoutOutput = dumpOf(
        "<node text=\"Settings\" class=\"android.widget.TextView\" bounds=\"[100,100][300,150]\"/>"
        "<node text=\"Settings\" class=\"android.widget.Button\" clickable=\"true\" bounds=\"[100,500][301,551]\"/>");
    EXPECT_EQ(call("tap_text", R"({"text":"settings","index":0})").joinedText(),
              "Tapped text=\"Settings\" Button clickable center=(201,526).");
    EXPECT_EQ(host.touches.front().point, (Point{201, 526}));

    EXPECT_EQ(call("tap_text", R"({"text":"  "})").joinedText(), "text is required.");
    EXPECT_EQ(call("tap_text", R"({"text":"Stats"})").joinedText(),
              "No element shows \"Stats\". Call ui_elements or screenshot to see what is on screen.");

    // A label read off a picture that does not change when tapped.
    host.layoutOutput.reset();
    // With no layout the label comes from the recognised text, centred at 300 + 50 = 350 and 60 +
    // 20 = 80. The fake's picture stays the same after the tap, so the label counts as not having
    // reacted.
    host.recognizedText = {label("Stats", {{300, 60}, {100, 40}}, false, true)};
    host.touches.clear();
    ASSERT_FALSE(call("start_rehearsal").isError);
    EXPECT_EQ(call("tap_text", R"({"text":"Stats"})").joinedText(),
              "Tapped text=\"Stats\" text on screen center=(350,80). The label did not react, so Mirovan tapped "
              "the icon above it at 350,0.");
    // Two taps of two touches each, so index 2 is the press on the icon: same x as the label, at
    // the top edge of the screen.
    ASSERT_EQ(host.touches.size(), 4u);
    EXPECT_EQ(host.touches[2].point, (Point{350, 0}));
    // The two taps are recorded as one step, which keeps the text, its index and the point where
    // the icon was tapped.
    EXPECT_EQ(tools->takeSteps, (std::vector<TakeStep>{TakeStep{TakeStep::TapText{"Stats", 1, {350, 0}}}}));
}

TEST_F(PhoneToolsTest, TypedTextCountsWhatAPersonSeesUpToTwoThousand) {
    host.streamAndroid();
    // Each case has more code points than visible characters. A flag is two, the family is several
    // people held together by joiners and counts as 1 beside the 3 of " ok", and a carriage return
    // with its line feed is a single character.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"text":"🇫🇷"})", "Typed 1 characters."},
        {R"({"text":"नमस्ते"})", "Typed 3 characters."},
        {R"({"text":"👩‍👩‍👧‍👦 ok"})", "Typed 4 characters."},
        {R"({"text":"\r\n"})", "Typed 1 characters."},
    };
    for (const auto& [arguments, answer] : cases)
        EXPECT_EQ(call("type_text", arguments).joinedText(), answer) << arguments;

    // These 2000 flags are 4000 code points and 16,000 bytes of UTF-8, yet they pass, so the limit
    // applies to visible characters. One plain letter over it is refused below.
    std::string flags;
    for (int i = 0; i < 2000; ++i)
        flags += "🇫🇷";
    EXPECT_EQ(call("type_text", R"({"text":")" + flags + "\"}").joinedText(), "Typed 2000 characters.");
    const MCPToolResult tooLong = call("type_text", R"({"text":")" + std::string(2001, 'a') + "\"}");
    EXPECT_TRUE(tooLong.isError);
    EXPECT_EQ(tooLong.joinedText(), "text is too long: type at most 2,000 characters per call; this one has 2001.");
}

TEST_F(PhoneToolsTest, TypingAndKeysFollowWhatThePhoneAccepts) {
    EXPECT_EQ(call("type_text", R"({"text":"hi"})").joinedText(), "No phone is connected. Ask the user to connect one.");
    host.streamAndroid();
    // Blanks are typed as they are; only empty text is refused.
    EXPECT_EQ(call("type_text", R"({"text":"   "})").joinedText(), "Typed 3 characters.");
    // The accent joins the e, and the skin tone, written as a surrogate pair, joins the thumb,
    // which leaves two characters.
    EXPECT_EQ(call("type_text", R"({"text":"e\u0301\uD83D\uDC4D\uD83C\uDFFD"})").joinedText(), "Typed 2 characters.");
    EXPECT_EQ(call("type_text", R"({"text":""})").joinedText(), "text is required.");
    const std::string tooLong = R"({"text":")" + std::string(2001, 'a') + "\"}";
    EXPECT_TRUE(call("type_text", tooLong).isError);

    EXPECT_EQ(call("press", R"({"key":"HOME"})").joinedText(), "Pressed home.");
    EXPECT_EQ(call("press", R"({"key":"spotlight"})").joinedText(),
              "key must be one of: back, home, recents, enter, delete.");
    // The refused texts and the unknown key must not have reached the phone, so only three actions
    // are logged.
    EXPECT_EQ(host.actions, (std::vector<std::string>{"type    ", "type e\u0301\U0001F44D\U0001F3FD", "press home"}));
}

TEST_F(PhoneToolsTest, WaitsAreClampedAndWaitForWatchesThePicture) {
    // Limited to 10.5 s of virtual time, so a wait that really lasted 30 s would fail here with no
    // answer.
    EXPECT_EQ(call("wait", R"({"seconds":30})", Seconds(10.5)).joinedText(), "Waited 10.0 s.");
    EXPECT_EQ(call("wait", R"({"seconds":-5})", Seconds(0.01)).joinedText(), "Waited 0.0 s.");
    // A cancelled wait answers at once with the same text.
    auto waited = start("wait", R"({"seconds":8})");
    main.advance(Seconds(1));
    tools->cancelCalls();
    // Time stands at 1 s when the wait is cancelled, and the answer still names the 8 s that were
    // asked for.
    main.runUntilIdle();
    ASSERT_TRUE(*waited);
    EXPECT_EQ((*waited)->joinedText(), "Waited 8.0 s.");

    host.streamAndroid();
    host.layoutOutput.reset();
    // Blank text means waiting for the picture to stop changing. This one is still from the start,
    // so the 0.8 s is the time it takes to be sure.
    EXPECT_EQ(call("wait_for", R"({"text":"   "})").joinedText(), "The screen settled after 0.8 s.");

    // The text shows up once the picture changed.
    auto answer = start("wait_for", R"({"text":"Added"})");
    main.advance(Seconds(1));
    EXPECT_FALSE(*answer);
    // Only the recognised text changes, so the tool has to read the screen again to find it. Part
    // of a label is enough: "Added" is found in "Item Added".
    host.recognizedText = {label("Item Added", {{0, 0}, {10, 10}}, false, true)};
    main.advance(Seconds(0.5));
    ASSERT_TRUE(*answer);
    EXPECT_EQ((*answer)->joinedText(), "\"Added\" appeared after 1.4 s.");

    // The text was not there to begin with, so its absence is reported without any waiting.
    EXPECT_EQ(call("wait_for", R"({"text":"Gone","gone":true})").joinedText(), "\"Gone\" disappeared after 0.0 s.");
    EXPECT_EQ(call("wait_for", R"({"text":"Never","timeout":0.1})").joinedText(),
              "\"Never\" did not appear within 0.9 s. Check the screen with screenshot.");
}

TEST_F(PhoneToolsTest, PackagesFromTheAgentMustBeAndroidPackageNames) {
    host.streamAndroid();
    EXPECT_EQ(call("restart_app", R"({"package":"a;touch /sdcard/x"})").joinedText(),
              "package must be an Android package name such as com.example.app.");
    // The j in the raw string's delimiter is needed because the JSON contains a bracket followed
    // by a quote, which would end an ordinary raw string too early.
    EXPECT_EQ(call("app_language", R"j({"language":"uk-UA","package":"$(reboot)"})j").joinedText(),
              "package must be an Android package name such as com.example.app.");
    EXPECT_EQ(call("restart_app").joinedText(),
              "Mirovan does not know which app to restart. Call open_app first or pass package.");
    host.installedApps = {{"com.example.groceries", "com.example.groceries"}};
    EXPECT_EQ(call("open_app", R"({"app":"com.example.groceries"})").joinedText(),
              "Opened com.example.groceries (com.example.groceries). restart_app and replay_take will use this app.");
    EXPECT_EQ(call("restart_app").joinedText(), "Restarted com.example.groceries.");
    // "system" in either case stands for the phone's own language and reaches the host as an empty
    // tag, hence the two spaces in the log below.
    EXPECT_EQ(call("app_language", R"({"language":"SYSTEM","package":"com.example.groceries"})").joinedText(),
              "com.example.groceries now uses the phone language.");
    // The refused packages left nothing behind: only the two accepted calls got as far as the
    // host.
    EXPECT_EQ(host.actions,
              (std::vector<std::string>{"restart com.example.groceries", "language  for com.example.groceries"}));
}

// A recorder that counts down for a second before it records, and takes a second to stop.
struct RecordingTest : PhoneToolsTest {
    RecordingTest() {
        host.streamAndroid();
        host.installedApps = {{"com.example.groceries", "Groceries"}};
        // Each press moves the recorder into a passing state at once and posts the final one for a
        // second later, so a tool that answered straight after the press would be caught out.
        host.onToggleRecording = [this] {
            if (host.recorder.isRunning()) {
                host.recorder = {RecorderStatus::Kind::stopping, 0};
                main.postAfter(Seconds(1), [this] {
                    host.recorder = {RecorderStatus::Kind::idle, 0};
                    // The clip appears together with the idle state, so a tool that looked for it
                    // while the recorder was stopping would find nothing.
                    host.lastClip = RecordedProject{"/videos/Take.mirovan", 12.34};
                });
            } else {
                host.recorder = {RecorderStatus::Kind::countingDown, 3};
                main.postAfter(Seconds(1), [this] { host.recorder = {RecorderStatus::Kind::recording, 0}; });
            }
        };
    }
};

TEST_F(RecordingTest, StartAndStopWaitForTheRecorder) {
    EXPECT_EQ(call("stop_recording").joinedText(), "Nothing is recording.");
    EXPECT_EQ(call("start_recording").joinedText(), "Recording. Perform the demo, then call stop_recording.");
    EXPECT_EQ(call("start_recording").joinedText(), "A recording is already running.");
    EXPECT_EQ(call("mark").joinedText(), "Marked this moment in the recording.");
    EXPECT_EQ(host.flags, 1);
    EXPECT_EQ(call("stop_recording").joinedText(), "Saved project: /videos/Take.mirovan\nDuration: 12.3 s");

    // From here a press only sets a failure and never starts the recorder, so the tool has to look
    // at the failure as well as the state.
    host.onToggleRecording = [this] { host.failure = "The disk is full."; };
    EXPECT_EQ(call("start_recording").joinedText(), "Recording failed: The disk is full.");
}

// The disk fills up while recording: status says so at once, and the stop reports the
// part kept on disk rather than a plain failure.
TEST_F(RecordingTest, AFullDiskWarnsWhileRecordingAndTheStopSaysWhatWasKept) {
    ASSERT_FALSE(call("start_recording").isError);
    host.warning = "The disk is full.";
    EXPECT_NE(call("status").joinedText().find("recording: recording\nrecording_warning: The disk is full.\n"),
              std::string::npos);
    // lastClip is not set here, so the path in the answer can only come from keptAfterFailure.
    host.onToggleRecording = [this] {
        host.recorder = {RecorderStatus::Kind::idle, 0};
        host.failure = "The disk is full.";
        host.keptClip = RecordedProject{"/videos/Take.mirovan", 20.04};
    };
    const MCPToolResult stopped = call("stop_recording");
    // Something was saved, so this is a success with a warning attached, not an error.
    EXPECT_FALSE(stopped.isError);
    EXPECT_EQ(stopped.joinedText(),
              "Saved project: /videos/Take.mirovan\nDuration: 20.0 s\nWarning: the recording stopped early (The disk "
              "is full.); what was recorded until then is kept.");

    // Nothing kept: a plain failure.
    host.recorder = {RecorderStatus::Kind::recording, 0};
    // The failure text is still set from the stop above, and with no clip kept it becomes the
    // whole answer.
    host.keptClip.reset();
    host.onToggleRecording = [this] { host.recorder = {RecorderStatus::Kind::idle, 0}; };
    EXPECT_EQ(call("stop_recording").joinedText(), "Recording failed: The disk is full.");
}

TEST_F(RecordingTest, ARehearsedTakeIsReplayedAsARecording) {
    EXPECT_EQ(call("replay_take").joinedText(), "Nothing to replay. Call start_rehearsal and perform the scenario first.");
    EXPECT_EQ(call("open_app", R"({"app":"Groceries"})").joinedText(),
              "Opened Groceries (com.example.groceries). restart_app and replay_take will use this app.");
    ASSERT_FALSE(call("start_rehearsal").isError);
    // These three calls are the three steps counted below. They also act on the host as they are
    // made, so its logs are cleared before the replay.
    call("tap", R"({"x":100,"y":100})");
    call("type_text", R"({"text":"Milk"})");
    call("mark");
    EXPECT_EQ(call("end_rehearsal").joinedText().substr(0, 31), "Rehearsal saved with 3 steps. A");
    EXPECT_EQ(call("end_rehearsal").joinedText(), "No rehearsal is running.");

    host.touches.clear();
    host.actions.clear();
    const MCPToolResult replay = call("replay_take");
    EXPECT_EQ(replay.joinedText(),
              "Replayed 3 steps.\nSaved project: /videos/Take.mirovan\nDuration: 12.3 s\n"
              "Next: polish, then scenes to check the take.");
    // The app restarts before the recorder is pressed, which keeps the restart out of the take,
    // and the typing falls between the two presses.
    EXPECT_EQ(host.actions, (std::vector<std::string>{"restart com.example.groceries", "toggle recording",
                                                      "type Milk", "toggle recording"}));
    EXPECT_EQ(host.touches.size(), 2u);
    EXPECT_EQ(host.keystrokes, 2);
    // The mark made while rehearsing added nothing because the recorder was idle, so this one
    // comes from the replay.
    EXPECT_EQ(host.flags, 1);
    EXPECT_EQ(tools->takeSteps.size(), 3u) << "the take stays for another replay";

    // A different start screen refuses before anything is recorded.
    host.showPicture(1080, 2400, 0);
    host.actions.clear();
    // The rehearsal began on a mid-grey picture and the screen is now black. Without a restart the
    // tool has to start from what is showing, so it refuses.
    EXPECT_EQ(call("replay_take", R"({"restart_app":false})").joinedText().substr(0, 47),
              "The screen does not match where the rehearsal s");
    EXPECT_TRUE(host.actions.empty());
}

}  // namespace
}  // namespace mirovan
