/*
 * Follows a change of appearance from the setter to where it is kept or used. AppearanceSettings
 * passes the new value to its save callback and then tells its observers; DeferredSave gathers
 * such saves and writes the newest after a quiet time or on a flush; AndroidDeviceSettings stores
 * a wish and then passes it to the phone. The LookFiles tests cover the other way in, a look
 * exported as JSON and applied back over the current appearance. Time moves only through
 * ManualExecutor::advance, so no test waits on the real clock.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

#include "model/look/AppearanceSettings.h"
#include "model/look/DeferredSave.h"
#include "model/look/LookPreset.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

struct Recorder {
    std::vector<Appearance> saved;
    int notifications = 0;
};

TEST(AppearanceSettings, EqualAssignmentSavesSilentlyAndInPlaceChangesAlwaysNotify) {
    Recorder recorder;
    AppearanceSettings settings(Appearance{}, [&](const Appearance& look) { recorder.saved.push_back(look); });
    auto connection = settings.observe([&](const Appearance& look) {
        ++recorder.notifications;
        EXPECT_EQ(look, recorder.saved.back());  // told after the save
    });

    // An equal value still reaches the save callback, once, but no observer hears of it.
    settings.setValue(Appearance{});
    EXPECT_EQ(recorder.notifications, 0);
    EXPECT_EQ(recorder.saved.size(), 1u);

    Appearance louder;
    louder.zoomDepth = 2.2;
    settings.setValue(louder);
    EXPECT_EQ(recorder.notifications, 1);
    EXPECT_EQ(settings.value().zoomDepth, 2.2);

    // update() changes the value in place and does not compare it with the old one, so even a
    // change to the same value saves and notifies. The three saves are the equal assignment, the
    // louder look and this one.
    settings.update([](Appearance& look) { look.cleanStatusBar = false; });  // already false
    EXPECT_EQ(recorder.notifications, 2);
    EXPECT_EQ(recorder.saved.size(), 3u);
}

TEST(DeferredSave, WritesTheNewestValueOnceAfterTheQuietTime) {
    ManualExecutor executor;
    std::vector<std::pair<int, double>> writes;
    const auto start = executor.now();
    DeferredSave<int> save(executor, Seconds(0.3), [&](const int& value) {
        writes.emplace_back(value, Seconds(executor.now() - start).count());
    });
    // Change i comes at (i - 1) × 0.1 s, and each comes before the 0.3 s of the one before it have
    // passed, so the wait starts over every time. The loop ends at 1.0 s with the write still due
    // at 1.2 s.
    for (int i = 1; i <= 10; ++i) {
        save.schedule(i);
        executor.advance(Seconds(0.1));
    }
    EXPECT_TRUE(writes.empty());
    // Moves the clock on to 2.0 s, past the due time. The write still has to see 1.2 s as now, so
    // the executor must run a task at its own time and not at the end of the advance.
    executor.advance(Seconds(1));
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].first, 10);
    EXPECT_NEAR(writes[0].second, 0.9 + 0.3, 1e-9);  // the tenth change came at 0.9 s
}

TEST(DeferredSave, QuittingWritesOnceAndFlushingTwiceWritesNothingMore) {
    ManualExecutor executor;
    Signal<> aboutToQuit;
    std::vector<int> writes;
    DeferredSave<int> save(executor, Seconds(0.3), [&](const int& value) { writes.push_back(value); }, &aboutToQuit);
    // With nothing scheduled yet, a flush has no value to write and must not call the callback.
    save.flush();
    EXPECT_TRUE(writes.empty());

    save.schedule(7);
    executor.advance(Seconds(0.1));
    // Both the quit signal and the timer due at 0.3 s could write the 7. A single entry after the
    // clock has passed that time shows that one of them leaves nothing for the other.
    aboutToQuit.notify();
    executor.advance(Seconds(1));
    EXPECT_EQ(writes, std::vector<int>{7});
    save.flush();
    EXPECT_EQ(writes, std::vector<int>{7});
}

TEST(DeferredSave, NothingRunsAfterItIsGone) {
    ManualExecutor executor;
    Signal<> aboutToQuit;
    int writes = 0;
    {
        // Destroyed with a value still pending, while the executor and the signal live on and
        // could both call back into it. The pending value is dropped, not written, so an owner
        // that wants to keep it has to flush first.
        DeferredSave<int> save(executor, Seconds(0.3), [&](const int&) { ++writes; }, &aboutToQuit);
        save.schedule(1);
    }
    executor.advance(Seconds(1));
    aboutToQuit.notify();
    EXPECT_EQ(writes, 0);
}

TEST(AppearanceSettings, TheApplicationHolderSavesToTheSettingsAfterAQuietTime) {
    ManualExecutor executor;
    InMemorySettingsStore store;
    // Declared before the settings, whose callback refers to it, so it is also destroyed after
    // them.
    DeferredSave<Appearance> save(executor, Seconds(0.3),
                                  [&](const Appearance& look) { Appearance::save(look, store); });
    AppearanceSettings settings(Appearance::load(store), [&](const Appearance& look) { save.schedule(look); });
    settings.update([](Appearance& look) { look.touchStyle = TouchStyle::glow; });
    // The update has only scheduled the save; the key must not appear before the quiet time is
    // over.
    EXPECT_FALSE(store.contains("appearance.v1"));
    // Advancing by exactly the quiet time is enough: a task due at the new time runs too.
    executor.advance(Seconds(0.3));
    EXPECT_EQ(Appearance::load(store).touchStyle, TouchStyle::glow);
}

// Takes the phone's place as the template argument of AndroidDeviceSettings and notes the order in
// which its setters are called.
struct FakeDevice {
    std::vector<std::string> calls;
    // Must be set before setWantsTweaks is called, which reads the stored look through it.
    AppearanceSettings* appearance = nullptr;
    void setWantsCleanStatusBar(bool) { calls.push_back("cleanStatusBar"); }
    void setWantsStatusBarClock(StatusBarClock) { calls.push_back("statusBarClock"); }
    void setWantsTweaks(const PhoneTweaks& tweaks) {
        // The look already holds the wish when the phone is asked.
        EXPECT_EQ(appearance->value().phoneTweaks, tweaks);
        calls.push_back("tweaks");
    }
    void setWantsAnimationSpeed(AnimationSpeed) { calls.push_back("animationSpeed"); }
    void setWantsScreenProfile(ScreenProfile) { calls.push_back("screenProfile"); }
};

TEST(AndroidDeviceSettings, StoresTheWishThenAppliesItToThePhone) {
    int saves = 0;
    AppearanceSettings appearance(Appearance{}, [&](const Appearance&) { ++saves; });
    FakeDevice device;
    device.appearance = &appearance;
    AndroidDeviceSettings<FakeDevice> settings{appearance, device};

    settings.setPhoneTweaks(PhoneTweaks{PhoneTextSize::large});
    settings.setStatusBarClock(StatusBarClock::nineFortyOne);
    settings.setScreenProfile(ScreenProfile::foldable);
    // This wish is only stored: it makes the fourth save, but the phone gets just the three calls
    // before it.
    settings.setSilencesNotificationsWhileRecording(true);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"tweaks", "statusBarClock", "screenProfile"}));
    EXPECT_EQ(saves, 4);
    EXPECT_TRUE(settings.silencesNotificationsWhileRecording());
    EXPECT_EQ(settings.screenProfile(), ScreenProfile::foldable);
}

// Gives each test a folder of its own, removed with all its contents afterwards.
class LookFiles : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time in separate
        // processes out of each other's files.
        m_folder = std::filesystem::temp_directory_path() /
                   ("mirovan-look-test-" + std::to_string(getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::filesystem::path file(const char* name) const { return m_folder / name; }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next line reads it.
    void write(const std::filesystem::path& path, const std::string& text) const { std::ofstream(path) << text; }

    std::filesystem::path m_folder;
};

// Where no picture a look file names is taken.
const LookFilePictures kNoPictures{};

TEST_F(LookFiles, ExportedLookAppliesBackWithoutTouchingTheRest) {
    Appearance look;
    look.backgroundKind = BackgroundKind::image;
    look.imagePath = "/pictures/stage.png";
    look.touchColor = {0, 0.5, 1, 1};
    look.motionIndex = 4;
    ASSERT_TRUE(AppearanceSettings::exportLook(look, file("My Look.mirovanlook")));
    const Json written = readJsonFile(file("My Look.mirovanlook"));
    // Pins the number of keys in the file, so a field added to the exported look has to be counted
    // here. The zoom depth belongs to the appearance but not to a look file.
    EXPECT_EQ(written.size(), 21u);
    EXPECT_FALSE(written.contains("zoomDepth"));

    // These values differ from the defaults and are not carried by a look file, so they show
    // whether applying one leaves the rest alone.
    Appearance current;
    current.zoomDepth = 2.8;
    current.cameraFeel = CameraFeel::snappy;
    current.shots[2] = Shot{};
    int notifications = 0;
    AppearanceSettings settings(current, [](const Appearance&) {});
    auto connection = settings.observe([&](const Appearance&) { ++notifications; });
    // Several fields change at once, yet observers are told once for the whole file.
    ASSERT_TRUE(settings.applyLookFile(file("My Look.mirovanlook"), kNoPictures).applied);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(settings.value().imagePath, std::nullopt);  // a picture is only the user's own pick
    EXPECT_EQ(settings.value().touchColor, look.touchColor);
    EXPECT_EQ(settings.value().motionIndex, 4);
    EXPECT_EQ(settings.value().zoomDepth, 2.8);
    EXPECT_EQ(settings.value().cameraFeel, CameraFeel::snappy);
    EXPECT_EQ(settings.value().shots, current.shots);

    // The same file again gives an equal look: no notification.
    ASSERT_TRUE(settings.applyLookFile(file("My Look.mirovanlook"), kNoPictures).applied);
    EXPECT_EQ(notifications, 1);

    Appearance withoutImage;
    AppearanceSettings::exportLook(withoutImage, file("plain.mirovanlook"));
    // Without a picture the key is left out altogether, not written as null.
    const Json plain = readJsonFile(file("plain.mirovanlook"));
    EXPECT_FALSE(plain.contains("imagePath"));
    EXPECT_TRUE(plain.contains("motionIndex"));
}

// A look file may come from anyone: the picture it names is taken only from the look
// file's own folder or the program's pictures folder, as a regular file that decodes
// (a relative name is the look file's folder's); any other keeps the user's own
// picture, and the user is told. A file without a picture clears it, as a look without
// one does.
TEST_F(LookFiles, ALookFilesPictureIsTakenOnlyFromItsOwnFolderOrThePrograms) {
    // Pictures › Mirovan, apart from the look file's folder.
    const std::filesystem::path program = m_folder.string() + " Pictures";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(file("elsewhere"));
    for (const auto& picture : {file("beside.png"), program / "saved.png", file("elsewhere") / "far.png"})
        write(picture, "a picture");
    write(file("notes.png"), "not a picture");
    // The link lies in the look file's own folder, and its target is accepted when named directly
    // in the cases below. It is refused for being a link.
    std::filesystem::create_symlink(file("elsewhere") / "far.png", file("linked.png"));
    // Stands in for decoding: a file counts as a picture if its first line says so. notes.png is a
    // regular file in the right folder and fails on this check alone.
    const LookFilePictures pictures{program, [](const std::filesystem::path& picture) {
                                        std::ifstream in(picture);
                                        std::string text;
                                        std::getline(in, text);
                                        return text == "a picture";
                                    }};
    const std::string refusal =
        "” wasn't applied: only a picture file in the look file's folder or in Pictures › "
        "Mirovan can be used.";
    // Each case holds the name in the look file, the path expected to be taken and the file name
    // expected in the refusal, empty where there is none. The long relative name starts in the
    // look file's folder, passes through it again and then climbs to etc/passwd beside it, so it
    // ends outside both folders.
    const std::tuple<std::string, std::optional<std::filesystem::path>, std::string> cases[] = {
        {file("beside.png").string(), file("beside.png"), ""},
        {"beside.png", file("beside.png"), ""},
        {(program / "saved.png").string(), program / "saved.png", ""},
        {"/etc/shadow", std::nullopt, "shadow"},
        {"../" + m_folder.filename().string() + "/elsewhere/../../etc/passwd", std::nullopt, "passwd"},
        {"elsewhere/far.png", file("elsewhere") / "far.png", ""},
        {"linked.png", std::nullopt, "linked.png"},
        {"notes.png", std::nullopt, "notes.png"},
        {"missing.png", std::nullopt, "missing.png"},
    };
    Appearance mine;
    mine.imagePath = "/home/me/Pictures/desk.png";
    for (const auto& [named, taken, refused] : cases) {
        // The name is set in the JSON itself, so the file can hold any text as its picture.
        Json preset = encodeJson(LookPreset::from(Appearance{}));
        preset["backgroundKind"] = "image";
        preset["imagePath"] = named;
        write(file("theirs.mirovanlook"), writeJson(preset));
        // Made anew for every case, so a picture taken in one is not the picture kept in the next.
        AppearanceSettings settings(mine, [](const Appearance&) {});
        const auto outcome = settings.applyLookFile(file("theirs.mirovanlook"), pictures);
        // A refused picture does not fail the look: the file still counts as applied and the
        // background kind still changes.
        EXPECT_TRUE(outcome.applied) << named;
        EXPECT_EQ(settings.value().backgroundKind, BackgroundKind::image) << named;
        EXPECT_EQ(settings.value().imagePath, taken ? taken->string() : *mine.imagePath) << named;
        // The message gives only the last part of the name: for /etc/shadow it says shadow.
        EXPECT_EQ(outcome.pictureRefusal,
                  refused.empty() ? std::nullopt : std::optional("The look's background picture “" + refused + refusal))
            << named;
    }

    Json preset = encodeJson(LookPreset::from(Appearance{}));
    write(file("plain.mirovanlook"), writeJson(preset));
    AppearanceSettings settings(mine, [](const Appearance&) {});
    const auto outcome = settings.applyLookFile(file("plain.mirovanlook"), pictures);
    EXPECT_EQ(settings.value().imagePath, std::nullopt);
    EXPECT_EQ(outcome.pictureRefusal, std::nullopt);
    // This folder lies beside m_folder, not inside it, so TearDown would leave it behind.
    std::filesystem::remove_all(program);
}

TEST_F(LookFiles, ReadingIsStrictButIgnoresExtraKeys) {
    Json preset = encodeJson(LookPreset::from(Appearance{}));
    preset.erase("motionIndex");
    preset["zoomDepth"] = 2;  // a whole saved look's extra keys
    write(file("no-motion.mirovanlook"), writeJson(preset));
    const auto imported = AppearanceSettings::importLook(file("no-motion.mirovanlook"));
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->motionIndex, std::nullopt);
    Appearance moved;
    moved.motionIndex = 9;
    // A look without a motion index sets it to 0; it does not keep the 9 the appearance had.
    EXPECT_EQ(imported->applied(moved).motionIndex, 0);

    // An index that is too high does not make the file invalid: it is brought down to 15 by the
    // time it is applied.
    preset["motionIndex"] = 99;
    write(file("far.mirovanlook"), writeJson(preset));
    AppearanceSettings settings(Appearance{}, [](const Appearance&) {});
    ASSERT_TRUE(settings.applyLookFile(file("far.mirovanlook"), kNoPictures).applied);
    EXPECT_EQ(settings.value().motionIndex, 15);

    // Each round drops one key from a preset that was accepted just above, so the missing key is
    // the only reason to refuse it.
    for (const char* key : {"touchColor", "frameSelection", "showsTouches"}) {
        Json broken = preset;
        broken.erase(key);
        write(file("broken.mirovanlook"), writeJson(broken));
        EXPECT_EQ(AppearanceSettings::importLook(file("broken.mirovanlook")), std::nullopt) << key;
    }
    Json badEnum = preset;
    // An unknown name for a style refuses the whole file instead of falling back to a default
    // style.
    badEnum["touchStyle"] = "sparkle";
    write(file("enum.mirovanlook"), writeJson(badEnum));
    EXPECT_FALSE(settings.applyLookFile(file("enum.mirovanlook"), kNoPictures).applied);
    write(file("garbage.mirovanlook"), "{not json");
    EXPECT_EQ(AppearanceSettings::importLook(file("garbage.mirovanlook")), std::nullopt);
    EXPECT_EQ(AppearanceSettings::importLook(file("missing.mirovanlook")), std::nullopt);
}

TEST_F(LookFiles, OnlyARegularFileOfALooksSizeIsRead) {
    // Reading a pipe would block for ever, a device would never end.
    ASSERT_EQ(mkfifo(file("pipe.mirovanlook").c_str(), 0600), 0);
    // A link is judged by what it leads to: this one and the link to /dev/zero are refused, while
    // the link to a regular look further down is read.
    std::filesystem::create_symlink(file("pipe.mirovanlook"), file("link-to-pipe.mirovanlook"));
    std::filesystem::create_symlink("/dev/zero", file("zero.mirovanlook"));
    const std::string look = writeJson(encodeJson(LookPreset::from(Appearance{})));
    write(file("huge.mirovanlook"), look);
    // Extends the file to 1 GiB with zero bytes after a valid look. The shift is done in off_t,
    // the type truncate takes.
    ASSERT_EQ(::truncate(file("huge.mirovanlook").c_str(), off_t{1} << 30), 0);
    for (const auto& path : {file("pipe.mirovanlook"), file("link-to-pipe.mirovanlook"), file("zero.mirovanlook"),
                             file("huge.mirovanlook"), m_folder})
        EXPECT_EQ(AppearanceSettings::importLook(path), std::nullopt) << path;

    // The user's own choice may be a link to a look.
    write(file("shared.mirovanlook"), look);
    std::filesystem::create_symlink(file("shared.mirovanlook"), file("chosen.mirovanlook"));
    EXPECT_NE(AppearanceSettings::importLook(file("chosen.mirovanlook")), std::nullopt);
}

TEST_F(LookFiles, UnwritableLooksFailSilently) {
    Appearance look;
    // JSON has no way to write NaN, so the export reports failure and must not leave a file
    // behind.
    look.color.green = NAN;
    EXPECT_FALSE(AppearanceSettings::exportLook(look, file("nan.mirovanlook")));
    EXPECT_FALSE(std::filesystem::exists(file("nan.mirovanlook")));
    // The export does not create a missing parent folder; it returns false.
    EXPECT_FALSE(AppearanceSettings::exportLook(Appearance{}, m_folder / "missing" / "x.mirovanlook"));
}

}  // namespace
}  // namespace mirovan
