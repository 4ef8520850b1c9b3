#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/DrawnLabel.h"
#include "app/ProgramProcess.h"
#include "app/ProgramWindows.h"
#include "fakes/TestApplication.h"
#include "fakes/X11TestInput.h"
#include "media/MediaTestSupport.h"
#include "platform/qt/FileSettingsStore.h"
#include "welcome/WelcomeView.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using x11test::pumpUntil;
using x11test::xdotool;

bool isClipGreen(QRgb pixel) { return qGreen(pixel) > 150 && qRed(pixel) < 80 && qBlue(pixel) < 80; }

// The centre of the pixels that show the recording's green, if any.
std::optional<QPoint> greenCentre(const QImage& picture) {
    QRect found;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            if (isClipGreen(picture.pixel(x, y)))
                found |= QRect(x, y, 1, 1);
    if (found.width() < 8 || found.height() < 8)
        return std::nullopt;
    return found.center();
}

// The program itself, started from its binary and driven by real X input like a user:
// an imported recording opened in an editor, then every menu and sheet that people
// open from it, each checked in its own window's pixels and on the screen.
class EditorPopupsProgramX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::ensureApplication();
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        ASSERT_TRUE(home.isValid());
        const std::filesystem::path folder = home.path().toStdString();
        FileSettingsStore(folder / ".config" / "mirovan" / "settings.json").setBool(WelcomeView::kSeenKey, true);
        // One green second, so its frame is easy to find in the editor and on its card.
        clip = folder / "Green Demo.mp4";
        test::ffmpeg({"-f", "lavfi", "-i", "color=c=0x00c800:size=360x780:rate=30:duration=1", "-c:v", "libx264",
                      "-pix_fmt", "yuv420p", clip.string()});
        program.setProcessEnvironment(apptest::programEnvironment(home));
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(MIROVAN_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        windows = std::make_unique<apptest::ProgramWindows>(program.processId());
    }
    void TearDown() override { apptest::endProgram(program); }

    xcb_window_t waitForWindow(const QString& title, std::chrono::milliseconds limit = 20s) {
        xcb_window_t found = 0;
        pumpUntil([&] { return (found = windows->titled(title)) != 0; }, limit);
        EXPECT_NE(found, 0u) << "no window titled " << title.toStdString();
        return found;
    }
    void bringForward(xcb_window_t window) {
        xdotool({"windowraise", QString::number(window)});
        xdotool({"windowfocus", "--sync", QString::number(window)});
    }
    void click(QPoint at, const QString& button = "1") {
        xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", button});
    }
    void key(const QString& keys) { xdotool({"key", keys}); }

    // Where the window shows `label` on the screen (inside `within`, in the window's
    // coordinates), once it does.
    std::optional<QPoint> labelOnScreen(xcb_window_t window, const QString& label, const QRect& within = {},
                                        std::chrono::milliseconds limit = 5s) {
        std::optional<QPoint> found;
        pumpUntil(
            [&] {
                if (!found)
                    found = apptest::findLabel(windows->capture(window), label, within);
                return found.has_value();
            },
            limit);
        EXPECT_TRUE(found) << "\"" << label.toStdString() << "\" is not shown";
        return found ? std::optional(*found + windows->geometry(window).topLeft()) : std::nullopt;
    }

    // Runs `open` and answers the pop-up window it brings up, or 0.
    xcb_window_t popupOpenedBy(const std::function<void()>& open) {
        const std::vector<xcb_window_t> before = windows->popups();
        open();
        xcb_window_t opened = 0;
        pumpUntil([&] {
            for (xcb_window_t popup : windows->popups())
                if (std::find(before.begin(), before.end(), popup) == before.end())
                    opened = popup;
            return opened != 0;
        });
        EXPECT_NE(opened, 0u) << "nothing opened";
        return opened;
    }
    void closePopup(xcb_window_t popup) {
        key("Escape");
        EXPECT_TRUE(pumpUntil([&] {
            const std::vector<xcb_window_t> open = windows->popups();
            return std::find(open.begin(), open.end(), popup) == open.end();
        }));
    }

    QImage wholeScreen() const { return windows->screen(QGuiApplication::primaryScreen()->geometry()); }

    // The window's own pixels show its content, and the screen where it is no longer
    // shows what it showed `before` the window opened: a window never drawn leaves that.
    void expectDrawn(const std::string& name, xcb_window_t window, const QImage& before) {
        if (window == 0)
            return;
        QImage own, shown, under;
        pumpUntil(
            [&] {
                const QRect area = windows->geometry(window);
                own = windows->capture(window);
                shown = windows->screen(area);
                under = before.copy(area);
                return apptest::showsContent(own) && apptest::showsContent(shown) &&
                       apptest::sameShare(shown, under) < 0.9;
            },
            3s);
        EXPECT_TRUE(apptest::showsContent(own)) << name << " is not drawn in its own window";
        EXPECT_TRUE(apptest::showsContent(shown)) << name << " is not drawn on the screen";
        EXPECT_LT(apptest::sameShare(shown, under), 0.9) << "the screen still shows what was under " << name;
        // For looking at: MIROVAN_TEST_SCREENS names a folder that keeps each capture.
        const QString keep = qEnvironmentVariable("MIROVAN_TEST_SCREENS");
        if (!keep.isEmpty() && !own.isNull())
            own.save(keep + "/" + QString::fromStdString(name) + ".png");
    }

    // Opens a menu with `open`, checks it as above and closes it again.
    void expectMenuDrawn(const std::string& name, const std::function<void()>& open) {
        const QImage before = wholeScreen();
        const xcb_window_t menu = popupOpenedBy(open);
        expectDrawn(name, menu, before);
        closePopup(menu);
    }

    // The stage's File > Import Video… up to the import sheet for the green clip, which
    // is checked as drawn.
    xcb_window_t importTheClip(const std::string& name) {
        const xcb_window_t stage = waitForWindow("Mirovan");
        bringForward(stage);
        QImage before = wholeScreen();
        key("ctrl+shift+i");
        const xcb_window_t chooser = waitForWindow("Choose a screen recording");
        // Typed into once the screen shows it: keys that come before are lost.
        pumpUntil([&] {
            const QRect area = windows->geometry(chooser);
            const QImage shown = windows->screen(area);
            return apptest::showsContent(shown) && apptest::sameShare(shown, before.copy(area)) < 0.9;
        });
        bringForward(chooser);
        xdotool({"type", "--delay", "2", QString::fromStdString(clip.string())});
        before = wholeScreen();
        key("Return");
        const xcb_window_t sheet = waitForWindow("Import Screen Recording");
        expectDrawn(name, sheet, before);
        return sheet;
    }

    QTemporaryDir home;
    std::filesystem::path clip;
    QProcess program;
    std::unique_ptr<apptest::ProgramWindows> windows;
};

