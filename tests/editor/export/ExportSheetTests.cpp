/*
 * Opens real editor windows on small projects, works the export sheet through its buttons and
 * checks the movies it makes. A click on Export starts the window's exporter, whose state drives
 * the sheet's status section; the tests run the executor until that state is no longer busy and
 * then read the file with ffprobe and ffmpeg. Projects and exports lie in the fixture's temporary
 * folder. The window owns the sheet, so a sheet reference ends with its window or when the sheet
 * is closed.
 */
#include "editor/export/ExportSheet.h"

#include <gtest/gtest.h>

#include <cstring>

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "editor/export/ExportStatusView.h"
#include "editor/model/EditorModel.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorWindowTestSupport.h"
#include "media/MediaTestSupport.h"
#include "media/PictureDetail.h"
#include "media/project/RecordedProject.h"
#include "media/project/ProjectRenderer.h"

namespace mirovan {
namespace {

using State = ProjectExporter::State;

class ExportSheetTest : public ::testing::Test, protected editortest::WindowFixture {
protected:
    // Opens the window on `bundle` and asks for the sheet as Ctrl+E does.
    ExportSheet& openSheet(const ProjectBundle& bundle) {
        // A project's edits must be on disk before this point, because the window is given only
        // the folder and reads them from there.
        window = std::make_unique<EditorWindow>(services(), bundle.url());
        window->show();
        // The sheet is there as soon as the request is set, so it can be fetched on the next line
        // without running events.
        window->model()->view.isExportRequested.set(true);
        ExportSheet* sheet = window->view()->exportSheet();
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }
    bool settle() {
        // This relies on the exporter being busy as soon as the click returns; otherwise it would
        // end at once, before the export began. The generous limit leaves room for encoding in
        // software.
        return executor.runUntil([&] { return !window->exporter().state().isBusy(); }, std::chrono::seconds(240));
    }
    int checkedPreset(ExportSheet& sheet) {
        // Button 0 is 1080p, 1 is 4K and 2 is Custom. The result is -1 when none of them is
        // checked.
        for (int i = 0; i < 3; ++i)
            if (sheet.presetButton(i)->isChecked())
                return i;
        return -1;
    }

    // Exports through the sheet's first preset and gives frame `frame` of the movie.
    QImage exportedFrame(ExportSheet& sheet, int frame) {
        sheet.presetButton(0)->click();
        sheet.exportButton()->click();
        EXPECT_TRUE(settle());
        EXPECT_EQ(window->exporter().state().kind, State::Kind::finished) << window->exporter().state().message;
        const auto movie = window->exporter().state().url;
        const auto info = test::probe(movie);
        const int width = info["streams"][0]["width"], height = info["streams"][0]["height"];
        const auto raw = movie.parent_path() / "frame.rgb";
        // The filter keeps the one frame whose number matches. The backslash protects the comma,
        // which would otherwise end the filter. The output is bare pixels, three bytes each, with
        // no header and no padding between rows.
        test::ffmpeg({"-i", movie.string(), "-vf", "select=eq(n\\," + std::to_string(frame) + ")", "-frames:v", "1",
                      "-f", "rawvideo", "-pix_fmt", "rgb24", raw.string()});
        QFile file(QString::fromStdString(raw.string()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.remove();
        QImage image(width, height, QImage::Format_RGB888);
        // A short read, for instance when the movie has fewer frames than asked for, gives a null
        // image instead of one that is partly filled.
        if (bytes.size() != qsizetype(width) * height * 3)
            return {};
        // Rows are copied one by one because QImage pads each to a multiple of four bytes. A row
        // of 1802 pixels is 5406 bytes in the file but takes 5408 in the image.
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), bytes.constData() + qsizetype(y) * width * 3, size_t(width) * 3);
        return image;
    }

