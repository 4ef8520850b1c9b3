/*
 * Drives the projects window and its import flow on real folders, then checks the sheet's texts,
 * the grid's column arithmetic and the card's painting on their own. The fixture builds an
 * AppModel on a temporary projects folder with a ManualExecutor, so work queued for the main
 * thread runs only while a test pumps it. A test therefore changes something, pumps until the
 * effect shows and then looks at the widgets or the model. Clips for the import are made with the
 * ffmpeg program, which must be on the path.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>

#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "app/AppTestSupport.h"
#include "fakes/EventWaiting.h"
#include "fakes/TestApplication.h"
#include "library/ImportFailureAlert.h"
#include "library/ImportVideoSheet.h"
#include "library/LibraryCard.h"
#include "library/LibraryGrid.h"
#include "library/LibraryView.h"
#include "library/VideoImportFlow.h"
#include "library/model/LibraryModel.h"
#include "library/model/LibraryScan.h"
#include "library/model/MediaTimeText.h"
#include "media/project/MedialessBundle.h"
#include "media/project/RecordingThumbnail.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"
#include "ui/ChildrenOfType.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;

// Runs the test's executor and Qt's events until `done` holds or `limit` passes.
bool pump(ManualExecutor& main, const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before any work runs, so one that already holds returns at once. A
    // condition that is always false turns pump() into a fixed wait, which tests use to give
    // unwanted work time to show up.
    while (!done() && std::chrono::steady_clock::now() < end) {
        main.runUntilIdle();
        apptest::awaitEvents(std::chrono::milliseconds(5));
    }
    // Asked once more, so a condition met in the last round still counts when the time has run
    // out. Because `done` is called many times, it has to bear repeating; some callers also use it
    // to store the widget they find.
    return done();
}

// The assertions here end only this helper, so after a failure the calling test goes on without a
// usable clip.
void makeRecording(const std::filesystem::path& file, const std::string& size, double seconds = 1) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-y", "-v", "error", "-f", "lavfi", "-i",
                            QString::fromStdString("testsrc2=size=" + size + ":rate=10:duration=" + std::to_string(seconds)),
                            "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                            QString::fromStdString(file.string())});
    ASSERT_TRUE(ffmpeg.waitForFinished(120000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
}

// The projects window of a root model whose projects folder is the test's.
class LibraryViewTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the platform can be built from them.
    // The projects folder is set before the AppModel is created from that platform.
    LibraryViewTest() {
        apptest::ensureApplication();
        AppModel::Platform platform = apptest::testPlatform(main, settings, secrets, analytics);
        platform.projectsFolder = root;
        app = std::make_unique<AppModel>(platform);
    }

    // Builds the view without showing it, so a test can resize it first. The callbacks write to
    // `opened` and `records` in the fixture, and a test can pass its own decoder to count or fake
    // the stills.
    std::unique_ptr<LibraryView> makeView(LibraryStills::Decoder decode = recordingThumbnail) {
        auto view = std::make_unique<LibraryView>(
            app->library(), app->stage().recorder(), app->videoImport(),
            [this](const std::filesystem::path& bundle) { opened.push_back(bundle); }, [this] { ++records; }, main,
            std::move(decode));
        view->resize(900, 640);
        return view;
    }

    ProjectBundle project(const std::string& name, double createdAt, std::optional<std::string> device = {}) {
        // The bundle helper takes a name without its extension, so "New.mirovan" is passed as
        // "New".
        ProjectBundle bundle = test::makeMedialessBundle(root, 20, {}, std::filesystem::path(name).stem().string());
        ProjectMeta meta;
        // The creation time decides the place in the grid, which lists newest first: a project
        // made at 20 comes before one made at 10.
        meta.createdAt = {createdAt};
        meta.duration = 20;
        meta.deviceModel = std::move(device);
        ProjectBundle::writeMeta(meta, bundle.metaFile());
        return bundle;
    }

    QString page(LibraryView& view) { return view.findChild<QStackedWidget*>()->currentWidget()->objectName(); }

    // Runs `change` and waits until the reload it causes has landed.
    void settleReload(const std::function<void()>& change) {
        bool landed = false;
        // Connected before `change` runs, so a reload that lands during the change is not missed.
        const Connection watch = app->library().reloaded().connect([&] { landed = true; });
        change();
        ASSERT_TRUE(pump(main, [&] { return landed; }));
    }
    void show(LibraryView& view) {
        // Showing the view itself causes a reload, so the list is settled when this returns.
        settleReload([&] { view.show(); });
    }
    void reload(LibraryView&) {
        settleReload([&] { app->library().reload(); });
    }

    testing::TemporaryFolder folder;
    // Only named here, not created. The test that cancels an import relies on this to prove that
    // nothing was written. `folder` must stay declared above, since the path is built from it.
    std::filesystem::path root = folder / "Mirovan";
    ManualExecutor main;
    InMemorySettingsStore settings;
    InMemorySecretStore secrets;
    AnalyticsService analytics{settings, nullptr};
    // Declared after the executor, the stores and the analytics, so it is destroyed before them.
    std::unique_ptr<AppModel> app;
    std::vector<std::filesystem::path> opened;
    int records = 0;
};

TEST_F(LibraryViewTest, ShowsTheEmptyStateTheGridOrNoResultsByTheListAndTheSearch) {
    auto view = makeView();
    show(*view);
    // No projects: the empty state, even with a search left over.
    app->library().search = "zzz";
    EXPECT_EQ(page(*view), QStringLiteral("libraryEmptyState"));
    // Its description wraps to its full height in its column, in the smallest window too.
    view->resize(560, 420);
    // Lets the layout react to the new size before the label is measured.
    QCoreApplication::processEvents();
    auto* description = view->findChild<QLabel*>(QStringLiteral("libraryEmptyDescription"));
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->width(), LibraryView::kEmptyStateWidth);
    EXPECT_GE(description->height(), description->heightForWidth(description->width()));
    // At least two lines high, so the text has really wrapped; the check above alone would also
    // pass for a single line.
    EXPECT_GE(description->height(), 2 * description->fontMetrics().lineSpacing());
    auto* record = view->findChild<QPushButton*>(QStringLiteral("libraryRecordButton"));
    ASSERT_NE(record, nullptr);
    record->click();
    EXPECT_EQ(records, 1);

    project("Old.mirovan", 10, "Pixel 7");
    project("New.mirovan", 20, "Pixel 9");
    // The search still holds "zzz", which matches neither project, so the page goes from the empty
    // state to no results.
    reload(*view);
    auto* noResults = view->findChild<QLabel*>(QStringLiteral("libraryNoResultsTitle"));
    ASSERT_NE(noResults, nullptr);
    EXPECT_EQ(page(*view), QStringLiteral("libraryNoResults"));
    EXPECT_EQ(noResults->text(), QStringLiteral("No Results for \u201Czzz\u201D"));

    app->library().search = "";
    // Read with no pumping in between, so a change of the search has to reach the grid at once. It
    // is an ASSERT because the next lines index into the items.
    ASSERT_EQ(view->grid().items().size(), 2u);
    EXPECT_NE(page(*view), QStringLiteral("libraryNoResults"));
    EXPECT_EQ(view->grid().items()[0].bundle.url().filename(), "New.mirovan");
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("importHintBanner"))->isVisible());
    // Matches the device "Pixel 7" despite the lower case; the names Old and New contain nothing
    // of it.
    app->library().search = "pixel 7";
    ASSERT_EQ(view->grid().items().size(), 1u);
    EXPECT_EQ(view->grid().items()[0].bundle.url().filename(), "Old.mirovan");
}


TEST_F(LibraryViewTest, StillsAreDecodedOnceForCardsOnScreenAndOffScreenOnesAreDropped) {
    for (int index = 0; index < 60; ++index)
        project("P" + std::to_string(index) + ".mirovan", index);
    // Guards the counts, which the decoder updates and the test reads, possibly on different
    // threads.
    std::mutex mutex;
    std::map<std::string, int> decodes;
    // Stands in for the real decoder: it counts the calls for each bundle and returns a plain
    // green image, so no video is needed.
    auto view = makeView([&](const ProjectBundle& bundle, Size) -> std::optional<QImage> {
        std::this_thread::sleep_for(5ms);
        std::lock_guard lock(mutex);
        ++decodes[bundle.url().filename().string()];
        QImage image(96, 192, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::green);
        return image;
    });
    view->resize(600, 500);
    show(*view);
    LibraryGrid& grid = view->grid();
    const auto decoded = [&](const std::string& name) {
        std::lock_guard lock(mutex);
        return decodes.contains(name) ? decodes.at(name) : 0;
    };
    // Newest first: P59 heads the grid, P0 is far below.
    ASSERT_TRUE(pump(main, [&] { return decoded("P59.mirovan") == 1; }));
    // Waits the full 300 ms, so that a decode for a card far below would have time to start and be
    // counted.
    pump(main, [] { return false; }, 300ms);
    EXPECT_EQ(decoded("P0.mirovan"), 0);
    {
        std::lock_guard lock(mutex);
        EXPECT_LE(decodes.size(), 8u) << "only the cards on screen";
    }
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    ASSERT_TRUE(pump(main, [&] { return decoded("P0.mirovan") == 1; }));
    grid.verticalScrollBar()->setValue(0);
    // Painting the top cards again is what would ask for their stills a second time.
    grid.viewport()->repaint();
    pump(main, [] { return false; }, 300ms);
    EXPECT_EQ(decoded("P59.mirovan"), 1) << "scrolling back shows the kept still";
    // The map has one entry for each bundle decoded, so equal numbers mean that no bundle was
    // decoded twice. With 10 bundles in the map, an eleventh start would be a repeat or one that
    // never finished.
    EXPECT_EQ(view->stills().decodesStarted(), static_cast<int64_t>(decodes.size()));
}

TEST_F(LibraryViewTest, ADroppedRecordingOpensTheSheetAndConfirmingImportsAndListsIt) {
    makeRecording(folder / "Screen.mp4", "1179x2556");
    std::ofstream(folder / "notes.txt") << "text";
    auto view = makeView();
    show(*view);

    // A web address is refused before anything is read.
    QMimeData web;
    web.setUrls({QUrl("https://example.com/clip.mp4")});
    // The events are sent directly to the view and handled before sendEvent() returns, so
    // acceptance can be checked on the next line.
    QDragEnterEvent webEnter(QPoint(100, 100), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &webEnter);
    EXPECT_FALSE(webEnter.isAccepted());

    // Of three files only the first is read, through the sheet.
    QMimeData files;
    // notes.txt is plain text and other.mov is never created, so reading past the first file would
    // meet something that cannot be imported.
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString((folder / "Screen.mp4").string())),
                   QUrl::fromLocalFile(QString::fromStdString((folder / "notes.txt").string())),
                   QUrl::fromLocalFile(QString::fromStdString((folder / "other.mov").string()))});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("importDropOverlay"))->isVisible());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("importDropOverlay"))->isVisible());

    ImportVideoSheet* sheet = nullptr;
    // The sheet appears only after the dropped file has been read, so its pointer is looked up
    // anew in each round.
    ASSERT_TRUE(pump(main, [&] { return (sheet = childOfType<ImportVideoSheet>(view.get())) && sheet->isVisible(); }));
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("importDeviceName"))->text(), QStringLiteral("iPhone 14 Pro \u2013 16"));
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("importDeviceSource"))->text(),
              QStringLiteral("Matched by screen size"));
    sheet->findChild<QPushButton*>(QStringLiteral("importConfirm"))->click();
    // The finished project may arrive through the view's open callback or as a pending scene
    // request, and either ends the wait. The longer limit leaves time for the import itself.
    ASSERT_TRUE(pump(main, [&] { return !opened.empty() || !app->sceneRequests().pendingProjects().empty(); }, 120s));
    ASSERT_TRUE(pump(main, [&] { return app->library().items.get().size() == 1; }));
    // The project takes its name from the dropped file: Screen.mp4 becomes Screen.mirovan.
    EXPECT_EQ(app->library().items.get()[0].bundle.url(), root / "Screen.mirovan");
    EXPECT_TRUE(app->library().items.get()[0].meta.isImported());
    EXPECT_EQ(childOfType<ImportVideoSheet>(view.get()), nullptr);

    // The card's still is the source's middle frame.
    const std::optional<QImage> still = recordingThumbnail(ProjectBundle(root / "Screen.mirovan"), LibraryStills::kMaximumSize);
    // Checked before use, since the size of this still also sets the size of the reference frame
    // below.
    ASSERT_TRUE(still);
    QProcess ffmpeg;
    // Takes the frame at 0.5 seconds of the 1 second clip, scales it to the still's size and
    // writes it as bare RGB bytes, three to a pixel.
    ffmpeg.start("ffmpeg", {"-v", "error", "-ss", "0.5", "-i", QString::fromStdString((folder / "Screen.mp4").string()),
                            "-frames:v", "1", "-vf", QStringLiteral("scale=%1:%2").arg(still->width()).arg(still->height()),
                            "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    const QByteArray expected = ffmpeg.readAllStandardOutput();
    // Proves that exactly one frame came out and keeps the indexing in the loop below within the
    // array.
    ASSERT_EQ(expected.size(), still->width() * still->height() * 3);
    // RGB888 has the same byte order as ffmpeg's rgb24, but QImage pads its rows to a multiple of
    // 4 bytes. A row of 95 pixels has 285 bytes and takes 288 in the image, so the loop goes
    // through constScanLine() for one side and computes y * width * 3 for the other.
    const QImage ours = still->convertToFormat(QImage::Format_RGB888);
    double difference = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width() * 3; ++x)
            difference += std::abs(int(ours.constScanLine(y)[x]) -
                                   int(uchar(expected[(y * ours.width() * 3) + x])));
    // The mean is taken over all channel values from 0 to 255. An exact match cannot be expected,
    // because the two pictures are decoded and scaled along different paths.
    EXPECT_LT(difference / expected.size(), 12.0) << "mean difference per channel";
}

TEST_F(LibraryViewTest, AFailedImportShowsCantImportUntilOKClearsIt) {
    auto view = makeView();
    show(*view);
    // The second round shows that an alert can come up again after the first was dismissed.
    for (const char* message : {"The file has no video.", "Another failure."}) {
        app->videoImport().setFailure(std::string(message));
        QMessageBox* alert = nullptr;
        ASSERT_TRUE(pump(main, [&] { return (alert = ImportFailureAlert::shown()); }));
        EXPECT_EQ(alert->windowTitle(), QStringLiteral("Can't Import"));
        // The headline says it, whether or not the window manager draws the title.
        EXPECT_EQ(alert->text(), QStringLiteral("Can't Import"));
        EXPECT_EQ(alert->informativeText(), QString::fromUtf8(message));
        alert->button(QMessageBox::Ok)->click();
        ASSERT_TRUE(pump(main, [&] { return !app->videoImport().failure(); }));
        // Clearing the failure and closing the alert are awaited separately. Without this wait the
        // next round could pick up the old alert and compare its text with the new message.
        ASSERT_TRUE(pump(main, [&] { return !ImportFailureAlert::shown(); }));
    }
}

TEST_F(LibraryViewTest, TheSheetWritesChoicesIntoTheFlowAndEscapeCancelsOnlyWhileIdle) {
    auto view = makeView();
    show(*view);
    // A size of 1085 × 2340 matches no iPhone, so the sheet starts without a device.
    ImportedVideo video{folder / "clip.mov", {1085, 2340}, 10, 30, false, std::nullopt};
    app->videoImport().setPending(video);
    app->videoImport().setOptions({std::nullopt, true});
    ImportVideoSheet* sheet = nullptr;
    ASSERT_TRUE(pump(main, [&] { return (sheet = childOfType<ImportVideoSheet>(view.get())) && sheet->isVisible(); }));
    auto* source = sheet->findChild<QLabel*>(QStringLiteral("importDeviceSource"));
    EXPECT_EQ(source->text(), QStringLiteral("Uses your current frame style"));
    // An iPhone that the video's size does not suggest counts as the user's choice. The caption is
    // read right afterwards, so the label has to follow the options without pumping.
    app->videoImport().setOptions({IPhoneDisplay::all().front(), false});
    EXPECT_EQ(source->text(), QStringLiteral("Chosen by you"));
    // The line above that set the options turned the suggestion off, so one click must turn it on.
    sheet->findChild<QAbstractButton*>(QStringLiteral("importSuggestZooms"))->click();
    EXPECT_TRUE(app->videoImport().options().suggestsZooms);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(sheet, &escape);
    ASSERT_TRUE(pump(main, [&] { return !childOfType<ImportVideoSheet>(view.get()); }));
    EXPECT_FALSE(app->videoImport().pending());
    // The projects folder itself was never made, so the cancelled import left nothing on disk.
    EXPECT_FALSE(std::filesystem::exists(root));
}

TEST(ImportVideoSheetTest, SummaryAndDeviceTextsFollowTheVideo) {
    // Minutes are not carried into hours: 3725 seconds are 62 × 60 + 5, shown as 62:05. Frame
    // rates are rounded, 59.94 to 60 and 29.97 to 30, and a rate of 0 drops that part of the text
    // together with its separator.
    const struct {
        double duration;
        double frameRate;
        const char* summary;
    } summaries[] = {
        {65, 59.94, "demo.mov \u00B7 1:05 \u00B7 1206 \u00D7 2622 \u00B7 60 fps"},
        {3725, 29.97, "demo.mov \u00B7 62:05 \u00B7 1206 \u00D7 2622 \u00B7 30 fps"},
        {1, 0, "demo.mov \u00B7 0:01 \u00B7 1206 \u00D7 2622"},
    };
    for (const auto& example : summaries)
        EXPECT_EQ(ImportVideoSheet::summary({.url = "/videos/demo.mov",
                                             .size = {1206, 2622},
                                             .duration = example.duration,
                                             .frameRate = example.frameRate,
                                             .thumbnail = std::nullopt}),
                  QString::fromUtf8(example.summary));

    // Orientation does not matter, as 2556 × 1179 finds the same phone as 1179 × 2556. Small
    // deviations are accepted: against the 1080 × 2340 of the iPhone 12 mini, 1083 × 2343 is 3
    // pixels off and matches, while 1085 × 2340 is 5 off in width and falls back to the Android
    // name.
    const struct {
        Size size;
        const char* name;
    } matches[] = {
        {{1179, 2556}, "iPhone 14 Pro \u2013 16"},  {{2556, 1179}, "iPhone 14 Pro \u2013 16"},
        {{1320, 2868}, "iPhone 17 Pro Max"},        {{1083, 2343}, "iPhone 12 mini / 13 mini"},
        {{1080, 1920}, "iPhone 8 Plus"},            {{1085, 2340}, "Android phone"},
    };
    for (const auto& example : matches) {
        const ImportedVideo video{
            .url = "/videos/a.mov", .size = example.size, .duration = 5, .thumbnail = std::nullopt};
        // The device comes from the size alone, so the caption depends only on whether one was
        // found.
        const auto chosen = VideoImportFlow::optionsFor(video).iPhone;
        EXPECT_EQ(ImportVideoSheet::deviceName(chosen), QString::fromUtf8(example.name));
        EXPECT_EQ(ImportVideoSheet::sourceCaption(video, chosen),
                  chosen ? QStringLiteral("Matched by screen size") : QStringLiteral("Uses your current frame style"));
    }
}

TEST(LibraryGridTest, ColumnsAreAsManyAsFitBetween200And260PointsWide) {
    // The expected values agree with 20 points of margin in all and 20 between columns. At 700,
    // three columns share 700 - 20 - 40 = 640, which gives 213 each, rounded down. At 2000, ten
    // columns would get 1800 / 10 = 180, below the minimum, so nine remain. At 100 the single
    // column keeps its 200 and is wider than the grid.
    const struct {
        int width;
        int columns;
        int column;
    } cases[] = {{100, 1, 200}, {440, 2, 200}, {560, 2, 260}, {700, 3, 213}, {1000, 4, 230}, {2000, 9, 202}};
    for (const auto& example : cases)
        EXPECT_EQ(LibraryGrid::columnsFor(example.width), std::make_pair(example.columns, example.column))
            << example.width;
}

// Whether two colours differ by at most `tolerance` in each channel.
bool near(QColor a, QColor b, int tolerance = 3) {
    // Alpha is left out of the comparison.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(LibraryCardTest, DrawsTheDarkPanelTheStillTheBadgeAndTheHoverBorder) {
    apptest::ensureApplication();
    testing::TemporaryFolder folder;
    const ProjectBundle bundle = test::makeMedialessBundle(folder.path(), 75 * 60, {}, "Card");
    ProjectEdits edits;
    // The edit keeps 59.6 seconds of a 75 minute recording. The text 1:00 therefore shows both
    // that the edited length is used and that it is rounded to the nearest second, not cut to
    // 0:59.
    edits.slices = {ClipSlice{.start = 0, .end = 59.6}};
    ProjectBundle::writeEdits(edits, bundle.editsFile());
    // Reads the bundle back from disk, so the edits have to be written first.
    const std::optional<LibraryItem> item = readLibraryItem(bundle);
    ASSERT_TRUE(item);
    EXPECT_EQ(minutesSecondsText(item->editedDuration), QStringLiteral("1:00"));

    QImage still(240, 170, QImage::Format_ARGB32_Premultiplied);
    still.fill(Qt::red);
    const QPalette palette = QApplication::palette();
    for (const bool hovered : {false, true}) {
        // The height depends on the font, while the panel checked below takes up the top 170
        // points.
        QImage canvas(260, LibraryCard::height(QApplication::font()), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        LibraryCard::paint(painter, canvas.rect(), *item, &still, hovered, palette);
        painter.end();
        // Black at 85 % over white, then the badge's black at 60 % over that.
        const int panel = qRound(255 * (1 - 217 / 255.0));
        // The panel's grey is 255 × 38 / 255 = 38. The point at x = 4 lies inside the 6 point
        // inset, so the still cannot cover it.
        EXPECT_TRUE(near(canvas.pixelColor(4, 85), QColor(panel, panel, panel))) << hovered;
        // One pixel from the edge runs the border, which takes the highlight colour only while
        // hovered; otherwise the panel shows through unchanged.
        EXPECT_TRUE(near(canvas.pixelColor(1, 85), hovered ? palette.color(QPalette::Highlight) : QColor(panel, panel, panel), hovered ? 30 : 3))
            << canvas.pixelColor(1, 85).name().toStdString();
        // The badge leaves 40 % of the panel's grey: 38 × 0.4 = 15.2, so 15. It is sampled near
        // the bottom right corner, to the right of the still.
        const int badge = qRound(panel * (1 - 153 / 255.0));
        EXPECT_TRUE(near(canvas.pixelColor(250, 160), QColor(badge, badge, badge), 4))
            << canvas.pixelColor(250, 160).name().toStdString();
        // The still at twice its points, fitted inside the panel 6 points in: 223 × 158, centred.
        const QRectF placed = LibraryCard::stillRect(QRectF(0, 0, 260, 170), QSizeF(120, 85));
        // The height is what limits the fit: 170 - 2 × 6 = 158, and 158 × 120 / 85 = 223 is still
        // less than the 248 available in width.
        EXPECT_NEAR(placed.height(), 158, 0.01);
        EXPECT_NEAR(placed.center().x(), 130, 0.01);
        EXPECT_EQ(canvas.pixelColor(placed.center().toPoint()), QColor(Qt::red));
        // The still starts at (260 - 223) / 2 = 18.5, so x = 16 must show bare panel. A picture
        // stretched to the full width would cover it.
        EXPECT_TRUE(near(canvas.pixelColor(qFloor(placed.left()) - 2, 85), QColor(panel, panel, panel)));
    }
}

}  // namespace
}  // namespace mirovan