TEST_F(EditorPopupsProgramX11Test, EveryMenuAndSheetOpenedFromAnEditorIsDrawn) {
    // A first launch without a phone offers the phone's setup in a window of its own,
    // which would come up over whatever the test opens first.
    pumpUntil([&] { return windows->titled("Connect a Phone") != 0; }, 10s);
    // A recording imported and opened in an editor, whose preview shows its green.
    const xcb_window_t importSheet = importTheClip("import-sheet");
    ASSERT_NE(importSheet, 0u);
    const auto openInEditor = labelOnScreen(importSheet, "Open in Editor");
    ASSERT_TRUE(openInEditor);
    click(*openInEditor);
    const xcb_window_t editor = waitForWindow(QString::fromUtf8("Green Demo \u2014 Editing"), 30s);
    ASSERT_NE(editor, 0u);
    // Ready once its preview has shown the recording's first frame.
    bool previewShown = false;
    pumpUntil(
        [&] {
            previewShown = previewShown || greenCentre(windows->capture(editor)).has_value();
            return previewShown;
        },
        20s);
    ASSERT_TRUE(previewShown);
    bringForward(editor);
    const int width = windows->geometry(editor).width();

    for (const char* title : {"File", "Edit", "Timeline"}) {
        const auto item = labelOnScreen(editor, title, QRect(0, 0, width, 24));
        ASSERT_TRUE(item) << title;
        expectMenuDrawn(std::string("editor-") + title + "-menu", [&] { click(*item); });
    }
    const auto aspect = labelOnScreen(editor, "Any Size", QRect(0, 20, width, 40));
    ASSERT_TRUE(aspect);
    expectMenuDrawn("editor-any-size-menu", [&] { click(*aspect); });

    // The export sheet by its keys, then by File > Export….
    QImage before = wholeScreen();
    key("ctrl+e");
    xcb_window_t sheet = waitForWindow("Export Video");
    expectDrawn("export-sheet-by-keys", sheet, before);
    key("Escape");
    ASSERT_TRUE(pumpUntil([&] { return windows->titled("Export Video") == 0; }));
    const auto file = labelOnScreen(editor, "File", QRect(0, 0, width, 24));
    ASSERT_TRUE(file);
    const xcb_window_t fileMenu = popupOpenedBy([&] { click(*file); });
    const QRect items = windows->geometry(fileMenu);
    before = wholeScreen();
    click(QPoint(items.center().x(), items.top() + items.height() / 2));  // its one item, "Export…"
    sheet = waitForWindow("Export Video");
    expectDrawn("export-sheet-by-click", sheet, before);

    // Exported, the sheet offers smaller copies in its Compress menu.
    const QRect sheetArea = windows->geometry(sheet);
    const auto exportButton = labelOnScreen(sheet, "Export", QRect(0, sheetArea.height() - 60, sheetArea.width(), 60));
    ASSERT_TRUE(exportButton);
    click(*exportButton);
    const auto compress = labelOnScreen(sheet, "Compress", {}, 90s);
    ASSERT_TRUE(compress);
    expectMenuDrawn("export-sheet-compress-menu", [&] { click(*compress); });
    key("Escape");
    ASSERT_TRUE(pumpUntil([&] { return windows->titled("Export Video") == 0; }));

    // While the editor stays open: another import's Change menu, and a project card's menu.
    const xcb_window_t secondImport = importTheClip("import-sheet-beside-the-editor");
    ASSERT_NE(secondImport, 0u);
    const auto change = labelOnScreen(secondImport, "Change");
    ASSERT_TRUE(change);
    expectMenuDrawn("import-sheet-change-menu", [&] { click(*change); });
    key("Escape");
    ASSERT_TRUE(pumpUntil([&] { return windows->titled("Import Screen Recording") == 0; }));

    key("ctrl+shift+l");
    const xcb_window_t projects = waitForWindow("Projects");
    ASSERT_NE(projects, 0u);
    bringForward(projects);
    std::optional<QPoint> card;
    pumpUntil(
        [&] {
            if (!card)
                card = greenCentre(windows->capture(projects));
            return card.has_value();
        },
        10s);
    ASSERT_TRUE(card) << "the project's card is not shown";
    expectMenuDrawn("project-card-menu", [&] { click(*card + windows->geometry(projects).topLeft(), "3"); });
    EXPECT_EQ(program.state(), QProcess::Running);
}

}  // namespace
}  // namespace mirovan
