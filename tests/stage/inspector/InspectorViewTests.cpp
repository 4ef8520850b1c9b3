/*
 * Drives the inspector view, and some of its sections alone, through their real controls. A test
 * typically opens the view on a tab, finds a section by its type, works a control and reads the
 * result from the look; others change the look, the device or the typing flag and expect the
 * widgets already there to follow. The fixture's look and settings are shared by whatever a test
 * builds, so they survive a reopened view, and its save counter reveals unwanted writes. Work
 * handed to a manual executor, such as finding skins or reading a wallpaper, waits until the test
 * runs that executor.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QToolButton>

#include <fstream>
#include <unistd.h>
#include "device/viewer/DeviceViewerModel.h"
#include "fakes/TemporaryHome.h"
#include "fakes/X11TestInput.h"
#include "media/MediaTestSupport.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/GeneratedSkin.h"
#include "model/look/AppearanceSettings.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/ManualExecutor.h"
#include "services/WallpaperProvider.h"
#include "stage/inspector/AndroidSection.h"
#include "stage/inspector/BackgroundSection.h"
#include "stage/inspector/BackgroundTile.h"
#include "stage/inspector/CurrentAppSection.h"
#include "stage/inspector/FrameStyleSection.h"
#include "stage/inspector/GradientTiles.h"
#include "stage/inspector/InspectorFixture.h"
#include "stage/inspector/InspectorTabPicker.h"
#include "stage/inspector/InspectorView.h"
#include "stage/inspector/LookPresetSection.h"
#include "stage/inspector/MotionTiles.h"
#include "stage/inspector/PhoneKeyboardSection.h"
#include "stage/inspector/PhoneSection.h"
#include "stage/inspector/ShortcutsSection.h"
#include "stage/inspector/StageCameraSection.h"
#include "stage/inspector/TouchesSection.h"
#include "stage/inspector/WallpaperAccessNote.h"
#include "stage/inspector/ZoomHint.h"
#include "stage/inspector/ZoomSection.h"
#include "stage/model/StagePhoneSizer.h"
#include "ui/SegmentedPicker.h"
#include "ui/ValueSlider.h"

namespace mirovan {
namespace {

// One drawn emulator skin, "pixel_test", whose screen has the shape of a 1080 × 2400 phone.
const std::filesystem::path& skinRoot() {
    static const test::TemporaryFolder folder;
    // A function-local static is initialised once, so the skin is written on the first call and
    // shared by later tests in the same process. Its 27 by 60 screen has the ratio 0.45, the same
    // as 1080 by 2400, and that ratio decides whether the skin fits a phone.
    static const bool written = (test::GeneratedSkin::write(folder / "pixel_test", true, 27, 60), true);
    (void)written;
    return folder.path();
}

// The view is the last member and so the first to be destroyed, while the frames, sizer and
// observed values handed to it are still alive. The look, settings and device belong to the base
// and outlive them all.
struct InspectorViewTest : inspectortest::StageInspectorFixture {
    // Sections carry no meta-object of their own, so they are told apart by their type.
    template <class Section>
    Section* section() const {
        // Searches only the form of the view now open. Null therefore means that the chosen tab
        // has no such section, and a pointer found earlier must not be used once the tab has
        // changed or open() has run again.
        for (QWidget* child : view->form()->findChildren<QWidget*>())
            if (auto* found = dynamic_cast<Section*>(child))
                return found;
        return nullptr;
    }
    void open() {
        // Calling this again replaces the view but keeps the look and settings, which is how the
        // tests imitate reopening the inspector. The services are filled by position, so their
        // order here has to match the struct.
        view = std::make_unique<InspectorView>(InspectorView::Services{
            look, settings, device, [this] { ++cameraRequests; }, install, [] {}, DeveloperSection::chooseAppFile, {},
            {}, frames, [this] { sizer.restoreDefaultSize(); }, PhoneKeyboardSection::Typing{typing, [this] { typing = !typing.get(); }}, activeShot});
    }

    int cameraRequests = 0;
    DeviceFrameService frames{executor, executor, {skinRoot()}, SkinMaskStore({})};
    StagePhoneSizer sizer{look};
    Observed<bool> typing{false};
    Observed<std::optional<int>> activeShot;
    std::function<Task<std::string>(std::filesystem::path)> install = [](std::filesystem::path) -> Task<std::string> {
        co_return "";
    };
    std::unique_ptr<InspectorView> view;
};

TEST_F(InspectorViewTest, TheStoredTabIsReadExactlyAndLeftAloneUntilAChoice) {
    struct Case {
        std::optional<SettingValue> stored;
        InspectorTab tab;
    };
    // The stored names differ from the labels on the picker: "style" is Look and "motion" is Live.
    // So "live" is unknown and falls back to Look, as does "Style" with its capital. The number 2
    // is refused too, although it is the position of Device, because only a string counts.
    const Case cases[] = {
        {std::nullopt, InspectorTab::look},
        {std::string("style"), InspectorTab::look},
        {std::string("motion"), InspectorTab::live},
        {std::string("device"), InspectorTab::device},
        {std::string("zoom"), InspectorTab::look},
        {std::string("live"), InspectorTab::look},
        {std::string("Style"), InspectorTab::look},
        {std::string(""), InspectorTab::look},
        {int64_t(2), InspectorTab::look},
    };
    for (const Case& c : cases) {
        // The settings carry over from one case to the next, so a case without a stored value has
        // to remove what the case before it left.
        if (c.stored)
            settings.setValue(kInspectorTabKey, *c.stored);
        else
            settings.remove(kInspectorTabKey);
        open();
        EXPECT_EQ(view->tab(), c.tab);
        EXPECT_EQ(view->picker().chosen(), int(c.tab));
        // Falling back must not repair the setting: after opening with "zoom" stored the view
        // shows Look, yet "zoom" is still what the settings hold. Only a choice by the user
        // writes.
        EXPECT_EQ(settings.value(kInspectorTabKey), c.stored);
    }
    EXPECT_EQ(view->picker().segment(0)->text(), "Look");
    EXPECT_EQ(view->picker().segment(1)->text(), "Live");
    EXPECT_EQ(view->picker().segment(2)->text(), "Device");
}

TEST_F(InspectorViewTest, ChoosingATabStoresItAndShowsItsSections) {
    open();
    ASSERT_NE(section<TouchesSection>(), nullptr);
    EXPECT_EQ(section<ZoomSection>(), nullptr);
    view->picker().segment(1)->click();
    // The choice is stored within the click, before any events run. The sections are swapped
    // later, which is why the tab itself is waited for.
    EXPECT_EQ(settings.stringValue(kInspectorTabKey), "motion");
    ASSERT_TRUE(x11test::pumpUntil([&] { return view->tab() == InspectorTab::live; }));
    EXPECT_NE(section<ZoomSection>(), nullptr);
    EXPECT_NE(section<ShortcutsSection>(), nullptr);
    EXPECT_EQ(section<TouchesSection>(), nullptr);
    view->picker().segment(2)->click();
    ASSERT_TRUE(x11test::pumpUntil([&] { return view->tab() == InspectorTab::device; }));
    EXPECT_NE(section<AndroidSection>(), nullptr);
    EXPECT_NE(section<CurrentAppSection>(), nullptr);
    EXPECT_EQ(settings.stringValue(kInspectorTabKey), "device");
    open();
    EXPECT_EQ(view->tab(), InspectorTab::device);
}

TEST_F(InspectorViewTest, LookChangesSetTheSameControlsInPlace) {
    settings.setString(kInspectorTabKey, "motion");
    open();
    ZoomSection* zoom = section<ZoomSection>();
    ASSERT_NE(zoom, nullptr);
    ValueSlider* depth = zoom->depth();
    depth->moveTo(3.0);
    EXPECT_EQ(look.value().zoomDepth, 3.0);
    depth->moveTo(1.3);
    EXPECT_EQ(look.value().zoomDepth, 1.3);

    // A change from elsewhere (a look file, an undo) moves the same slider.
    look.update([](Appearance& a) {
        a.zoomDepth = 2.2;
        a.cameraFeel = CameraFeel::cinematic;
    });
    // The same pointers show that the controls were updated and not rebuilt. A rebuild would take
    // a slider away from a user who is still dragging it.
    EXPECT_EQ(section<ZoomSection>(), zoom);
    EXPECT_EQ(zoom->depth(), depth);
    // A value set from the look may be off by the slider's own resolution. In the other direction
    // nothing is lost: moving to 1.3 put exactly 1.3 into the look.
    EXPECT_NEAR(depth->value(), 2.2, 0.002);
    EXPECT_EQ(zoom->feel()->currentText(), "Smooth");
    const int savesBefore = saves;
    // The menu's words are not the enum's names, cinematic being shown as "Smooth", so entries are
    // found by their text. The activated signal is sent by hand because setting a combo box's
    // index from code does not raise it.
    zoom->feel()->activated(zoom->feel()->findText("Snappy"));
    EXPECT_EQ(look.value().cameraFeel, CameraFeel::snappy);
    zoom->framing()->activated(zoom->framing()->findText("Pointer"));
    EXPECT_EQ(look.value().zoomAim, ZoomAim::pointer);
    zoom->zoomsOnTaps()->click();
    EXPECT_TRUE(look.value().liveAutoZoom);
    EXPECT_EQ(saves, savesBefore + 3);  // setting the controls from the look wrote nothing back
}

TEST_F(InspectorViewTest, TouchRowsHideWithTouchesAndKeepTheirValues) {
    open();
    TouchesSection* touches = section<TouchesSection>();
    ASSERT_NE(touches, nullptr);
    view->show();
    touches->preset(3)->click();
    EXPECT_EQ(look.value().touchColor, (RGBAColor{1, 0.55, 0.2, 1}));
    touches->style()->activated(touches->style()->findText("Glow"));
    touches->smoothMotion()->click();
    EXPECT_FALSE(look.value().smoothsPointer);

    touches->showTouches()->click();
    EXPECT_FALSE(look.value().showsTouches);
    // isVisibleTo asks whether the rows would show if the section did, so the answer does not
    // depend on the window really being on screen.
    EXPECT_FALSE(touches->touchRows()->isVisibleTo(touches));
    touches->showTouches()->click();
    EXPECT_TRUE(touches->touchRows()->isVisibleTo(touches));
    // Hiding the rows must only hide them. The glow style, the colour from preset 3 and the motion
    // switch turned off earlier all have to come back as they were, in the look and in the
    // controls.
    EXPECT_EQ(look.value().touchStyle, TouchStyle::glow);
    EXPECT_EQ(touches->style()->currentText(), "Glow");
    EXPECT_EQ(look.value().touchColor, (RGBAColor{1, 0.55, 0.2, 1}));
    EXPECT_FALSE(touches->smoothMotion()->isChecked());
}

TEST_F(InspectorViewTest, TheCameraSectionOffersSettingsOnlyWhileShown) {
    open();
    StageCameraSection* camera = section<StageCameraSection>();
    ASSERT_NE(camera, nullptr);
    view->show();
    EXPECT_FALSE(camera->cameraSettings()->isVisibleTo(camera));
    EXPECT_EQ(camera->footerText(), "Puts your face camera on the stage, for presenting and recording.");
    camera->showCamera()->click();
    EXPECT_TRUE(look.value().recordsWebcam);
    EXPECT_TRUE(camera->cameraSettings()->isVisibleTo(camera));
    EXPECT_TRUE(camera->footerText().startsWith("Drag your camera on the stage"));
    // Two clicks must give two requests: the button works again after its first use, and the
    // fixture's callback counts each call.
    camera->cameraSettings()->click();
    camera->cameraSettings()->click();
    EXPECT_EQ(cameraRequests, 2);
}

TEST_F(InspectorViewTest, ALookFileKeepsCuesAndShotsAndIsClampedWhenApplied) {
    // The process id keeps test processes running side by side from writing into the same folder.
    const auto folder = std::filesystem::temp_directory_path() / ("mirovan-look-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::path chosen;
    // Stands in for the file dialog, for saving and applying alike. It holds chosen by reference
    // and answers at once, so assigning chosen before a click decides which file that click uses.
    const auto choose = [&chosen](QWidget*, std::function<void(std::filesystem::path)> done) { done(chosen); };
    LookPresetSection presets(look, choose, choose);

    look.update([](Appearance& a) {
        a.gradientIndex = 3;
        a.cues.push_back(Cue{Uuid::random(), {CueAction::PressKey{SystemKey::home}}, {}});
        a.shots[0] = Shot{2, {0.5, 0.5}, {0, 0}, 1};
    });
    const Appearance before = look.value();
    chosen = folder / "Mine.mirovanlook";
    presets.saveButton()->click();
    ASSERT_TRUE(std::filesystem::exists(chosen));
    presets.applyButton()->click();
    EXPECT_EQ(look.value(), before);  // the same look, applied again, changes nothing

    // A file from elsewhere with values out of range: clamped; cues and shots stay.
    Json file = readJsonFile(chosen);
    // There are 17 gradients, so 40 is clamped to the last index, 16. The phone scale of 1.2 comes
    // down to 0.95, and the missing motionIndex has to end up as 0 without the file being refused.
    file["gradientIndex"] = 40;
    file["stagePhoneScale"] = 1.2;
    file.erase("motionIndex");
    chosen = folder / "Theirs.mirovanlook";
    writeJsonFile(chosen, file);
    presets.applyButton()->click();
    EXPECT_EQ(look.value().gradientIndex, 16);
    EXPECT_EQ(look.value().stagePhoneScale, 0.95);
    EXPECT_EQ(look.value().motionIndex, 0);
    EXPECT_EQ(look.value().cues, before.cues);
    EXPECT_EQ(look.value().shots, before.shots);

    // A file that is no look changes nothing.
    const Appearance applied = look.value();
    chosen = folder / "Broken.mirovanlook";
    // The object is cut off after its first key, so parsing fails and the look must stay whole,
    // not half applied. The unnamed stream closes at the end of the statement, which puts the text
    // on disk before the click.
    std::ofstream(chosen) << "{\"gradientIndex\": ";
    presets.applyButton()->click();
    EXPECT_EQ(look.value(), applied);
    std::filesystem::remove_all(folder);
}

// A look saved with its picture beside it brings the picture back when applied; one
// that names a picture elsewhere keeps the user's own and says so under the buttons.
TEST_F(InspectorViewTest, ALookFilesPictureBesideItComesBackAndAForeignOneIsRefusedAloud) {
    apptest::TemporaryHome home;  // Pictures › Mirovan is looked for there
    const auto folder = std::filesystem::temp_directory_path() / ("mirovan-look-picture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "elsewhere");
    QImage picture(8, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString((folder / "stage.png").string())));
    ASSERT_TRUE(picture.save(QString::fromStdString((folder / "elsewhere" / "far.png").string())));
    std::filesystem::path chosen;
    const auto choose = [&chosen](QWidget*, std::function<void(std::filesystem::path)> done) { done(chosen); };
    LookPresetSection presets(look, choose, choose);

    look.update([&](Appearance& a) {
        a.backgroundKind = BackgroundKind::image;
        a.imagePath = (folder / "stage.png").string();
    });
    chosen = folder / "With Picture.mirovanlook";
    presets.saveButton()->click();
    // Takes the picture out of the look first, so that only the saved file can bring it back.
    // Otherwise the checks after the apply would hold even if nothing had been read.
    look.update([](Appearance& a) {
        a.backgroundKind = BackgroundKind::gradient;
        a.imagePath.reset();
    });
    presets.applyButton()->click();
    EXPECT_EQ(look.value().backgroundKind, BackgroundKind::image);
    EXPECT_EQ(look.value().imagePath, (folder / "stage.png").string());
    EXPECT_FALSE(presets.notice()->isVisibleTo(&presets));

    Json foreign = readJsonFile(chosen);
    chosen = folder / "elsewhere" / "Theirs.mirovanlook";
    // The path is absolute and lies neither beside the look file nor in the Pictures folder. The
    // picture set before stays, and the notice names only the last part, "passwd", not the whole
    // path.
    foreign["imagePath"] = "/etc/passwd";
    writeJsonFile(chosen, foreign);
    presets.applyButton()->click();
    EXPECT_EQ(look.value().imagePath, (folder / "stage.png").string());
    EXPECT_TRUE(presets.notice()->isVisibleTo(&presets));
    EXPECT_EQ(presets.notice()->text(), QStringLiteral("The look's background picture “passwd” wasn't applied: only a "
                                                       "picture file in the look file's folder or in Pictures › "
                                                       "Mirovan can be used."));

    // A picture beside the look file that is not one is refused the same way.
    std::ofstream(folder / "elsewhere" / "fake.png") << "not a picture";
    // This name is relative and is looked up beside the look file, where the file does exist.
    // Place and extension are both right, so it is the content that gets it refused, and the
    // notice has to change to the new name.
    foreign["imagePath"] = "fake.png";
    writeJsonFile(chosen, foreign);
    presets.applyButton()->click();
    EXPECT_EQ(look.value().imagePath, (folder / "stage.png").string());
    EXPECT_TRUE(presets.notice()->text().contains(QStringLiteral("“fake.png”")));
    std::filesystem::remove_all(folder);
}

TEST_F(InspectorViewTest, GradientTilesShowSixUntilExpandedAndChooseTheGradient) {
    std::vector<std::filesystem::path> offered{"/pictures/beach.png"};
    int asked = 0;
    BackgroundSection background(look, nullptr, [&](QWidget*, std::function<void(std::filesystem::path)> chosen) {
        ++asked;
        chosen(offered.front());
    });
    background.show();
    GradientTiles& tiles = *background.gradients();
    // Starts from another kind with gradient 0 already set. The click on tile 0 below therefore
    // changes the kind but not the index, and a tile that acted only on a new index would miss it.
    look.update([](Appearance& a) {
        a.backgroundKind = BackgroundKind::motion;
        a.gradientIndex = 0;
    });
    const auto shown = [&] {
        std::vector<QString> names;
        for (BackgroundTile* tile : tiles.tiles())
            if (tile->isVisibleTo(&tiles))
                names.push_back(tile->toolTip());
        return names;
    };
    EXPECT_EQ(shown(), (std::vector<QString>{"Peach Haze", "Midnight", "Ember", "Lilac Dusk", "Rose Quartz", "Aurora"}));
    EXPECT_EQ(tiles.toggle()->text(), "Show All 17 Gradients");
    EXPECT_FALSE(tiles.tiles()[0]->isSelected());  // the kind is not gradient
    tiles.tiles()[0]->click();
    EXPECT_EQ(look.value().backgroundKind, BackgroundKind::gradient);
    EXPECT_EQ(look.value().gradientIndex, 0);
    EXPECT_TRUE(tiles.tiles()[0]->isSelected());
    EXPECT_TRUE(background.kindTile(BackgroundKind::gradient)->isChecked());
    EXPECT_TRUE(background.controls(BackgroundKind::gradient)->isVisibleTo(&background));
    EXPECT_FALSE(background.controls(BackgroundKind::color)->isVisibleTo(&background));

    // Index 12 lies beyond the six tiles shown at first, so its selection can be seen only after
    // expanding to all 17, indexes 0 to 16.
    look.update([](Appearance& a) { a.gradientIndex = 12; });
    tiles.toggle()->click();
    EXPECT_EQ(shown().size(), 17u);
    EXPECT_EQ(tiles.toggle()->text(), "Show Less");
    EXPECT_TRUE(tiles.tiles()[12]->isSelected());
    EXPECT_EQ(tiles.tiles()[12]->toolTip(), "Pearl");

    // A picture: asked for at once when there is none, then kept.
    background.kindTile(BackgroundKind::image)->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(look.value().imagePath, "/pictures/beach.png");
    EXPECT_EQ(look.value().backgroundKind, BackgroundKind::image);
    background.kindTile(BackgroundKind::color)->click();
    background.kindTile(BackgroundKind::image)->click();
    // Going to color and back leaves imagePath in the look, so the image kind finds a picture and
    // does not ask again.
    EXPECT_EQ(asked, 1);
}

TEST_F(InspectorViewTest, TheWallpaperNoteSaysWhenNoDesktopPictureCouldBeRead) {
    // Reads run on this executor and results return on the fixture's, so the test decides when
    // either side moves. onDisk is held by reference: while it is empty the provider finds no
    // desktop picture.
    ManualExecutor background;
    std::optional<WallpaperFile> onDisk;
    WallpaperProvider wallpaper({executor, background, [](const QScreen*) { return WallpaperRequest{}; },
                                 [&](const WallpaperRequest&) { return onDisk; },
                                 [](const WallpaperFile&) -> std::optional<QImage> {
                                     QImage picture(4, 4, QImage::Format_RGB32);
                                     picture.fill(Qt::green);
                                     return picture;
                                 }});
    const auto settle = [&] {
        // Work on one executor can post to the other, so the loop ends only after a pass in which
        // neither ran anything. The sum makes both run in each pass, where a logical "or" could
        // skip the second.
        while (background.runUntilIdle() + executor.runUntilIdle() > 0) {
        }
    };
    look.update([](Appearance& a) { a.backgroundKind = BackgroundKind::wallpaper; });
    open();
    // Reached as the user reaches it: the Look tab's background section.
    view->setTab(InspectorTab::look);
    // The local variable has the same name as the fixture's template, so the call needs "this" to
    // reach the member.
    auto* section = this->section<BackgroundSection>();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->wallpaperNote(), nullptr) << "without a wallpaper source there is nothing to say";

    view = std::make_unique<InspectorView>(InspectorView::Services{look,
                                                                   settings,
                                                                   device,
                                                                   [] {},
                                                                   install,
                                                                   [] {},
                                                                   DeveloperSection::chooseAppFile,
                                                                   {},
                                                                   {},
                                                                   frames,
                                                                   [] {},
                                                                   PhoneKeyboardSection::Typing{typing, [] {}},
                                                                   activeShot,
                                                                   &wallpaper});
    view->setTab(InspectorTab::look);
    view->show();
    WallpaperAccessNote* note = this->section<BackgroundSection>()->wallpaperNote();
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisibleTo(view.get())) << "nothing while the first read is under way";

    wallpaper.reload();
    settle();
    EXPECT_TRUE(note->isVisibleTo(view.get()));
    EXPECT_EQ(note->text(), "Approximate wallpaper.");

    onDisk = WallpaperFile{"/w/desk.png", 10, 1, {}};
    wallpaper.reload();
    settle();
    EXPECT_FALSE(note->isVisibleTo(view.get())) << "the desktop's own picture needs no note";
    EXPECT_EQ(note->text(), "");

    // Only under the wallpaper's controls.
    look.update([](Appearance& a) { a.backgroundKind = BackgroundKind::color; });
    onDisk.reset();
    wallpaper.reload();
    settle();
    // Two conditions are kept apart here: the note has something to say, since the picture is gone
    // again, but it sits among the wallpaper's controls, which are hidden while the kind is color.
    EXPECT_TRUE(note->isShowingNote());
    EXPECT_FALSE(note->isVisibleTo(view.get()));
}

// In the inspector's width a short action stays on one line beside its keys.
TEST_F(InspectorViewTest, AKeyHintKeepsAShortActionOnOneLine) {
    ZoomHint hint("Double-tap with two fingers", "Zoom in or out");
    // heightForWidth gives a negative number for a widget whose height does not depend on its
    // width, and then the size hint supplies the height.
    hint.resize(250, hint.heightForWidth(250) > 0 ? hint.heightForWidth(250) : hint.sizeHint().height());
    hint.show();
    QApplication::processEvents();
    const auto labels = hint.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    const QLabel* action = labels[1];
    // Two wrapped lines would need at least twice the font's height, so anything below that is a
    // single line. The labels come in child order, the keys first and the action second.
    EXPECT_LT(action->height(), 2 * action->fontMetrics().height()) << "the action wraps";
    EXPECT_GE(action->geometry().left(), labels[0]->geometry().right());
}

TEST_F(InspectorViewTest, FrameStyleResetsOnlyTheFrameAndOnlyWhenChanged) {
    FrameStyleSection frame(look, true);
    FrameStyleSection withoutCorners(look, false);
    EXPECT_EQ(withoutCorners.corners(), nullptr);
    // The reset arrow sits in the header line, after "Frame Style", not in the group.
    auto* section = frame.findChild<InspectorSection*>();
    ASSERT_NE(section, nullptr);
    frame.resize(frame.sizeHint());
    frame.show();
    QApplication::processEvents();
    // Both rectangles are mapped into the frame section's coordinates, because positions relative
    // to different parents cannot be compared. The events processed just before let the layout
    // place the widgets.
    const QRect header(section->header()->mapTo(&frame, QPoint()), section->header()->size());
    const QRect reset(frame.resetButton()->mapTo(&frame, QPoint()), frame.resetButton()->size());
    EXPECT_LT(std::abs(reset.center().y() - header.center().y()), header.height()) << "not on the header line";
    EXPECT_GT(reset.left(), header.right());
    EXPECT_FALSE(frame.resetButton()->isEnabled());
    frame.bezel()->moveTo(16);
    EXPECT_EQ(look.value().genericFrame.bezel, 16);
    EXPECT_TRUE(frame.resetButton()->isEnabled());
    frame.resetButton()->click();
    EXPECT_FALSE(frame.resetButton()->isEnabled());

    // One value lies outside the frame style and one inside it without a control in this section.
    // The reset must leave the zoom depth at 2.5 but return the corners to their default along
    // with the rest of the style.
    look.update([](Appearance& a) {
        a.zoomDepth = 2.5;
        a.genericFrame.cornerFraction = 0.2;
    });
    withoutCorners.finish(FrameFinish::sand)->click();
    EXPECT_EQ(look.value().genericFrame.finish, FrameFinish::sand);
    EXPECT_EQ(look.value().genericFrame.cornerFraction, 0.2);  // not shown, not changed
    withoutCorners.resetButton()->click();
    EXPECT_EQ(look.value().genericFrame, GenericFrameStyle{});
    EXPECT_EQ(look.value().zoomDepth, 2.5);
}

TEST_F(InspectorViewTest, TheFrameIsNamedAndItsStyleOfferedOnlyWhileDrawn) {
    // The skins are looked up on the executor. Without this run the list would still be empty when
    // the view opens.
    executor.runUntilIdle();  // the skins are found
    device.videoSize = Size{1080, 2400};
    open();
    PhoneSection* phone = section<PhoneSection>();
    FrameStyleSection* style = section<FrameStyleSection>();
    ASSERT_TRUE(phone && style);
    const auto shown = [&] {
        executor.runUntilIdle();  // a chosen skin's picture is read
        // The view is never shown in this test, so isHidden is asked: it tells whether the section
        // itself was hidden, whatever its window does.
        return std::pair{phone->frameButton()->text().toStdString(), !style->isHidden()};
    };
    EXPECT_EQ(shown(), (std::pair{std::string("Generic (Auto)"), true}));
    look.update([](Appearance& a) { a.frameSelection = FrameSelection::generic(); });
    EXPECT_EQ(shown(), (std::pair{std::string("Generic"), true}));
    look.update([](Appearance& a) { a.frameSelection = FrameSelection::skin("pixel_test"); });
    EXPECT_EQ(shown(), (std::pair{std::string("Pixel Test"), false}));
    look.update([](Appearance& a) { a.frameSelection = FrameSelection::automatic(); });
    device.deviceModel = std::optional<std::string>("Pixel Test");
    // Automatic selection matches the phone's model "Pixel Test" with the skin stored as
    // "pixel_test". A skin brings its own look, so the style section for the drawn frame goes
    // away.
    EXPECT_EQ(shown(), (std::pair{std::string("Pixel Test (Auto)"), false}));
    // A phone whose screen the skin does not fit gets the drawn frame again.
    device.videoSize = Size{1200, 1600};
    // 1200 by 1600 has the ratio 0.75 against the skin's 0.45. The model still matches, so the
    // shape alone sends the automatic choice back to the drawn frame.
    EXPECT_EQ(shown(), (std::pair{std::string("Generic (Auto)"), true}));
}

TEST_F(InspectorViewTest, TheDeviceTabEndsWithTheKeyboardSwitchThatCanAlwaysStopTyping) {
    settings.setString(kInspectorTabKey, "device");
    open();
    auto* keyboard = section<PhoneKeyboardSection>();
    ASSERT_NE(keyboard, nullptr);
    const auto& sections = view->form()->layout();
    EXPECT_EQ(sections->itemAt(sections->count() - 2)->widget(), keyboard);  // before the closing stretch
    // No phone: typing cannot start.
    EXPECT_FALSE(keyboard->typeOnPhone()->isEnabled());
    EXPECT_TRUE(keyboard->visibleHint()->text().startsWith("Type into the phone"));
    // Typing turned on elsewhere (the menu): the switch follows and can turn it off.
    typing = true;
    EXPECT_TRUE(keyboard->typeOnPhone()->isChecked());
    // There is still no phone, yet the switch must be usable while typing is on, or typing could
    // not be stopped here. Once it is off, the missing phone disables the switch again.
    EXPECT_TRUE(keyboard->typeOnPhone()->isEnabled());
    EXPECT_TRUE(keyboard->visibleHint()->text().startsWith("Your keys go to the phone"));
    // The click does not set the flag directly: it runs the callback passed in open(), which flips
    // typing, and the switch then follows the observed value.
    keyboard->typeOnPhone()->click();
    EXPECT_FALSE(typing.get());
    EXPECT_FALSE(keyboard->typeOnPhone()->isChecked());
    EXPECT_FALSE(keyboard->typeOnPhone()->isEnabled());
}

TEST_F(InspectorViewTest, MotionTilesChooseTheAnimatedPresetAndAnimateOnlyWhileShown) {
    BackgroundSection background(look, nullptr);
    background.resize(320, 600);
    background.show();
    MotionTiles& tiles = *background.motions();
    ASSERT_EQ(tiles.tiles().size(), 16u);
    // The cast is unchecked, so the tiles must keep a grid as their layout for the row count to
    // mean anything.
    const auto* grid = static_cast<QGridLayout*>(tiles.layout());
    EXPECT_EQ(grid->rowCount(), 6);
    const auto selected = [&] {
        std::vector<QString> names;
        for (BackgroundTile* tile : tiles.tiles())
            if (tile->isSelected())
                names.push_back(tile->toolTip());
        return names;
    };
    // Not the look's kind: hidden, no clock running, nothing selected.
    EXPECT_FALSE(tiles.isVisible());
    EXPECT_FALSE(tiles.isAnimating());
    EXPECT_TRUE(selected().empty());

    look.update([](Appearance& a) {
        a.backgroundKind = BackgroundKind::motion;
        a.motionIndex = 3;
    });
    EXPECT_TRUE(tiles.isVisible());
    EXPECT_TRUE(tiles.isAnimating());
    EXPECT_EQ(selected(), std::vector<QString>{"Ember"});

    // A tile on screen draws the next moment of its preset.
    BackgroundTile* first = tiles.tiles().front();
    const QImage before = first->grab().toImage();
    QThread::msleep(200);
    // Sleeping blocks the thread, so no timer can redraw the tile in the meantime. The step is
    // made by hand after 200 ms, enough for the preset to have moved on visibly.
    tiles.step();
    EXPECT_NE(first->grab().toImage(), before);

    look.update([](Appearance& a) {
        a.backgroundKind = BackgroundKind::gradient;
        a.motionIndex = 0;
    });
    EXPECT_FALSE(tiles.isAnimating());
    EXPECT_TRUE(selected().empty());
    const int savesBefore = saves;
    first->click();  // "Velvet"
    // One click counts as two saves, even though motionIndex was already 0 and only the kind
    // differs. The tile names the first preset "Velvet", which has to be the only one selected
    // afterwards.
    EXPECT_EQ(saves, savesBefore + 2);
    EXPECT_EQ(look.value().backgroundKind, BackgroundKind::motion);
    EXPECT_EQ(look.value().motionIndex, 0);
    EXPECT_EQ(selected(), std::vector<QString>{"Velvet"});
}

}  // namespace
}  // namespace mirovan