    std::unique_ptr<EditorWindow> window;
};

using test::detail;

// Gives the mean difference in grey level per pixel, from 0 for equal pictures up to 255. The area
// must lie inside both images.
double meanDifference(const QImage& a, const QImage& b, const QRect& area) {
    double sum = 0;
    // QRect's bottom and right are the last row and column inside it, so the loops include them
    // and visit exactly width × height pixels.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (double(area.width()) * area.height());
}

TEST_F(ExportSheetTest, PresetsFollowTheSettings) {
    ExportSheet& sheet = openSheet(editortest::makeBundle(folder.path(), 10));
    EXPECT_EQ(checkedPreset(sheet), 2) << "the default look's settings are Custom";
    sheet.presetButton(0)->click();
    EXPECT_EQ(sheet.settings(), (ExportSettings{RecordingFrameRate::sixty, RecordingResolution::p1080,
                                                RecordingFormat::h264}));
    sheet.presetButton(2)->click();
    EXPECT_EQ(checkedPreset(sheet), 0) << "Custom changes nothing while the settings match 1080p";
    // Setting the index in code does not send `activated`, which Qt keeps for the user's own
    // choice, so the test sends it. Index 0 is HEVC here, and 30 fps in the frame rate picker
    // below.
    sheet.formatPicker()->setCurrentIndex(0);
    emit sheet.formatPicker()->activated(0);
    EXPECT_EQ(checkedPreset(sheet), 0) << "1080p · 60 fps with HEVC";
    sheet.frameRatePicker()->setCurrentIndex(0);
    emit sheet.frameRatePicker()->activated(0);
    EXPECT_EQ(sheet.settings().frameRate, RecordingFrameRate::thirty);
    EXPECT_EQ(checkedPreset(sheet), 2);
}

TEST_F(ExportSheetTest, InfoLineAndMaskWarning) {
    ExportSheet& sheet = openSheet(editortest::makeBundle(folder.path(), 10));
    sheet.presetButton(0)->click();
    // A 1000 × 600 stage at 1080p: 1800 × 1080, 60 fps, H.264, 10 s.
    EXPECT_EQ(sheet.infoLine(), QStringLiteral("1800 \u00d7 1080 \u00b7 0:10.0 \u00b7 about 17.5 MB"));
    EXPECT_TRUE(sheet.maskWarningText().isEmpty());

    // The sheet stays open while the project changes behind it, so the warning has to follow the
    // model's edits.
    window->model()->masks().addMaskAtPlayhead(MaskStyle::blur);
    // The mask now names a shape file that does not exist, which is what losing its tracking data
    // means here.
    window->model()->edit(std::nullopt, [&](ProjectEdits& edits) { edits.masks[0].shapeFile = "Gone.smartmask"; });
    EXPECT_TRUE(sheet.maskWarningText().startsWith(QStringLiteral("The mask \u201c")));
    EXPECT_TRUE(sheet.maskWarningText().contains(QStringLiteral("lost its tracking data")));
}

TEST_F(ExportSheetTest, AFailedExportShowsItsSentenceUntilClosed) {
    // A file where the export folder should be: the movie cannot be written.
    editortest::writeText(folder.path() / "Exports", "");
    ExportSheet& sheet = openSheet(editortest::makeBundle(folder.path(), 10));
    sheet.exportButton()->click();
    ASSERT_TRUE(settle());
    ASSERT_EQ(window->exporter().state().kind, State::Kind::failed);
    EXPECT_FALSE(sheet.status().isHidden());
    EXPECT_TRUE(sheet.status().failureLabel()->isVisibleTo(&sheet.status()));
    EXPECT_EQ(sheet.status().failureLabel()->text().toStdString(), window->exporter().state().message);
    EXPECT_FALSE(sheet.exportButton()->isHidden());
    // The settings are saved when the export starts, so even a failed one is remembered for the
    // next time.
    EXPECT_EQ(savedLooks.size(), 1u) << "the started export's settings were remembered";
    // Closing also clears the failure: the exporter goes back to idle at once, while the sheet
    // itself goes when events are next processed.
    sheet.closeButton()->click();
    EXPECT_EQ(window->exporter().state().kind, State::Kind::idle);
    QApplication::processEvents();
    EXPECT_FALSE(window->model()->view.isExportRequested.get());
    EXPECT_EQ(window->view()->exportSheet(), nullptr);
}

// A movie gone since the editor opened (a drive unmounted): the export fails and says
// which file, and writes no movie.
TEST_F(ExportSheetTest, AnExportWhoseMovieIsGoneNamesItAndWritesNothing) {
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", 1.0, false);
    ExportSheet& sheet = openSheet(bundle);
    // Removed only after the window has opened, so the project loads normally and the export is
    // the first to miss the file.
    std::filesystem::remove(bundle.recordingFolder() / "video-0.mov");
    sheet.exportButton()->click();
    ASSERT_TRUE(settle());
    ASSERT_EQ(window->exporter().state().kind, State::Kind::failed);
    EXPECT_TRUE(sheet.status().failureLabel()->isVisibleTo(&sheet.status()));
    EXPECT_TRUE(sheet.status().failureLabel()->text().startsWith(
        QStringLiteral("The recording's movie recording/video-0.mov can't be read")))
        << sheet.status().failureLabel()->text().toStdString();
    // Either outcome is fine, no folder or an empty one; what must not remain is a piece of a
    // movie.
    EXPECT_TRUE(!std::filesystem::exists(folder.path() / "Exports") ||
                std::filesystem::is_empty(folder.path() / "Exports"));
}

// A song that cannot be read is left out; the finished sheet says so under the file's name.
TEST_F(ExportSheetTest, AFinishedExportWithoutItsSongSaysWhy) {
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", 1.0, true);
    std::filesystem::create_directories(bundle.musicFolder());
    // The file exists and has the ending of a sound file, so it is its content that makes it
    // unusable.
    editortest::writeText(bundle.musicFolder() / "ABCDEF12-notes.m4a", "these are notes, not music");
    ProjectEdits edits = test::plainEdits(1.0);
    MusicTrack song;
    song.file = "ABCDEF12-notes.m4a";
    song.title = "Notes";
    edits.audio.music = song;
    // Written before the window opens, so that the editor starts with the song already in its
    // edits.
    ProjectBundle::writeEdits(edits, bundle.editsFile());
    ExportSheet& sheet = openSheet(bundle);
    sheet.exportButton()->click();
    ASSERT_TRUE(settle());
    ASSERT_EQ(window->exporter().state().kind, State::Kind::finished) << window->exporter().state().message;
    EXPECT_TRUE(sheet.status().warningLabel()->isVisibleTo(&sheet.status()));
    EXPECT_EQ(sheet.status().warningLabel()->text().toStdString(),
              "The music \"Notes\" couldn't be used: it isn't a sound file Mirovan can read.");

    // Too narrow for the titled actions, the row shows the same buttons as symbols.
    ExportStatusView& status = sheet.status();
    // Sets the width, lets the layout react and gives the styles of both buttons. The condition
    // never holds, so the full 50 ms pass with events being processed.
    const auto styleAt = [&](int width) {
        status.setFixedWidth(width);
        executor.runUntil([&] {
            QApplication::processEvents();
            return false;
        }, std::chrono::milliseconds(50));
        return std::pair(status.openButton()->toolButtonStyle(), status.revealButton()->toolButtonStyle());
    };
    EXPECT_EQ(styleAt(700), std::pair(Qt::ToolButtonTextOnly, Qt::ToolButtonTextOnly));
    EXPECT_EQ(styleAt(160), std::pair(Qt::ToolButtonIconOnly, Qt::ToolButtonIconOnly));
    EXPECT_EQ(status.openButton()->toolTip(), QStringLiteral("Open the video"));
    EXPECT_EQ(status.revealButton()->toolTip(), QStringLiteral("Show the video in Files"));
    EXPECT_FALSE(status.openButton()->icon().isNull());
    // Takes the button's right edge in the coordinates of the row, which shows that nothing is cut
    // off at 160 pixels.
    EXPECT_LE(status.revealButton()->mapTo(&status, QPoint(status.revealButton()->width(), 0)).x(), 160)
        << "the symbols fit the narrow row";
    // Widening the row again brings the titles back, so the change to symbols is not one-way.
    EXPECT_EQ(styleAt(700), std::pair(Qt::ToolButtonTextOnly, Qt::ToolButtonTextOnly));
}

TEST_F(ExportSheetTest, Exports1080pAt60AndOffersCompressedCopies) {
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Demo", 1.0, true);
    ExportSheet& sheet = openSheet(bundle);
    sheet.presetButton(0)->click();
    sheet.exportButton()->click();
    // Checked before the executor runs: the sheet is busy and has swapped Export for Cancel by the
    // time the click returns.
    EXPECT_TRUE(sheet.isBusy());
    EXPECT_FALSE(sheet.cancelButton()->isHidden());
    EXPECT_TRUE(sheet.exportButton()->isHidden());
    ASSERT_TRUE(settle());
    ASSERT_EQ(window->exporter().state().kind, State::Kind::finished) << window->exporter().state().message;
    EXPECT_EQ(exportsFinished, 1);
    const auto movie = window->exporter().state().url;
    const auto info = test::probe(movie);
    const auto& video = info["streams"][0];
    EXPECT_EQ(video["codec_name"], "h264");
    EXPECT_EQ(video["pix_fmt"], "yuv420p");
    EXPECT_EQ(video["r_frame_rate"], "60/1");
    // One second at 60 fps. ffprobe gives frame counts and sample rates as text, but the height as
    // a number, which is why the values are compared in different ways.
    EXPECT_EQ(video["nb_frames"], "60");
    EXPECT_EQ(video["height"], 1080);
    EXPECT_EQ(info["streams"][1]["codec_name"], "aac");
    EXPECT_EQ(info["streams"][1]["sample_rate"], "48000");
    EXPECT_EQ(savedLooks.back().exportResolution, RecordingResolution::p1080);
    // A small file: half its size only, once the file has been read.
    ASSERT_TRUE(executor.runUntil([&] { return sheet.status().compressMenu()->actions().size() == 1; },
                                  std::chrono::seconds(10)));
    // The one action left shows that no size limit is offered for a movie that is already small.
    EXPECT_EQ(sheet.status().compressMenu()->actions()[0]->text(), QStringLiteral("Smaller \u00b7 Half the Size"));
}

TEST_F(ExportSheetTest, APlainBlurMaskIsBlurredInsideItsRegionAndNowhereElse) {
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Masked", 1.0, false, true);
    ExportSheet& sheet = openSheet(bundle);
    EditorModel& model = *window->model();
    // The movie without the mask is the reference. Both exports take frame 20, a third of a second
    // in, so they show the same moment.
    const QImage plain = exportedFrame(sheet, 20);
    // The mask is added at the start, so that it is already in force at frame 20.
    model.setPlayhead(0);
    model.masks().addMaskAtPlayhead(MaskStyle::blur);  // what M does without smart masks
    ASSERT_EQ(model.edits().masks.size(), 1u);
    const MaskRegion mask = model.edits().masks[0];
    const QImage masked = exportedFrame(sheet, 20);
    ASSERT_FALSE(plain.isNull());
    // The comparisons below go pixel by pixel, so the two movies must have the same size.
    ASSERT_EQ(masked.size(), plain.size());

    // The mask's rectangle is relative to the phone's video; find both on the movie.
    auto renderer = ProjectRenderer::make(ProjectContent::load(bundle), model.edits(),
                                          {ResolvedFrame::Generic{GenericFrameStyle{}, {}}}, {}, nullptr, false,
                                          {double(plain.width()), double(plain.height())});
    // The renderer is made only to learn where the video sits on the stage; it gets the movie's
    // own size, so its layout matches the export.
    const Rect& video = renderer->videoRect();
    // Movie pixels per unit of the stage: a movie 1800 wide on a stage 1000 wide gives 1.8.
    const double scale = plain.width() / renderer->scene().stageSize.width;
    // Takes a rectangle in fractions of the video, places it on the stage and scales it to movie
    // pixels, rounded outwards to whole ones.
    const auto onMovie = [&](double x, double y, double w, double h) {
        return QRectF((video.minX() + x * video.width()) * scale, (video.minY() + y * video.height()) * scale,
                      w * video.width() * scale, h * video.height() * scale)
            .toAlignedRect();
    };
    const Rect& r = mask.rect;
    // Inside, clear of the soft edge: much of the detail is gone.
    const QRect inside = onMovie(r.minX() + 0.15 * r.width(), r.minY() + 0.25 * r.height(), 0.7 * r.width(),
                                 0.5 * r.height());
    // The region leaves out 15% at each side and 25% at top and bottom. The first check shows that
    // detail was lost there, the second that the pixels really changed.
    EXPECT_LT(detail(masked, inside), 0.3 * detail(plain, inside));
    EXPECT_GT(meanDifference(masked, plain, inside), 4.0);
    // Above and below it, a margin away, the picture is the same.
    for (const QRect& outside : {onMovie(0.05, 0.05, 0.9, r.minY() - 0.1), onMovie(0.05, r.maxY() + 0.05, 0.9, 0.9 - r.maxY())}) {
        // The two bands run from 0.05 to 0.05 above the mask, and from 0.05 below it to 0.95, so
        // its soft edge is in neither. The trace tells which band failed.
        SCOPED_TRACE(outside.y());
        // The limits are above zero because the movies are encoded separately, and lossy encoding
        // can change pixels slightly even where the picture is the same.
        EXPECT_LT(meanDifference(masked, plain, outside), 1.5);
        EXPECT_NEAR(detail(masked, outside), detail(plain, outside), 0.05 * detail(plain, outside));
    }
}

TEST_F(ExportSheetTest, Exports4KAt60InHevcMain10AndMakesASmallerCopyFromItsMenu) {
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Wide", 0.5, true);
    ExportSheet& sheet = openSheet(bundle);
    sheet.presetButton(1)->click();
    EXPECT_EQ(sheet.presetButton(1)->text(), QStringLiteral("4K \u00b7 60 fps"));
    sheet.exportButton()->click();
    ASSERT_TRUE(settle());
    ASSERT_EQ(window->exporter().state().kind, State::Kind::finished) << window->exporter().state().message;
    const auto movie = window->exporter().state().url;
    const auto info = test::probe(movie);
    const auto& video = info["streams"][0];
    EXPECT_EQ(video["codec_name"], "hevc");
    EXPECT_EQ(video["profile"], "Main 10");
    EXPECT_EQ(video["pix_fmt"], "yuv420p10le");
    // This tag matters for playback: Apple's players expect hvc1 and commonly refuse HEVC files
    // tagged hev1.
    EXPECT_EQ(video["codec_tag_string"], "hvc1");
    EXPECT_EQ(video["color_primaries"], "bt709");
    EXPECT_EQ(video["r_frame_rate"], "60/1");
    // Half a second at 60 fps.
    EXPECT_EQ(video["nb_frames"], "30");
    EXPECT_EQ(video["height"], 2160);

    // The menu offers what makes sense for the file's size; a copy it makes sits beside
    // the movie and is smaller.
    ASSERT_TRUE(executor.runUntil([&] { return !sheet.status().compressMenu()->actions().empty(); },
                                  std::chrono::seconds(10)));
    // The copy is made by the same exporter, so the same wait works for it, and afterwards the
    // state's url names the copy and no longer the movie.
    sheet.status().compressMenu()->actions().front()->trigger();
    ASSERT_TRUE(settle());
    ASSERT_EQ(window->exporter().state().kind, State::Kind::finished) << window->exporter().state().message;
    const auto copy = window->exporter().state().url;
    EXPECT_NE(copy, movie);
    EXPECT_EQ(copy.parent_path(), movie.parent_path());
    EXPECT_LT(std::filesystem::file_size(copy), std::filesystem::file_size(movie));
}

TEST_F(ExportSheetTest, CancellingAndClosingTheWindowRemoveTheUnfinishedFile) {
    // Ten seconds of recording, so that the export is still running when it is cancelled.
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Long", 10.0, false);
    ExportSheet& sheet = openSheet(bundle);
    sheet.presetButton(0)->click();
    sheet.exportButton()->click();
    const auto exportsFolder = folder.path() / "Exports";
    // True once the export folder holds anything at all; a missing folder counts as nothing
    // written.
    auto written = [&] {
        return std::filesystem::exists(exportsFolder) && !std::filesystem::is_empty(exportsFolder);
    };
    // Waits until a file is really on disk. If the export were cancelled sooner, the folder would
    // be empty anyway and the check for removal would prove nothing.
    ASSERT_TRUE(executor.runUntil([&] { return window->exporter().state().progress > 0 && written(); },
                                  std::chrono::seconds(120)));
    sheet.cancelButton()->click();
    ASSERT_TRUE(settle());
    EXPECT_EQ(window->exporter().state().kind, State::Kind::idle);
    EXPECT_FALSE(written());

    // After a cancel the same sheet can start again, with the settings it already had.
    sheet.exportButton()->click();
    ASSERT_TRUE(executor.runUntil([&] { return window->exporter().state().progress > 0 && written(); },
                                  std::chrono::seconds(120)));
    window->close();
    // The window and its exporter are gone after this, so the state can no longer be asked; only
    // the folder can show that the file was removed.
    window.reset();
    // The clean-up finishes after the window is destroyed, so the executor has to keep running
    // until the folder is empty.
    EXPECT_TRUE(executor.runUntil([&] { return !written(); }, std::chrono::seconds(60)));
}

// While it exports the sheet keeps its width and only grows by its status section.
// "Export" is the prominent button, filled with the accent colour; in a large font the
// info line stands above the buttons.
TEST_F(ExportSheetTest, TheSheetKeepsItsWidthWhileExportingAndItsFooterWrapsInALargeFont) {
    ExportSheet& sheet = openSheet(editortest::makeBundle(folder.path(), 10));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet.exportButton()->isDefault());
    const QImage button = sheet.exportButton()->grab().toImage();
    // A point near the left edge at half height, chosen to meet the button's fill and not its
    // title.
    const QColor inside = button.pixelColor(6, button.height() / 2);
    const QColor accent = sheet.palette().color(QPalette::Highlight);
    EXPECT_LE(std::abs(inside.red() - accent.red()) + std::abs(inside.green() - accent.green()) +
                  std::abs(inside.blue() - accent.blue()),
              12)
        << inside.name().toStdString() << " for " << accent.name().toStdString();
    const QSize idle = sheet.size();
    EXPECT_EQ(idle.width(), ExportSheet::kWidth);
    EXPECT_TRUE(sheet.showsFooterInOneRow());
    // The state is set by hand, so the sheet shows progress without an export running and the
    // sizes do not depend on timing.
    window->exporter().setState(State::exporting(0.4));
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.width(), ExportSheet::kWidth);
    EXPECT_GT(sheet.height(), idle.height()) << "the status section comes in";
    window->exporter().setState(State::idle());
    QCoreApplication::processEvents();
    // The height must come back exactly as well, so the status section leaves no gap behind.
    EXPECT_EQ(sheet.size(), idle);

