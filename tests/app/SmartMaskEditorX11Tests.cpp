/*
 * Runs the editor window under real X input to check smart masks from the pick to the exported
 * movie. The fixture opens a generated recording, turns recording coordinates into screen or
 * picture positions, and reads back previews and exported frames; the tests then compare the
 * detail in an area with and without the mask. The window's events and the editor's executor both
 * have to be turned for anything to progress, which is why each wait goes through waitFor(). A
 * derived fixture removes the models and puts the real installer in place before the window opens.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "analysis/install/InstallingSmartMaskSetup.h"
#include "analysis/smartmask/ContractModels.h"
#include "analysis/smartmask/DiscRecording.h"
#include "analysis/smartmask/SmartMaskModels.h"
#include "app/InstalledMaskAnalysis.h"
#include "app/InstalledSmartMaskModels.h"
#include "editor/inspector/MaskPickingInspector.h"
#include "editor/inspector/SmartMaskDownloadCard.h"
#include "editor/model/EditorModel.h"
#include "editor/preview/EditorPreview.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorWindowTestSupport.h"
#include "fakes/EventWaiting.h"
#include "fakes/FakeSmartMaskSetup.h"
#include "fakes/X11TestInput.h"
#include "media/MediaTestSupport.h"
#include "media/PictureDetail.h"
#include "platform/core/JsonDocument.h"
#include "ui/SegmentedPicker.h"

namespace mirovan {
namespace {

using x11test::xdotool;

constexpr double kDiscRadius = 30.0 / 320;  // of the video's width
// Width over height. It turns a length given as a part of the width into a part of the height: the
// disc's 30 px radius is 30/320 of the width and 30/320 * 0.5 = 30/640 of the height.
constexpr double kVideoAspect = 320.0 / 640;
// Where the name of the name recording is drawn, with a margin.
const Rect kNameArea{{50.0 / 360, 192.0 / 720}, {260.0 / 360, 60.0 / 720}};

using test::detail;

// The editor window over an ffmpeg recording of a swinging disc, with the installed mask
// analysis on the contract networks, driven with real X keys and clicks under Xvfb.
class SmartMaskEditorX11Test : public ::testing::Test, protected editortest::WindowFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        // The models are put in the folder and the fake reports them installed before a test opens
        // the window, so M starts a pick at once.
        testing::installContractModels(folder.path() / "models");
        setup->setInstalled(true);
    }

    // Opens the editor window on `recording` with the keyboard focus.
    void open(const ProjectBundle& recording) {
        bundle = recording;
        EditorWindow::Services with = services();
        with.smartMaskSetup = shownSetup;
        // The lambda reads shownSetup when it is called, so the installer a derived SetUp puts
        // there is the one used.
        with.makeMaskAnalysis = [this] {
            return std::make_shared<InstalledMaskAnalysis>(shownSetup, analysisWorkers, pickWorkers, models);
        };
        window = std::make_unique<EditorWindow>(with, bundle.url());
        window->resize(1320, 880);
        window->move(0, 0);
        window->show();
        ASSERT_TRUE(waitFor([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
        // The X server's focus change is followed by a wait for Qt to notice it; keys sent before
        // that could miss the window.
        xdotool({"windowfocus", "--sync", QString::number(window->winId())});
        ASSERT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }));
    }
    // 13 s of a white screen that shows a name from 2 to 5 s and from 9 to 12 s, over
    // the video's rectangle `kNameArea` (px of 360 x 720).
    ProjectBundle nameRecording() {
        ProjectBundle recording(folder.path() / "Name.mirovan");
        recording.createRecordingDirectory();
        // The text starts at 60, 200, inside kNameArea, which spans 50 to 310 across and 192 to
        // 252 down in pixels. Each between() is 1 within its own span and 0 elsewhere, so their
        // sum shows the name in either one. At 30 frames a second, -g 30 puts a key frame at least
        // once a second.
        test::ffmpeg({"-f", "lavfi", "-i", "color=c=white:size=360x720:rate=30:duration=13", "-vf",
                      "drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf:fontsize=40:fontcolor=black:"
                      "x=60:y=200:text='Ada Lovelace':enable='between(t,2,5)+between(t,9,12)'",
                      "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "30",
                      (recording.recordingFolder() / "video-0.mov").string()});
        recording.writeSegments({VideoSegment{"video-0.mov", 0, 13, 360, 720}});
        ProjectMeta meta;
        meta.videoSize = {360, 720};
        meta.duration = 13;
        meta.placement = {{1000, 600}, {{400, 50}, {200, 400}}};
        ProjectBundle::writeMeta(meta, recording.metaFile());
        return recording;
    }
    void clickAt(QPoint at) { xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}); }

    // Turns both the window's events and the editor's executor (a second of its virtual
    // time per real second) until `done` holds or `limit` has passed.
    bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < std::chrono::milliseconds(limit).count()) {
            apptest::awaitEvents(std::chrono::milliseconds(5));
            executor.advance(std::chrono::milliseconds(5));
        }
        // Asked once more, so a condition that comes true in the last turn before the limit still
        // counts.
        return done();
    }
    // The model is reached through the window, so open() has to come first.
    EditorModel& editor() { return *window->model(); }

    // Where a point of the recording is on the screen, through the preview's layout.
    QPoint onScreen(Point video) {
        // A rectangle of no size carries a single point through the mapping. The result is in
        // parts of the preview's frame, which is then scaled to the frame's pixels and moved to
        // screen coordinates.
        const auto r = editor().masks().previewRectForVideo({{video.x, video.y}, {0, 0}});
        EXPECT_TRUE(r);
        EditorPreview& preview = window->view()->preview();
        const QRectF frame = preview.frameRect();
        return preview.mapToGlobal(
            QPointF(frame.left() + r->minX() * frame.width(), frame.top() + r->minY() * frame.height()).toPoint());
    }
    // The disc's square at `time` on a picture of the whole canvas of `size`.
    QRect discOn(QSize size, double time) {
        // The box is 60/320 of the video's width and 60/640 of its height, a square of 60 px
        // around the disc's centre.
        const Point c = testing::discCentre(time);
        return onCanvas({{c.x - kDiscRadius, c.y - kDiscRadius * kVideoAspect}, {2 * kDiscRadius, 2 * kDiscRadius * kVideoAspect}},
                        size);
    }
    // The preview once it has settled after the playhead moves to `time` with nothing
    // selected (a selected mask would be ringed).
    QImage previewAt(double time) {
        QElapsedTimer sinceDrawn;
        // Connected before the changes below, so the drawing they cause is seen. Each new drawing
        // restarts the timer, and the preview counts as settled after 400 ms without one. The
        // timer is invalid until the first drawing, so the move has to make the preview draw anew.
        Connection drawing = editor().stillPreview().previewChanged().connect([&] { sinceDrawn.start(); });
        editor().setSelection(std::nullopt);
        editor().setPlayhead(time);
        EXPECT_TRUE(waitFor([&] { return sinceDrawn.isValid() && sinceDrawn.elapsed() > 400; }));
        return editor().stillPreview().preview().value_or(QImage()).convertToFormat(QImage::Format_RGB32);
    }
    // Exports the edit as it stands at 30 fps and gives its frames in gray, all of them
    // or those numbered in `only`.
    std::vector<QImage> exportedFrames(const std::vector<int>& only = {}) {
        // An empty wallpaper keeps the computer's own background out of the frames.
        BackgroundPictureSource backdrop{[] { return WallpaperPicture{}; }};
        window->exporter().exportProject(bundle, editor().edits(),
                                         {RecordingFrameRate::thirty, RecordingResolution::window,
                                          RecordingFormat::h264},
                                         frames, backdrop);
        EXPECT_TRUE(waitFor([&] { return !window->exporter().state().isBusy(); }, std::chrono::seconds(240)));
        const auto state = window->exporter().state();
        EXPECT_EQ(state.kind, ProjectExporter::State::Kind::finished) << state.message;
        const auto info = test::probe(state.url);
        // The size is read from the finished movie, because the raw gray bytes below carry no
        // header to tell where a row or a frame ends.
        const int width = info["streams"][0]["width"], height = info["streams"][0]["height"];
        const auto raw = folder.path() / "frames.gray";
        std::vector<std::string> arguments{"-i", state.url.string()};
        // For frames 75 and 105 this builds eq(n\,75)+eq(n\,105), which is non-zero on just those
        // two. The commas are escaped because a bare one separates filters, and passthrough stops
        // ffmpeg from filling the gaps with repeated frames. Frames come out in movie order, so
        // the numbers must ascend for the results to match them by index.
        if (!only.empty()) {
            std::string select = "select='";
            for (int n : only)
                select += (n == only.front() ? "" : "+") + ("eq(n\\," + std::to_string(n) + ")");
            arguments.insert(arguments.end(), {"-vf", select + "'", "-fps_mode", "passthrough"});
        }
        arguments.insert(arguments.end(), {"-f", "rawvideo", "-pix_fmt", "gray", raw.string()});
        test::ffmpeg(arguments);
        QFile file(QString::fromStdString(raw.string()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.remove();
        // The files are removed and the exporter is set back to idle because a test exports twice,
        // once with the mask and once without.
        std::filesystem::remove(state.url);
        window->exporter().setState(ProjectExporter::State::idle());
        std::vector<QImage> images;
        const qsizetype frameBytes = qsizetype(width) * height;
        // Takes whole frames only; bytes too few for a frame end the loop.
        for (qsizetype at = 0; at + frameBytes <= bytes.size(); at += frameBytes) {
            QImage image(width, height, QImage::Format_Grayscale8);
            // Copied row by row because QImage pads each line to a multiple of four bytes and the
            // raw file does not: a row of 333 pixels takes 336 bytes in the image.
            for (int y = 0; y < height; ++y)
                std::memcpy(image.scanLine(y), bytes.constData() + at + qsizetype(y) * width, size_t(width));
            images.push_back(image);
        }
        return images;
    }
    // A rectangle of the recording on a picture of the whole canvas of `size`.
    QRect onCanvas(const Rect& video, QSize size) {
        // The mapped rectangle is in parts of the canvas. Rounding outwards to whole pixels keeps
        // the edges of the area inside the result.
        const auto r = editor().masks().previewRectForVideo(video);
        return QRectF(r->minX() * size.width(), r->minY() * size.height(), r->width() * size.width(),
                      r->height() * size.height())
            .toAlignedRect();
    }

    ProjectBundle bundle{std::filesystem::path()};
    ThreadPool analysisWorkers{2, "Mirovan.TestAnalysis"};
    ThreadPool pickWorkers{2, "Mirovan.TestPicks"};
    SmartMaskModelFolder models{folder.path() / "models"};
    std::shared_ptr<FakeSmartMaskSetup> setup = std::make_shared<FakeSmartMaskSetup>();
    // The installer the editor window is given.
    std::shared_ptr<SmartMaskSetup> shownSetup = setup;
    // Declared after the pools, the model folder and the installers, so it is destroyed before
    // them, while what its mask analysis uses still exists.
    std::unique_ptr<EditorWindow> window;
};

// Measures the preview and the export with the mask in place, undoes it, and measures the same
// times again. Comparing each picture with its own plain counterpart avoids a fixed threshold for
// sharpness.
TEST_F(SmartMaskEditorX11Test, MClickAndReturnFollowTheDiscWhichIsBlurredUntilOneUndo) {
    open(testing::makeDiscBundle(folder.path(), 4, 4));
    editor().setPlayhead(2);
    xdotool({"key", "m"});
    ASSERT_TRUE(waitFor([&] { return editor().picking().maskPicking().get().has_value(); })) << "M opens a pick";
    clickAt(onScreen(testing::discCentre(2)));
    // The pick is an optional, so its presence is tested first; a selection counts once the work
    // on it has ended.
    ASSERT_TRUE(waitFor(
        [&] {
            const auto& pick = editor().picking().maskPicking().get();
            return pick && pick->selection && !pick->isWorking;
        },
        std::chrono::seconds(60)))
        << "the click picks the disc";
    xdotool({"key", "Return"});
    // The mask alone is not enough: the shape file must be named, no follow may be running and
    // none may be queued, or the checks below would read unfinished frames.
    ASSERT_TRUE(waitFor([&] {
        const auto& masks = editor().edits().masks;
        return masks.size() == 1 && masks[0].shapeFile && !editor().following().maskTracking().get() &&
               editor().following().maskFollowQueue().get().empty();
    }, std::chrono::seconds(180))) << "Return commits the pick and the follow writes its frames";

    const MaskRegion mask = editor().edits().masks[0];
    EXPECT_TRUE(std::filesystem::exists(bundle.masksFolder() / *mask.shapeFile));
    const auto followed = editor().shapeFrames(mask);
    ASSERT_TRUE(followed);
    ASSERT_GE(followed->frameCount(), 100u);
    for (double t : followed->times) {
        const auto bounds = followed->boundsAt(t);
        ASSERT_TRUE(bounds) << t;
        const Point expected = testing::discCentre(t);
        // The tolerance of 2/256 is 2.5 px of the video's 320 px width and, on the next line, 5 px
        // of its 640 px height.
        EXPECT_NEAR(bounds->midX(), expected.x, 2.0 / 256) << "at " << t;
        EXPECT_NEAR(bounds->midY(), expected.y, 2.0 / 256) << "at " << t;
    }

    // The samples lie 0.2 s inside the mask's ends, so it must last over a second for them to be
    // distinct and in order. A mask from 0 to 4 would be sampled at 0.2, 2 and 3.8.
    ASSERT_LT(mask.start + 1, mask.end) << mask.start << " to " << mask.end;
    const std::array times{mask.start + 0.2, (mask.start + mask.end) / 2, mask.end - 0.2};
    std::vector<double> blurred;
    for (double t : times) {
        const QImage picture = previewAt(t);
        blurred.push_back(detail(picture, discOn(picture.size(), t)));
    }
    // Has to be exported before the undo takes the mask away.
    const std::vector<QImage> movie = exportedFrames();
    ASSERT_GE(movie.size(), 110u);

    xdotool({"key", "ctrl+z"});
    ASSERT_TRUE(waitFor([&] { return editor().edits().masks.empty(); })) << "one undo removes the mask";
    for (std::size_t i = 0; i < times.size(); ++i) {
        const QImage picture = previewAt(times[i]);
        EXPECT_LT(blurred[i], 0.3 * detail(picture, discOn(picture.size(), times[i])))
            << "the preview is blurred over the disc at " << times[i];
    }
    const std::vector<QImage> plain = exportedFrames();
    // The two movies are compared frame by frame under one index, so they need the same length.
    ASSERT_EQ(plain.size(), movie.size());
    for (std::size_t n = 0; n < movie.size(); ++n) {
        // The middle of the frame's time on screen: frame 45 stands for 45.5 / 30, about 1.52 s.
        // Frames whose middle lies outside the mask are skipped, as nothing is blurred there.
        const double t = (double(n) + 0.5) / 30;
        if (t < mask.start || t > mask.end)
            continue;
        const QRect area = discOn(movie[n].size(), t);
        EXPECT_LT(detail(movie[n], area), 0.3 * detail(plain[n], area)) << "exported frame " << n;
    }
}

// The pick is made during the name's first appearance; the second mask has to come from following
// the text through the rest of the recording.
TEST_F(SmartMaskEditorX11Test, ATextPickOfANameShownTwiceGivesTwoGroupedMasksBlurredInTheExport) {
    open(nameRecording());
    const std::vector<double> shown{2.5, 3.5, 4.5, 9.5, 10.5, 11.5};
    // Three times within each appearance, at least half a second from its ends, become frame
    // numbers: 2.5 s is frame 75 and 11.5 s is frame 345. They ascend, as exportedFrames() needs.
    std::vector<int> sampled;
    for (double t : shown)
        sampled.push_back(int(t * 30));
    // The plain frames are taken before a mask exists, so no undo is needed here.
    const std::vector<QImage> plain = exportedFrames(sampled);
    ASSERT_EQ(plain.size(), shown.size());

    editor().setPlayhead(3);
    xdotool({"key", "m"});
    ASSERT_TRUE(waitFor([&] { return editor().picking().maskPicking().get().has_value(); }));
    MaskPickingInspector* picking = nullptr;
    ASSERT_TRUE(waitFor([&] {
        // (The inspector's views have no meta-objects of their own, so no findChild.)
        for (QWidget* child : window->findChildren<QWidget*>())
            if (auto* card = dynamic_cast<MaskPickingInspector*>(child); card && card->isVisible())
                picking = card;
        return picking != nullptr;
    })) << "the inspector shows the picking card";
    QAbstractButton* text = picking->mode()->segment(1);
    clickAt(text->mapToGlobal(text->rect().center()));
    // The mode has to change before the name is clicked, since the pick is expected to give a text
    // and not an object.
    ASSERT_TRUE(waitFor([&] { return editor().picking().maskPicking().get()->mode == MaskPickingMode::text; }));
    clickAt(onScreen({kNameArea.midX(), kNameArea.midY()}));
    ASSERT_TRUE(waitFor(
        [&] {
            const auto& pick = editor().picking().maskPicking().get();
            return pick && pick->textTarget && !pick->isWorking;
        },
        std::chrono::seconds(60)))
        << "the click finds the name";
    EXPECT_EQ(*editor().picking().maskPicking().get()->textTarget, "Ada Lovelace");
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitFor(
        [&] {
            return editor().edits().masks.size() == 2 && !editor().following().maskTracking().get() &&
                   editor().following().maskFollowQueue().get().empty();
        },
        std::chrono::seconds(180)))
        << "Done follows the name into both of its appearances";

    std::vector<MaskRegion> masks = editor().edits().masks;
    // Sorted by start, so the checks do not depend on the order in which the follow added the
    // masks.
    std::sort(masks.begin(), masks.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    // 0.2 s is six frames at 30 frames a second.
    EXPECT_NEAR(masks[0].start, 2, 0.2);
    EXPECT_NEAR(masks[0].end, 5, 0.2);
    EXPECT_NEAR(masks[1].start, 9, 0.2);
    EXPECT_NEAR(masks[1].end, 12, 0.2);
    // Checked first because two empty optionals would also compare equal on the next line.
    ASSERT_TRUE(masks[0].followGroup);
    EXPECT_EQ(masks[0].followGroup, masks[1].followGroup) << "one group";

    const std::vector<QImage> masked = exportedFrames(sampled);
    ASSERT_EQ(masked.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const QRect area = onCanvas(kNameArea, masked[i].size());
        EXPECT_LT(detail(masked[i], area), 0.3 * detail(plain[i], area)) << "the name is blurred at " << shown[i];
    }
}

// A new user's editor: no models and no model server named, but a folder that holds what
// the server would serve. The real installer takes it from the download card.
class SmartMaskFolderInstallX11Test : public SmartMaskEditorX11Test {
protected:
    void SetUp() override {
        SmartMaskEditorX11Test::SetUp();
        if (IsSkipped())
            return;
        // The base SetUp has just filled this folder; emptying it and replacing the installer must
        // both happen before open().
        std::filesystem::remove_all(models.folder());
        shownSetup =
            InstallingSmartMaskSetup::make(executor, installWorkers, SmartMaskServer{}, modelFolderLoading(models));
        // The contract networks as a model server's folder lays them out.
        Json files = Json::array();
        std::vector<std::string> names(SmartMaskModels::requiredFiles().begin(),
                                       SmartMaskModels::requiredFiles().end());
        names.push_back("constants.json");
        for (const std::string& name : names) {
            std::filesystem::create_directories(source() / "files");
            std::filesystem::copy_file(testing::contractModel(name), source() / "files" / name);
            QFile file(QString::fromStdString((source() / "files" / name).string()));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            // The url is relative to the manifest in edgetam/v1, so two steps up lead to the
            // folder that holds files. Digest and size are computed from the copied bytes, so they
            // agree with what the installer will read.
            files.push_back(
                {{"path", name},
                 {"url", "../../files/" + name},
                 {"sha256", QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString()},
                 {"size", bytes.size()}});
        }
        std::filesystem::create_directories(source() / "edgetam/v1");
        // The stream is a temporary that closes at the end of the statement, so the manifest is
        // complete on disk before the installer looks for it.
        std::ofstream(source() / "edgetam/v1/manifest.json") << writeJson({{"version", 1}, {"files", files}});
    }
    std::filesystem::path source() const { return folder.path() / "Models from a friend"; }
    // Finds the first visible widget of a type below the window, dialogs parented there included,
    // or null. Without `fits`, visibility is the sole condition.
    template <class Widget>
    Widget* shown(const std::function<bool(Widget&)>& fits = {}) {
        for (QWidget* child : window->findChildren<QWidget*>())
            if (auto* widget = dynamic_cast<Widget*>(child); widget && widget->isVisible() && (!fits || fits(*widget)))
                return widget;
        return nullptr;
    }

    ThreadPool installWorkers{2, "Mirovan.TestInstall"};
};

TEST_F(SmartMaskFolderInstallX11Test, TheDownloadCardInstallsTheModelsFromAFolderAndThenAPickWorks) {
    open(testing::makeDiscBundle(folder.path(), 4, 4));
    editor().setPlayhead(2);
    xdotool({"key", "m"});
    SmartMaskDownloadCard* card = nullptr;
    ASSERT_TRUE(waitFor([&] { return (card = shown<SmartMaskDownloadCard>()) != nullptr; }))
        << "without models M adds a plain mask and offers them";
    EXPECT_EQ(card->state().title, "Download smart masks");
    EXPECT_TRUE(card->sourceRow().isVisible());
    EXPECT_EQ(card->serverField().text(), "");

    clickAt(card->folderButton().mapToGlobal(card->folderButton().rect().center()));
    QFileDialog* chooser = nullptr;
    // The dialog is asked for again on each turn of the wait, because it appears some time after
    // the click.
    ASSERT_TRUE(waitFor([&] { return (chooser = shown<QFileDialog>()) != nullptr; }));
    chooser->activateWindow();
    auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(waitFor([&] { return name->hasFocus(); }));
    xdotool({"type", "--delay", "5", QString::fromStdString(source().string())});
    ASSERT_TRUE(waitFor([&] { return name->text() == QString::fromStdString(source().string()); }));
    // A completion offered for the typed folder takes the first Return.
    for (int presses = 0; presses < 3 && shown<QFileDialog>(); ++presses) {
        xdotool({"key", "Return"});
        // The result is not needed: the loop's condition looks again, and each press gets two
        // seconds to close the chooser before the next one.
        waitFor([&] { return !shown<QFileDialog>(); }, std::chrono::seconds(2));
    }
    ASSERT_TRUE(waitFor([&] { return shownSetup->isInstalled().get(); }, std::chrono::seconds(60)))
        << "the folder's files are verified and installed";
    // Equal to a default phase, so neither progress nor a failure is left showing after the
    // install.
    EXPECT_EQ(shownSetup->phase().get(), SmartMaskSetupPhase{});
    EXPECT_TRUE(models.isInstalled());

    QPushButton* pick = nullptr;
    ASSERT_TRUE(waitFor([&] {
        // Found by its label among the visible buttons; the filter keeps another button from being
        // taken for it.
        return (pick = shown<QPushButton>([](QPushButton& b) { return b.text() == "Pick Object\u2026"; })) != nullptr;
    }));
    clickAt(pick->mapToGlobal(pick->rect().center()));
    ASSERT_TRUE(waitFor([&] { return editor().picking().maskPicking().get().has_value(); }));
    clickAt(onScreen(testing::discCentre(2)));
    ASSERT_TRUE(waitFor(
        [&] {
            const auto& picked = editor().picking().maskPicking().get();
            return picked && picked->selection && !picked->isWorking;
        },
        std::chrono::seconds(60)))
        << "the installed models pick the disc";
    // No events are turned from here on, so the reference into the current pick stays valid to the
    // end of the test.
    const MaskPicking& picked = *editor().picking().maskPicking().get();
    EXPECT_TRUE(picked.selectsAnything());
    ASSERT_FALSE(picked.selectionContour.empty());
    // Coordinates run from 0 to 1. Each bound starts at the far end, so the first point of the
    // outline already sets all four.
    double minX = 1, maxX = 0, minY = 1, maxY = 0;
    for (const Point& p : picked.selectionContour)
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    const Point centre = testing::discCentre(2);
    // Compares the middle of the outline's bounding box with the disc's centre. The margin of 0.03
    // is 9.6 px across the 320 px width and 19.2 px down the 640 px height.
    EXPECT_NEAR((minX + maxX) / 2, centre.x, 0.03) << "the outline is round the disc";
    EXPECT_NEAR((minY + maxY) / 2, centre.y, 0.03);
}

}  // namespace
}  // namespace mirovan
