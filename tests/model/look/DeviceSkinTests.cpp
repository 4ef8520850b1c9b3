/*
 * Writes small skin folders into a temporary directory and checks what DeviceSkin makes of them.
 * load() reads the layout file, resolves the pictures it names inside the folder and returns a
 * skin or nothing. A fault in the canvas, display or background costs the whole skin, while a bad
 * corner radius or overlay is just left out. skinsInRoot() gathers the skins below one root,
 * sdkSkinRoots() lists where such roots may be, and rotated() works on the loaded values without
 * touching files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "model/look/DeviceSkin.h"
#include "platform/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace mirovan {
namespace {

using testing::TemporaryFolder;
using testing::writeFile;

// A layout with a 100×200 canvas and a 80×160 display at (10, 20).
std::string layoutText(const std::string& extraParts = "", const std::string& layoutExtra = "",
                       const std::string& image = "back.png", const std::string& displayWidth = "80") {
    // extraParts lands beside the background in the portrait part. layoutExtra follows the canvas
    // size, and the infinite canvas case relies on that to put a second height after the first.
    return "parts {\n"
           "  portrait { background { image " + image + " } " + extraParts + " }\n"
           "  device { display { width " + displayWidth + " height 160 corner_radius 12 } }\n"
           "}\n"
           "layouts {\n"
           "  portrait { width 100 height 200 " + layoutExtra + "\n"
           "    part1 { name portrait x 0 y 0 }\n"
           "    part2 { name device x 10 y 20 }\n"
           "  }\n"
           "}\n";
}

// Changes the first match only. from must occur in text: otherwise find gives npos and replace
// throws std::out_of_range, so a stale pattern cannot go unnoticed.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// The pictures hold plain text, which is enough because loading needs the files to exist but does
// not decode them.
void makeSkin(const fs::path& folder, const std::string& layout, bool withOverlay = false) {
    fs::create_directories(folder);
    writeFile(folder / "layout", layout);
    writeFile(folder / "back.png", "not read while scanning");
    if (withOverlay)
        writeFile(folder / "mask.png", "overlay");
}

TEST(DeviceSkin, BuildsFromAFolder) {
    TemporaryFolder temp;
    makeSkin(temp / "pixel_9", layoutText("foreground { mask mask.png }"), true);
    const auto skin = DeviceSkin::load("pixel_9", temp / "pixel_9");
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->id, "pixel_9");
    // load returns resolved paths, so the expected ones are made canonical too; the temporary
    // folder may itself lie behind a link.
    EXPECT_EQ(skin->backImagePath, fs::canonical(temp / "pixel_9" / "back.png"));
    EXPECT_EQ(skin->overlayImagePath, fs::canonical(temp / "pixel_9" / "mask.png"));
    EXPECT_EQ(skin->canvasSize, (Size{100, 200}));
    EXPECT_EQ(skin->screenRect, (Rect{{10, 20}, {80, 160}}));
    EXPECT_EQ(skin->cornerRadius, 12);
    EXPECT_EQ(skin->rotation, ScreenRotation::natural);
}

TEST(DeviceSkin, LayoutsThatGiveNoSkin) {
    // Sizes must be complete, finite and positive: 80px is refused, not read as 80, and 1e999 is
    // beyond the range of a double. A device part without x is refused, not placed at 0.
    const struct {
        const char* what;
        std::string layout;
    } cases[] = {
        {"zero display width", layoutText("", "", "back.png", "0")},
        {"width with a unit", layoutText("", "", "back.png", "80px")},
        {"rotated portrait layout", layoutText("", "rotation 1")},
        {"onion layer", layoutText("onion { image back.png }")},
        {"missing background file", layoutText("", "", "gone.png")},
        {"device part without x", "parts { portrait { background { image back.png } } device { display { width 8 "
                                  "height 16 } } } layouts { portrait { width 10 height 20 p { name device y 1 } } }"},
        {"grammar error", layoutText() + "}"},
        {"infinite display width", layoutText("", "", "back.png", "inf")},
        {"display width out of range", layoutText("", "", "back.png", "1e999")},
        {"display width not a number", layoutText("", "", "back.png", "nan")},
        {"huge negative display width", layoutText("", "", "back.png", "-1e308")},
        {"infinite canvas", layoutText("", "height 1e999")},
        {"device part at infinity", replaced(layoutText(), "x 10", "x -inf")},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps files of an earlier one from deciding the result.
        TemporaryFolder temp;
        makeSkin(temp / "s", c.layout);
        EXPECT_FALSE(DeviceSkin::load("s", temp / "s")) << c.what;
    }
}

// A corner radius is optional: one that is no usable length is left out and the skin kept.
TEST(DeviceSkin, ACornerRadiusThatIsNegativeOrInfiniteIsLeftOut) {
    for (const char* radius : {"inf", "-inf", "-1e308", "-0.5", "1e999", "nan"}) {
        TemporaryFolder temp;
        makeSkin(temp / "s", replaced(layoutText(), "corner_radius 12", std::string("corner_radius ") + radius));
        const auto skin = DeviceSkin::load("s", temp / "s");
        ASSERT_TRUE(skin) << radius;
        EXPECT_EQ(skin->cornerRadius, std::nullopt) << radius;
    }
}

TEST(DeviceSkin, ALayoutThatIsNoRegularFileOrTooLargeIsNotRead) {
    TemporaryFolder temp;
    makeSkin(temp / "fifo", layoutText());
    // The regular layout has to go first, since mkfifo fails on a path that exists. Opening a FIFO
    // for reading normally blocks until a writer appears, so a plain open would hang the test
    // here.
    fs::remove(temp / "fifo" / "layout");
    ASSERT_EQ(::mkfifo((temp / "fifo" / "layout").c_str(), 0600), 0);
    EXPECT_FALSE(DeviceSkin::load("fifo", temp / "fifo")) << "refused, not waited on";

    makeSkin(temp / "zero", layoutText());
    fs::remove(temp / "zero" / "layout");
    // The link leads to a device that never reaches its end, so the type of the target counts and
    // not that of the link.
    fs::create_symlink("/dev/zero", temp / "zero" / "layout");
    EXPECT_FALSE(DeviceSkin::load("zero", temp / "zero")) << "refused, not read without end";

    // The layout is valid and gains nothing but 1,048,576 trailing spaces, so its size is what
    // gets it refused.
    makeSkin(temp / "large", layoutText() + std::string(1 << 20, ' '));
    EXPECT_FALSE(DeviceSkin::load("large", temp / "large"));
}

TEST(DeviceSkin, LandscapeLayoutIsUsedWhenThereIsNoPortraitOne) {
    TemporaryFolder temp;
    std::string layout = layoutText("", "rotation 0");
    // The search text includes width because the parts block has a portrait entry as well,
    // followed by background. The 8 is the length of the word portrait, so the rest of the match
    // stays.
    layout.replace(layout.find("portrait { width"), 8, "landscape");
    makeSkin(temp / "s", layout);
    EXPECT_TRUE(DeviceSkin::load("s", temp / "s"));
}

TEST(DeviceSkin, MissingOverlayFileLeavesTheSkinWithoutOverlay) {
    TemporaryFolder temp;
    makeSkin(temp / "s", layoutText("foreground { mask missing.png }"));
    const auto skin = DeviceSkin::load("s", temp / "s");
    ASSERT_TRUE(skin);
    EXPECT_FALSE(skin->overlayImagePath);
}

TEST(DeviceSkin, PictureNamesCannotLeaveTheSkinFolder) {
    TemporaryFolder temp;
    writeFile(temp / "outside.png", "secret");
    fs::create_directories(temp / "s" / "inner");
    writeFile(temp / "s" / "inner" / "back.png", "x");
    // One link leads out of the folder and the next stays inside, so links cannot be judged by
    // their name: they have to be resolved before the result is compared with the folder.
    fs::create_symlink(temp / "outside.png", temp / "s" / "link.png");
    fs::create_symlink("inner/back.png", temp / "s" / "inside-link.png");
    const fs::path folder = temp / "s";

    EXPECT_FALSE(fileInsideFolder(folder, "../outside.png"));
    // This path enters the folder before leaving it, so looking at its beginning is not enough.
    EXPECT_FALSE(fileInsideFolder(folder, "inner/../../outside.png"));
    EXPECT_FALSE(fileInsideFolder(folder, (temp / "outside.png").string()));
    EXPECT_FALSE(fileInsideFolder(folder, "link.png"));
    EXPECT_FALSE(fileInsideFolder(folder, "inner"));
    EXPECT_FALSE(fileInsideFolder(folder, ""));
    EXPECT_EQ(fileInsideFolder(folder, "inner/back.png"), fs::canonical(folder / "inner" / "back.png"));
    EXPECT_EQ(fileInsideFolder(folder, "inside-link.png"), fs::canonical(folder / "inner" / "back.png"));

    writeFile(folder / "layout", layoutText("foreground { mask ../outside.png }", "", "link.png"));
    EXPECT_FALSE(DeviceSkin::load("s", folder)) << "a background outside the folder";
    // The background is now valid while the overlay still points outside, which costs the overlay
    // and not the skin.
    writeFile(folder / "layout", layoutText("foreground { mask ../outside.png }", "", "inner/back.png"));
    const auto skin = DeviceSkin::load("s", folder);
    ASSERT_TRUE(skin);
    EXPECT_FALSE(skin->overlayImagePath) << "an overlay outside the folder";
}

TEST(DeviceSkin, FolderVariantsAndRootScan) {
    TemporaryFolder temp;
    const fs::path root = temp / "skins";
    makeSkin(root / "pixel_fold" / "default", layoutText());
    makeSkin(root / "pixel_fold" / "closed", layoutText());
    makeSkin(root / "pixel_10", layoutText());
    // pixel_10 has a layout of its own and a default variant, yet its id may appear just once in
    // the result.
    makeSkin(root / "pixel_10" / "default", layoutText());
    makeSkin(root / "Pixel_9", layoutText());
    makeSkin(root / "wearos_small", layoutText());
    makeSkin(root / "tv_1080p", layoutText());
    makeSkin(root / "automotive_x", layoutText());
    makeSkin(root / "Wearos_big", layoutText());
    makeSkin(root / "broken", "parts {");
    writeFile(root / "README", "a plain file");

    std::vector<std::string> ids;
    for (const auto& skin : DeviceSkin::skinsInRoot(root))
        ids.push_back(skin.id);
    // A default variant takes the folder's name and another one adds its own, as in
    // pixel_fold_closed. Sorting ignores case and compares digits as numbers: 9 comes before 10,
    // and Wearos_big comes last despite its capital. The skipped prefixes do respect case, which
    // is why Wearos_big is listed and wearos_small is not.
    EXPECT_EQ(ids, (std::vector<std::string>{"Pixel_9", "pixel_10", "pixel_fold", "pixel_fold_closed", "Wearos_big"}));
    EXPECT_TRUE(DeviceSkin::skinsInRoot(temp / "missing").empty());
}

TEST(DeviceSkin, SdkSkinRootsInOrder) {
    EXPECT_EQ(DeviceSkin::sdkSkinRoots({}, "/home/u"), (std::vector<fs::path>{"/home/u/Android/Sdk/skins"}));
    // ANDROID_HOME comes before ANDROID_SDK_ROOT and the home folder last. Equal roots are not
    // merged, and a variable that merely starts with a known name is ignored.
    EXPECT_EQ(DeviceSkin::sdkSkinRoots({{"ANDROID_HOME", "/a"}, {"ANDROID_SDK_ROOT", "/a"}, {"ANDROID_HOME_X", "/z"}},
                                       "/home/u"),
              (std::vector<fs::path>{"/a/skins", "/a/skins", "/home/u/Android/Sdk/skins"}));
    EXPECT_EQ(DeviceSkin::sdkSkinRoots({{"ANDROID_HOME", ""}, {"ANDROID_SDK_ROOT", "/b"}}, "/h"),
              (std::vector<fs::path>{"/b/skins", "/h/Android/Sdk/skins"}))
        << "an empty variable does not mean the current directory";
}

TEST(DeviceSkin, RotationTurnsCanvasAndScreenOnce) {
    DeviceSkin skin{"s", "/b.png", std::nullopt, {1000, 2000}, {{100, 200}, {800, 1600}}, 40,
                    ScreenRotation::natural};
    const DeviceSkin quarter = skin.rotated(ScreenRotation::quarter);
    EXPECT_EQ(quarter.canvasSize, (Size{2000, 1000}));
    EXPECT_EQ(quarter.screenRect, (Rect{{200, 100}, {1600, 800}}));
    EXPECT_EQ(quarter.rotation, ScreenRotation::quarter);
    // orientedCanvasSize undoes the turn and gives the upright size again.
    EXPECT_EQ(quarter.orientedCanvasSize(), (Size{1000, 2000}));
    // A skin that is already turned comes back unchanged, so turns do not add up.
    EXPECT_EQ(quarter.rotated(ScreenRotation::half), quarter);
    EXPECT_EQ(skin.rotated(ScreenRotation::natural), skin);

    // With height 1600 the margins above and below the screen were both 200, which would hide a
    // turn in the wrong direction. With 1500 the lower margin is 2000 - 200 - 1500 = 300, and that
    // becomes the top after a half turn and the left after three quarters.
    skin.screenRect = {{100, 200}, {800, 1500}};
    EXPECT_EQ(skin.rotated(ScreenRotation::half).screenRect, (Rect{{100, 300}, {800, 1500}}));
    const DeviceSkin three = skin.rotated(ScreenRotation::threeQuarters);
    EXPECT_EQ(three.canvasSize, (Size{2000, 1000}));
    EXPECT_EQ(three.screenRect, (Rect{{300, 100}, {1500, 800}}));
}

}  // namespace
}  // namespace mirovan