    QFont large = sheet.font();
    // The font is made large enough that the info line and the buttons no longer fit side by side
    // at the fixed width.
    large.setPixelSize(24);
    sheet.setFont(large);
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheet.showsFooterInOneRow());
    EXPECT_EQ(sheet.width(), ExportSheet::kWidth);
    const QWidget* info = nullptr;
    // The info line is found by its text, as the label that holds a multiplication sign between
    // two spaces.
    for (const QLabel* label : sheet.findChildren<QLabel*>())
        if (label->text().contains(QStringLiteral(" \u00d7 ")))
            info = label;
    ASSERT_NE(info, nullptr);
    const QWidget* exportButton = sheet.exportButton();
    EXPECT_LT(info->geometry().bottom(), exportButton->geometry().top()) << "the info line above the buttons";
    // The margin is 20, and a QRect's right edge is its last pixel inside, so the edge should lie
    // just short of width - 20; two pixels of slack are allowed.
    EXPECT_GE(exportButton->geometry().right(), ExportSheet::kWidth - 20 - 2) << "the buttons at the trailing edge";
    EXPECT_LE(exportButton->geometry().right(), ExportSheet::kWidth - 20);
}

// Each corner of `shown` shows the quarter of the test picture that covers it.
void expectQuarteredPicture(const QImage& shown, const std::string& which) {
    // This ends only this helper when it fails; the calling test goes on.
    ASSERT_FALSE(shown.isNull()) << which;
    const QImage picture = test::quarteredPicture();
    // The points lie 5% in from each corner, well inside their quarters, so a slight shift or crop
    // of the picture does not matter.
    for (const auto& [x, y] : {std::pair{0.05, 0.05}, {0.95, 0.05}, {0.05, 0.95}, {0.95, 0.95}}) {
        const QColor seen = test::colourAt(shown, x, y);
        const QColor painted = test::colourAt(picture, x, y);
        // The colours are allowed to differ by 24 of 255 in each channel, since scaling and video
        // encoding do not keep them exactly.
        EXPECT_NEAR(seen.red(), painted.red(), 24) << which << " at " << x << ", " << y;
        EXPECT_NEAR(seen.green(), painted.green(), 24) << which << " at " << x << ", " << y;
        EXPECT_NEAR(seen.blue(), painted.blue(), 24) << which << " at " << x << ", " << y;
    }
}

