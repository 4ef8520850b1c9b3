/*
 * Checks how an Appearance travels through JSON and the settings store, and how it moves shots and
 * names its changed fields. Text goes through parseJson and decodeJson, and the result is compared
 * with a look built by hand. Inside an object decoding is lenient: a bad member, cue or shot falls
 * back or drops out alone, and numbers are pulled into range. A look built in code skips that step
 * until normalized() or save() runs, so hand-set values must already be in range to come back
 * equal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/CapturedWarnings.h"
#include "model/look/Appearance.h"
#include "platform/core/InMemorySettingsStore.h"

namespace mirovan {
namespace {

Appearance decoded(const char* text) { return decodeJson<Appearance>(parseJson(text)); }

// Shots made here differ in zoom alone, so comparing whole shots shows which one landed in a slot.
Shot shotWithZoom(double zoom) { return {zoom, {0.5, 0.5}, {0, 0}, 1}; }

Appearance lookWithEveryFieldChanged() {
    Appearance look;
    look.backgroundKind = BackgroundKind::motion;
    look.wallpaperBlur = 12.5;
    look.ambientIntensity = 0.4;
    look.ambientStyle = AmbientStyle::fill;
    look.ambientBase = {0.1, 0.2, 0.3, 0.4};
    look.gradientIndex = 5;
    look.motionIndex = 7;
    look.color = {0.5, 0.25, 0.125, 1};
    look.imagePath = "/home/user/Pictures/back ground.png";
    look.stagePhoneScale = 0.7;
    look.floatingScreenLength = 640;
    look.shadowIntensity = 0.3;
    look.alwaysOnTop = false;
    look.canvasAspect = CanvasAspect::portrait;
    look.stagePhoneOffset = {0.25, -0.125};
    look.frameSelection = FrameSelection::skin("pixel_9_pro");
    look.genericFrame = {12, 0.1, FrameFinish::sand};
    look.showsTouches = false;
    look.touchStyle = TouchStyle::dot;
    look.adaptsTouchColor = false;
    look.smoothsPointer = false;
    look.showsFrontCamera = false;
    look.touchColor = {1, 0, 0, 0.5};
    look.cleanStatusBar = true;
    look.statusBarClock = StatusBarClock::nineFortyOne;
    look.phoneTweaks.accent = PhoneAccent::green;
    look.silencesNotificationsWhileRecording = true;
    look.animationSpeed = AnimationSpeed::slow2x;
    look.screenProfile = ScreenProfile::tablet;
    look.zoomDepth = 2.5;
    look.cameraFeel = CameraFeel::cinematic;
    look.zoomAim = ZoomAim::pointer;
    look.phoneEntrance = PhoneEntrance::fly;
    look.exportFrameRate = RecordingFrameRate::oneTwenty;
    look.exportFormat = RecordingFormat::hevc;
    look.exportResolution = RecordingResolution::p2160;
    look.recordingCountdown = false;
    look.liveAutoZoom = true;
    look.recordsPhoneSound = true;
    look.recordsVoice = true;
    look.recordsWebcam = true;
    look.webcamDeviceID = "usb-cam-1";
    look.webcam.size = 0.3;
    look.shots[0] = shotWithZoom(2);
    look.shots[4] = shotWithZoom(1.5);
    // The id is random, so two calls give unequal looks. A test has to keep one look and compare
    // against that.
    look.cues.push_back({Uuid::random(), {CueAction::TypeText{"hello"}}});
    return look;
}

TEST(Appearance, WrittenAndReadBackIsEqual) {
    const Appearance look = lookWithEveryFieldChanged();
    const auto text = writeJson(encodeJson(look));
    EXPECT_EQ(decodeJson<Appearance>(parseJson(text)), look);
    // Every field differs from the default, so a field the coder skipped would show here.
    EXPECT_EQ(look.changedFieldNames(Appearance{}).size(), 45u);
}

// A missing format key reads as hevc, while a look made in code starts with h264, so the two
// defaults differ. Input that is no object is refused with an exception instead.
TEST(Appearance, EmptyObjectIsTheDefaultLookRecordedInHevc) {
    Appearance expected;
    expected.exportFormat = RecordingFormat::hevc;
    EXPECT_EQ(decoded("{}"), expected);
    EXPECT_THROW(decodeJson<Appearance>(Json::array()), JsonDecodeError);
}

TEST(Appearance, BadMembersFallBackOneByOne) {
    const auto look = decoded(R"({
        "recordingFrameRate": "120", "exportFormat": "h264", "touchStyle": "star",
        "ambientBase": {"red": 1, "green": 1, "blue": 1}, "alwaysOnTop": false,
        "stagePhoneOffset": [0.1], "cues": [{"id": "nope"}], "imagePath": null,
        "frameSelection": "Generic", "genericFrame": {"finish": "black"}, "phoneTweaks": {"rotation": "landscape"}
    })");
    const Appearance defaults;
    EXPECT_EQ(look.exportFrameRate, RecordingFrameRate::sixty);
    // The key is recordingFormat, so the h264 above is ignored and the value for a missing key
    // comes out.
    EXPECT_EQ(look.exportFormat, RecordingFormat::hevc);  // the field name is no key
    EXPECT_EQ(look.touchStyle, TouchStyle::ring);
    EXPECT_EQ(look.ambientBase, defaults.ambientBase);
    EXPECT_FALSE(look.alwaysOnTop);
    EXPECT_EQ(look.stagePhoneOffset, (Point{0, 0}));
    EXPECT_TRUE(look.cues.empty());
    EXPECT_EQ(look.imagePath, std::nullopt);
    EXPECT_EQ(look.frameSelection, FrameSelection::automatic());
    // Nested objects are filled in member by member: finish is read, and the two missing numbers
    // become 7 and 0.14.
    EXPECT_EQ(look.genericFrame, (GenericFrameStyle{7, 0.14, FrameFinish::black}));
    EXPECT_EQ(look.phoneTweaks.rotation, PhoneRotation::landscape);
    EXPECT_EQ(decoded(R"({"recordingFrameRate": 120})").exportFrameRate, RecordingFrameRate::oneTwenty);
    EXPECT_EQ(decoded(R"({"recordingFrameRate": 24})").exportFrameRate, RecordingFrameRate::sixty);
}

// One entry that cannot be read used to empty the whole list, and the next save wrote it empty.
TEST(Appearance, ABadCueOrShotCostsOnlyItself) {
    const std::string first = Uuid::random().text();
    const std::string second = Uuid::random().text();
    Json json = Json::object();
    // Entry 1 has an unreadable id and entry 2 an unreadable action, so both are dropped. Entry 3
    // only reuses the id of entry 0, so it is kept under a new id.
    json["cues"] = Json::array({
        {{"id", first}, {"action", {{"openApp", {{"_0", "com.example.one"}}}}}},
        {{"id", "nope"}, {"action", {{"openApp", {{"_0", "com.example.two"}}}}}},
        {{"id", second}, {"action", {{"airplaneMode", {{"_0", "sideways"}}}}}},
        {{"id", first}, {"action", {{"systemKey", {{"_0", "home"}}}}}},
    });
    const Json shot = encodeJson(shotWithZoom(2));
    // null is a valid empty slot and raises no warning. The object with a text zoom also reads as
    // empty but is reported.
    json["shots"] = Json::array({shot, {{"zoom", "deep"}}, nullptr, shot});

    CapturedWarnings warnings;
    const auto look = decodeJson<Appearance>(json);
    // Cues close up when one is dropped, so entry 3 arrives at index 1. Shots are bound to their
    // slot, so the one at index 3 stays there.
    ASSERT_EQ(look.cues.size(), 2u);
    EXPECT_EQ(look.cues[0].id.text(), first);
    EXPECT_EQ(look.cues[0].action, (CueAction{CueAction::OpenApp{"com.example.one"}}));
    EXPECT_EQ(look.cues[1].action, (CueAction{CueAction::PressKey{SystemKey::home}}));
    EXPECT_NE(look.cues[1].id, look.cues[0].id);  // the repeated id was renewed
    EXPECT_EQ(look.shots[0], shotWithZoom(2));
    EXPECT_EQ(look.shots[1], std::nullopt);
    EXPECT_EQ(look.shots[3], shotWithZoom(2));
    EXPECT_EQ(look.shots.size(), 9u);
    // Two cues and a shot left out, one id renewed: each said so.
    ASSERT_EQ(warnings.lines.size(), 4u);
    EXPECT_NE(warnings.lines[0].find("shots[1]"), std::string::npos) << warnings.lines[0];
    EXPECT_NE(warnings.lines[1].find("cues[1]"), std::string::npos) << warnings.lines[1];
    EXPECT_NE(warnings.lines[2].find("cues[2]"), std::string::npos) << warnings.lines[2];
    EXPECT_NE(warnings.lines[3].find("repeats the id"), std::string::npos) << warnings.lines[3];

    const Json saved = encodeJson(look);
    EXPECT_EQ(saved["cues"].size(), 2u);
    EXPECT_EQ(saved["shots"][3], shot);
}

// Finite numbers move to the nearest limit: blur 100 becomes 40 and -3 becomes 0. Exact comparison
// works because the result is the limit itself, not a calculated value.
TEST(Appearance, DecodingNormalizes) {
    struct Case {
        const char* json;
        double Appearance::*field;
        double expected;
    };
    const Case cases[] = {
        {R"({"wallpaperBlur": 100})", &Appearance::wallpaperBlur, 40},
        {R"({"wallpaperBlur": -3})", &Appearance::wallpaperBlur, 0},
        {R"({"zoomDepth": 5})", &Appearance::zoomDepth, 3.0},
        {R"({"stagePhoneScale": 0.2})", &Appearance::stagePhoneScale, 0.5},
        {R"({"ambientIntensity": 0})", &Appearance::ambientIntensity, 0.2},
        {R"({"shadowIntensity": 2})", &Appearance::shadowIntensity, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decoded(c.json).*c.field, c.expected) << c.json;
    EXPECT_EQ(decoded(R"({"gradientIndex": 40})").gradientIndex, 16);
    EXPECT_EQ(decoded(R"({"motionIndex": -2})").motionIndex, 0);
    EXPECT_EQ(decoded(R"({"motionIndex": 99})").motionIndex, 15);
    EXPECT_EQ(decoded(R"({"stagePhoneOffset": [0.9, -0.7]})").stagePhoneOffset, (Point{0.5, -0.5}));

    // A length of zero or less is not clamped but means no length, and its key is then left out
    // when writing.
    for (const char* length : {R"({"floatingScreenLength": 0})", R"({"floatingScreenLength": -5})"}) {
        const auto look = decoded(length);
        EXPECT_EQ(look.floatingScreenLength, std::nullopt);
        EXPECT_FALSE(encodeJson(look).contains("floatingScreenLength"));
    }
    // JSON has no notation for NaN or infinity, so these are set directly and normalized by hand.
    Appearance unnormalized;
    unnormalized.zoomDepth = NAN;
    unnormalized.stagePhoneOffset = {INFINITY, 0.2};
    unnormalized.floatingScreenLength = INFINITY;
    const auto normal = unnormalized.normalized();
    // NaN has no nearest limit and becomes 1.8. An infinite coordinate becomes 0, not the limit
    // 0.5, and the other axis keeps its 0.2.
    EXPECT_EQ(normal.zoomDepth, 1.8);
    EXPECT_EQ(normal.stagePhoneOffset, (Point{0, 0.2}));
    EXPECT_EQ(normal.floatingScreenLength, std::nullopt);
}

TEST(Appearance, ShotListsAlwaysHaveNineSlots) {
    const auto shot = R"({"zoom":2,"focus":[0.5,0.5],"phoneOffset":[0,0],"phoneScale":1})";
    std::string three = std::string(R"({"shots":[)") + shot + ",null," + shot + "]}";
    auto look = decoded(three.c_str());
    ASSERT_EQ(look.shots.size(), 9u);
    EXPECT_TRUE(look.shots[0] && !look.shots[1] && look.shots[2] && !look.shots[3]);

    std::string twelve = R"({"shots":[)";
    for (int i = 0; i < 12; ++i)
        twelve += std::string(i ? "," : "") + shot;
    EXPECT_EQ(decoded((twelve + "]}").c_str()).shots.size(), 9u);

    // The second shot lacks everything but zoom. A partial shot is not filled in from defaults;
    // its whole slot reads as empty.
    std::string broken = std::string(R"({"shots":[)") + shot + R"(,{"zoom":2}]})";
    const auto kept = decoded(broken.c_str()).shots;
    ASSERT_EQ(kept.size(), 9u);
    EXPECT_EQ(kept[0], shotWithZoom(2));
    EXPECT_EQ(kept[1], std::nullopt);

    const Json written = encodeJson(Appearance{});
    EXPECT_EQ(written["shots"], Json(std::vector<Json>(9, nullptr)));
    EXPECT_FALSE(written.contains("imagePath"));
    EXPECT_FALSE(written.contains("floatingScreenLength"));
    // The 45 fields less the two optionals left out when empty. A new field changes this number
    // too.
    EXPECT_EQ(written.size(), 43u);
    // The default has to be written out, since a missing key would be read back as hevc.
    EXPECT_EQ(written["recordingFormat"], "h264");
}

TEST(Appearance, StoresInTheSettings) {
    InMemorySettingsStore store;
    // An empty store gives the h264 look made in code, not the hevc one that an empty object
    // decodes to.
    EXPECT_EQ(Appearance::load(store), Appearance{});

    Appearance look = lookWithEveryFieldChanged();
    look.wallpaperBlur = 99;  // saving normalizes first
    Appearance::save(look, store);
    EXPECT_EQ(Appearance::load(store), look.normalized());

    // A look that cannot be encoded leaves the stored one in place.
    Appearance broken;
    // Normalizing does not repair a colour, so the NaN reaches the encoder and nothing is written.
    // save returns without throwing.
    broken.color.red = NAN;
    Appearance::save(broken, store);
    EXPECT_EQ(Appearance::load(store), look.normalized());

    for (const char* text : {"not json", "[1,2]", "\"text\""}) {
        InMemorySettingsStore garbage;
        // This must be the key that load reads; under another one the store would count as empty
        // and give the same default.
        garbage.setString("appearance.v1", text);
        EXPECT_EQ(Appearance::load(garbage), Appearance{}) << text;
    }
}

TEST(Appearance, ShotSlots) {
    Appearance look;
    EXPECT_EQ(look.firstEmptyShotSlot(), 1);
    for (auto& slot : look.shots)
        slot = shotWithZoom(2);
    EXPECT_EQ(look.firstEmptyShotSlot(), std::nullopt);

    const Shot a = shotWithZoom(1.1), b = shotWithZoom(1.2), c = shotWithZoom(1.3);
    // Puts a, b and c in slots 1, 3 and 5, counted from 1 as moveShot does. moveShot changes the
    // look in place, so each case needs a fresh one.
    const auto withGaps = [&] {
        Appearance gapped;
        gapped.shots[0] = a;
        gapped.shots[2] = b;
        gapped.shots[4] = c;
        return gapped;
    };
    const auto packed = [](std::vector<Shot> order) {
        std::vector<std::optional<Shot>> slots(9);
        for (size_t i = 0; i < order.size(); ++i)
            slots[i] = order[i];
        return slots;
    };
    struct Case {
        int from, to;
        std::vector<Shot> order;
    };
    // The target counts slots, gaps included, not filled shots. Moving a from 1 to 3 takes it past
    // empty slot 2 and b, giving b, a, c; counted in shots it would end last. Moving 3 to 3 still
    // closes the gaps, and 5 to 9 leaves c in slot 3.
    const Case cases[] = {{5, 2, {a, c, b}}, {1, 3, {b, a, c}}, {3, 3, {a, b, c}}, {5, 9, {a, b, c}}, {3, 1, {b, a, c}}};
    for (const auto& m : cases) {
        auto moved = withGaps();
        moved.moveShot(m.from, m.to);
        EXPECT_EQ(moved.shots, packed(m.order)) << m.from << " to " << m.to;
    }
    auto untouched = withGaps();
    // Slot 4 is empty, so nothing moves and even the gaps stay.
    untouched.moveShot(4, 1);
    EXPECT_EQ(untouched, withGaps());
}

TEST(Appearance, ChangedFieldNamesInDeclarationOrder) {
    Appearance look;
    EXPECT_TRUE(look.changedFieldNames(Appearance{}).empty());
    Appearance other;
    other.exportFormat = RecordingFormat::hevc;
    // Names are those of the C++ members, not the JSON keys, where this field is recordingFormat.
    EXPECT_EQ(other.changedFieldNames(look), std::vector<std::string>{"exportFormat"});
    other = look;
    other.zoomDepth = 2;
    // A change inside a nested value is reported under the outer field. It is set after zoomDepth
    // but listed before it.
    other.touchColor.alpha = 0.5;
    EXPECT_EQ(other.changedFieldNames(look), (std::vector<std::string>{"touchColor", "zoomDepth"}));
    other = look;
    other.floatingScreenLength = 300;
    EXPECT_EQ(other.changedFieldNames(look), std::vector<std::string>{"floatingScreenLength"});
}

}  // namespace
}  // namespace mirovan
