/*
 * Runs the phone part of the stage inspector on real widgets, against a frame service that finds
 * generated skins in a temporary folder. The fixture runs the executor so that the skins are
 * found, then sets the video size and phone model that decide which skins fit and which one
 * automatic resolves to. Pickers and sections share the fixture's look: clicks and sliders write
 * to it, and a change made directly to it must show up in widgets that already exist.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "stage/inspector/InspectorFixture.h"
#include "device/viewer/DeviceViewerModel.h"
#include "ui/ValueSlider.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/GeneratedSkin.h"
#include "media/MediaTestSupport.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "stage/model/StagePhoneSizer.h"
#include "stage/inspector/FrameGalleryTile.h"
#include "stage/inspector/FramePickerPopover.h"
#include "stage/inspector/FramePreviews.h"
#include "stage/inspector/PhoneSection.h"
#include "ui/SearchField.h"

namespace mirovan {
namespace {

using test::GeneratedSkin;

// Flattens each group to one line, the series title followed by its skin ids, so a single
// comparison covers grouping, membership and order.
std::vector<std::string> titles(const std::vector<SkinGroup>& groups) {
    std::vector<std::string> out;
    for (const SkinGroup& group : groups) {
        std::string line = seriesTitle(group.series) + ":";
        for (const DeviceSkin& skin : group.skins)
            line += " " + skin.id;
        out.push_back(line);
    }
    return out;
}

// Skins whose screens have the shape of a 1080 × 2400 phone, and one narrower.
struct SkinFolder {
    SkinFolder() {
        // 27 / 60 is 0.45, exactly the aspect of 1080 × 2400.
        for (const char* id : {"nexus", "pixel_9", "pixel_9_pro_fold", "nexus_one", "pixel_10_pro"})
            GeneratedSkin::write(folder / id, true, 27, 60);
        // 24 / 56 is about 0.43, which is too narrow to be offered for a 0.45 screen.
        GeneratedSkin::write(folder / "pixel_8", true, 24, 56);
    }
    test::TemporaryFolder folder;
};

struct PhoneSectionTest : inspectortest::StageInspectorFixture {
    PhoneSectionTest() {
        executor.runUntilIdle();  // the skins are found
        device.videoSize = Size{1080, 2400};
        device.deviceModel = std::optional<std::string>("Pixel 9");
    }
    // Builds a new popover on the current device and look, so a test can change the device first
    // and then ask for a picker.
    std::unique_ptr<FramePickerPopover> picker() {
        return std::make_unique<FramePickerPopover>(frames, look, device);
    }
    // Gathers the automatic, generic and skin tiles and drops the unselected ones. Returning a
    // list lets a test tell one selected tile from none or several.
    static std::vector<FrameGalleryTile*> selected(const FramePickerPopover& picker) {
        std::vector<FrameGalleryTile*> tiles{picker.automaticTile(), picker.genericTile()};
        tiles.insert(tiles.end(), picker.skinTiles().begin(), picker.skinTiles().end());
        std::erase_if(tiles, [](FrameGalleryTile* tile) { return !tile->isSelected(); });
        return tiles;
    }
    void search(FramePickerPopover& picker, const QString& text) {
        picker.search()->setText(text);
    }

    // Declared before frames, so the folder is filled before the service gets its path and is
    // removed only after the service is gone.
    SkinFolder skins;
    DeviceFrameService frames{executor, executor, {skins.folder.path()}, SkinMaskStore({})};
    StagePhoneSizer sizer{look};
};

TEST_F(PhoneSectionTest, SkinsAreGroupedBySeriesAndSearchedByTheirUntrimmedNames) {
    auto popover = picker();
    // pixel_8 is absent because its screen does not fit, and the fold is listed with the foldables
    // although its id begins like the Pixel 9 ones.
    EXPECT_EQ(titles(popover->groups()),
              (std::vector<std::string>{"Pixel 10: pixel_10_pro", "Pixel 9: pixel_9", "Foldables: pixel_9_pro_fold",
                                        "Other: nexus nexus_one"}));
    // The query without matches has to stay last, because the message checked after the loop
    // belongs to the state it leaves behind. PRO also shows that case is ignored.
    const std::vector<std::pair<QString, std::vector<std::string>>> searches{
        {"PRO", {"Pixel 10: pixel_10_pro", "Foldables: pixel_9_pro_fold"}},
        // A space keeps every name of more than one word.
        {" ", {"Pixel 10: pixel_10_pro", "Pixel 9: pixel_9", "Foldables: pixel_9_pro_fold", "Other: nexus_one"}},
        {"Foldables", {}},  // group titles are not searched
    };
    for (const auto& [query, expected] : searches) {
        search(*popover, query);
        EXPECT_EQ(titles(popover->groups()), expected) << query.toStdString();
        // The two fixed tiles are never searched away.
        EXPECT_NE(popover->automaticTile(), nullptr);
        EXPECT_NE(popover->genericTile(), nullptr);
        // The tiles are counted against the groups, so a search that narrowed one but not the
        // other would fail here.
        EXPECT_EQ(popover->skinTiles().size(), [&] {
            std::size_t n = 0;
            for (const SkinGroup& group : popover->groups())
                n += group.skins.size();
            return n;
        }());
    }
    ASSERT_NE(popover->message(), nullptr);
    EXPECT_EQ(popover->message()->text(), "No matches.");
}

TEST_F(PhoneSectionTest, AspectsFollowTheRotationOnlyForFitting) {
    FrameViewerState viewer;
    EXPECT_DOUBLE_EQ(viewer.fittingAspect(), 0.46153846153846156);
    EXPECT_DOUBLE_EQ(viewer.previewAspect(), 0.46153846153846156);
    viewer.videoSize = {2400, 1080};
    viewer.displayRotation = ScreenRotation::quarter;
    // A quarter turn swaps the sides for fitting, giving 1080 / 2400 = 0.45, while the preview
    // keeps the video as it lies, 2400 / 1080 or about 2.22.
    EXPECT_DOUBLE_EQ(viewer.fittingAspect(), 1080.0 / 2400);
    EXPECT_DOUBLE_EQ(viewer.previewAspect(), 2400.0 / 1080);

    // Turned on its side, the phone is still offered the skins of its upright screen.
    device.videoSize = Size{2400, 1080};
    device.displayRotation = ScreenRotation::quarter;
    // The five skins of 27 × 60 fit; pixel_8 is still left out.
    EXPECT_EQ(picker()->matchingSkins().size(), 5u);
}

TEST_F(PhoneSectionTest, TheSelectedTileFollowsTheLookNotTheSkinItResolvesTo) {
    // The same popover is used to the end, so later changes to the look and the device have to
    // reach tiles that are already built.
    auto popover = picker();
    EXPECT_EQ(popover->automaticTile()->subtitle(), "Pixel 9");
    // Automatic resolves to pixel_9 here, yet the tile of that skin must not be marked as well.
    EXPECT_EQ(selected(*popover), std::vector<FrameGalleryTile*>{popover->automaticTile()});
    EXPECT_EQ(popover->automaticTile()->accessibleName(), "Automatic, Pixel 9");

    look.update([](Appearance& a) { a.frameSelection = FrameSelection::skin("pixel_10_pro"); });
    ASSERT_EQ(selected(*popover).size(), 1u);
    EXPECT_EQ(selected(*popover)[0]->title(), "Pixel 10 Pro");
    EXPECT_EQ(selected(*popover)[0]->accessibleDescription(), "selected");
    // A skin that does not fit this phone has no tile to select.
    look.update([](Appearance& a) { a.frameSelection = FrameSelection::skin("pixel_8"); });
    EXPECT_TRUE(selected(*popover).empty());

    // Without a model whose skin fits, the automatic tile stands for the generic frame.
    device.deviceModel = std::optional<std::string>("Pixel 8");
    // There is a pixel_8 skin for this model, but since it does not fit the screen, automatic
    // falls back instead of using it.
    EXPECT_EQ(popover->automaticTile()->subtitle(), "Generic");
}

TEST_F(PhoneSectionTest, ChoosingATileClosesThePickerAndSavesEvenWhenUnchanged) {
    PhoneSection section(PhoneSection::Services{look, frames, device, [this] { sizer.restoreDefaultSize(); }});
    section.openFramePicker();
    FramePickerPopover* popover = section.framePicker();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isVisible());
    const int before = saves;
    popover->automaticTile()->click();
    EXPECT_FALSE(popover->isVisible());
    // The look was already automatic, so its value cannot show that the click had an effect; the
    // number of saves can.
    EXPECT_EQ(saves, before + 1);
    EXPECT_EQ(look.value().frameSelection, FrameSelection::automatic());

    section.openFramePicker();
    ASSERT_NE(section.framePicker(), nullptr);
    EXPECT_TRUE(section.framePicker()->search()->text().isEmpty());
    search(*section.framePicker(), "10");
    // Of the skins that fit, only Pixel 10 Pro has 10 in its name. The assertion also guards the
    // index below.
    ASSERT_EQ(section.framePicker()->skinTiles().size(), 1u);
    section.framePicker()->skinTiles()[0]->click();
    EXPECT_EQ(look.value().frameSelection, FrameSelection::skin("pixel_10_pro"));
    // Choosing a skin leaves the style of the generic frame at its default.
    EXPECT_EQ(look.value().genericFrame, GenericFrameStyle{});
}

TEST_F(PhoneSectionTest, MessagesTakeThePlaceOfMissingOrUnfittingSkins) {
    // 1200 / 1600 is 0.75, far from both 0.45 and 0.43, so skins exist but none can be offered.
    device.videoSize = Size{1200, 1600};
    EXPECT_EQ(picker()->message()->text(), "No device frames match this phone's screen.");
    // A service without folders finds no skins at all, which calls for a different message than
    // skins that do not fit.
    DeviceFrameService none{executor, executor, {}, SkinMaskStore({})};
    executor.runUntilIdle();
    FramePickerPopover popover(none, look, device);
    ASSERT_NE(popover.message(), nullptr);
    EXPECT_EQ(popover.message()->text(), FramePickerPopover::missingFramesText);
    EXPECT_TRUE(popover.skinTiles().empty());
    EXPECT_TRUE(popover.automaticTile()->isEnabled());
}

TEST_F(PhoneSectionTest, ASkinPreviewShowsTheScreenGradientThroughTheBody) {
    const DeviceSkin skin = picker()->matchingSkins().front();
    // The first request is made only to start the work; the picture is expected from the second
    // one, after the executor has run.
    frames.thumbnail(skin);
    executor.runUntilIdle();
    const auto back = frames.thumbnail(skin);
    ASSERT_TRUE(back.has_value());
    QImage picture(120, 100, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    FramePreviews::paintSkin(painter, QRectF(0, 8, 120, 84), skin, back, std::nullopt);
    // The painter has to finish before the pixels of its image are read.
    painter.end();
    // 84 points for 80 canvas pixels: the 40-wide skin is 42 wide, centred at x 60.
    const double s = 84.0 / 80;
    // With s at 1.05 the skin's left edge is 60 - 21 = 39, so the sample is at x 45 (39 + 6.3) and
    // y 50 (8 + 42), on the body to the left of the screen.
    const QColor body = picture.pixelColor(int(39 + 6 * s), int(8 + 40 * s));
    EXPECT_EQ(body, QColor(30, 60, 90));
    // y 50 is halfway down the skin, so the gradient should be near the mean of its end colours:
    // red 0.245 and blue 0.54.
    const QColor screen = picture.pixelColor(60, int(8 + 40 * s));
    EXPECT_NEAR(screen.redF(), (0.36 + 0.13) / 2, 0.05);
    EXPECT_NEAR(screen.blueF(), (0.78 + 0.30) / 2, 0.05);
    EXPECT_EQ(picture.pixelColor(5, 50), QColor(Qt::white));  // beside the phone
}

TEST_F(PhoneSectionTest, SlidersStayInRangeAndResetPutsThePhoneBack) {
    PhoneSection section(PhoneSection::Services{look, frames, device, [this] { sizer.restoreDefaultSize(); }});
    // Values beyond either end are pulled to the nearest limit, so 0.1 becomes 0.5 and 2 becomes
    // 0.95.
    section.size()->moveTo(0.1);
    EXPECT_EQ(look.value().stagePhoneScale, 0.5);
    section.size()->moveTo(2);
    EXPECT_EQ(look.value().stagePhoneScale, 0.95);
    section.shadow()->moveTo(0.3);
    EXPECT_NEAR(look.value().shadowIntensity, 0.3, 1e-3);
    look.update([](Appearance& a) { a.stagePhoneOffset = {0.2, -0.1}; });
    // The scale is still 0.95 and the offset was just moved, so the reset has both to put back.
    section.reset()->click();
    EXPECT_EQ(look.value().stagePhoneOffset, (Point{0, 0}));
    EXPECT_EQ(look.value().stagePhoneScale, 0.86);

    const Appearance before = look.value();
    section.cameraCutout()->click();
    // Comparing the whole look shows that the click flipped this one setting and touched nothing
    // else.
    Appearance expected = before;
    expected.showsFrontCamera = !before.showsFrontCamera;
    EXPECT_EQ(look.value(), expected);
    // A change made elsewhere shows at once.
    look.update([](Appearance& a) { a.shadowIntensity = 0.8; });
    EXPECT_NEAR(section.shadow()->value(), 0.8, 1e-3);
}

}  // namespace
}  // namespace mirovan