TEST_F(ExportSheetTest, ThePreviewAndTheMovieShowTheDesktopWallpaperOrTheLooksOwnPicture) {
    const ProjectBundle bundle = test::makeRecordedProject(folder.path(), "Backdrop", 0.3, false);
    ProjectEdits edits = ProjectBundle::readEdits(bundle.editsFile());
    edits.look.backgroundKind = BackgroundKind::wallpaper;  // the look a new recording has
    // Without blur the quarters keep their own colours up to their borders.
    edits.look.wallpaperBlur = 0;
    ProjectBundle::writeEdits(edits, bundle.editsFile());
    // Has to be in place before the window opens, since the preview is drawn from it.
    wallpaper.image = std::make_shared<const QImage>(test::quarteredPicture());
    wallpaper.isLoaded = true;
    // The first pass uses the state set up above; the end of the body sets up the second, which
    // must show the same picture from another source.
    for (const char* which : {"the wallpaper", "the look's picture"}) {
        ExportSheet& sheet = openSheet(bundle);
        // The preview is made in the background and is empty until then; the next line reads it,
        // so the test stops here if it never comes.
        ASSERT_TRUE(executor.runUntil([&] { return window->model()->stillPreview().preview().has_value(); },
                                      std::chrono::seconds(30)));
        expectQuarteredPicture(*window->model()->stillPreview().preview(), std::string(which) + " in the preview");
        expectQuarteredPicture(exportedFrame(sheet, 0), std::string(which) + " in the movie");
        // The window is closed before the edits on disk change, and its remaining work runs out,
        // so the second pass starts with a fresh editor.
        window.reset();
        executor.runUntilIdle();
        // Next: a picture of the look's own, with no wallpaper to fall back on.
        wallpaper.image = nullptr;
        edits.look.backgroundKind = BackgroundKind::image;
        edits.look.imagePath = test::saveQuarteredPicture(folder.path() / "Backdrop.png");
        ProjectBundle::writeEdits(edits, bundle.editsFile());
    }
}

}  // namespace
}  // namespace mirovan
