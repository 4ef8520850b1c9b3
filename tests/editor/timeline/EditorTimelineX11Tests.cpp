// The timeline of a real editor window under Xvfb: pixels grabbed from the X screen and
// checked against the timeline's geometry (lane heights, x = 12 + t × points per second
// through the fixture's slices), and real pointer input through XTEST.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "editor/model/EditorModel.h"
#include "editor/model/TakeRecorder.h"
#include "editor/timeline/BlockLanes.h"
#include "editor/timeline/EditorTimeline.h"
#include "editor/timeline/MaskLane.h"
#include "editor/timeline/RulerBar.h"
#include "editor/timeline/TimedBlockTrack.h"
#include "editor/timeline/TimelineFixtureProject.h"
#include "editor/timeline/TimelineHeader.h"
#include "editor/timeline/TimelineMedia.h"
#include "editor/timeline/TrackLabels.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorWindowTestSupport.h"
#include "editor/window/TimelineResizeHandle.h"
#include "editor/window/TransportControl.h"
#include "fakes/EventWaiting.h"
#include "fakes/PrivatePulseServer.h"
#include "fakes/X11TestInput.h"
#include "model/mask/MaskTrack.h"
#include "platform/qt/FileSettingsStore.h"

namespace mirovan {
namespace {

namespace fixture = test::TimelineFixture;
using x11test::xdotool;

constexpr double kInset = 12;
constexpr double kRulerHeight = 30;
constexpr double kClipBlockTop = 4;  // (40 − 32) / 2
constexpr double kThumbnailStep = fixture::kDuration / 32;  // 4 thumbnails a second

// The lanes the fixture shows, top to bottom, with their heights: no voice track, no
// camera and no takes; the mask lane has its summary row and one mask row.
const std::vector<std::pair<TimelineLane, double>> kShownLanes{
    {TimelineLane::clip, 40},  {TimelineLane::phone, 32},    {TimelineLane::music, 32}, {TimelineLane::zoom, 40},
    {TimelineLane::masks, 54}, {TimelineLane::captions, 40}, {TimelineLane::taps, 24}};

// Where a recording time plays in the fixture's edit (a time in the cut at the next
// slice's start).
double outputOf(double t) {
    if (t <= 3)
        return t;
    if (t < 3.5)
        return 3;
    if (t <= 6)
        return 3 + (t - 3.5) / 2;
    return 4.25 + (t - 6);
}

// The phone sound's level at a recording time, as a share of the loudest.
double levelAt(double t) { return t < fixture::kQuietToneEnd ? 0.5 : t < fixture::kLoudToneStart ? 0 : 1; }

QColor rgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); }
const QColor kClipColour = rgb(0.96, 0.77, 0.26);
const QColor kPhoneColour = rgb(0.36, 0.8, 0.47);
const QColor kMusicColour = rgb(0.93, 0.42, 0.62);
const QColor kSnapYellow(255, 204, 0);

int difference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// `top` at `alpha` over `under`.
QRgb over(const QColor& top, double alpha, QRgb under) {
    auto mix = [&](int a, int b) { return int(std::lround(a * alpha + b * (1 - alpha))); };
    return qRgb(mix(top.red(), qRed(under)), mix(top.green(), qGreen(under)), mix(top.blue(), qBlue(under)));
}

// The edited-time clock of the badges: minutes and seconds with one decimal.
std::string clock(double seconds) {
    const double t = std::max(0.0, seconds);
    const int minutes = int(t / 60);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%04.1f", minutes, t - minutes * 60);
    return text;
}

// A picture of the X screen and the questions the tests ask of its rows.
struct Screen {
    QImage image;

    QRgb at(double x, double y) const { return image.pixel(int(std::floor(x)), int(std::floor(y))); }
    // The first column from `from` towards `to` (both included) whose pixel differs from
    // `reference` by more than `threshold`.
    std::optional<int> firstDifferent(int y, int from, int to, QRgb reference, int threshold) const {
        const int step = to >= from ? 1 : -1;
        for (int x = from; x != to + step; x += step) {
            if (difference(image.pixel(x, y), reference) > threshold)
                return x;
        }
        return std::nullopt;
    }
    // The left edge and the right end (exclusive) of what differs from `reference` around
    // the expected ones, looked for from `reach` columns outside (1 between clip slices,
    // whose seam is 2 points wide).
    std::pair<double, double> span(int y, double left, double right, QRgb reference, int threshold,
                                   int reach = 4) const {
        const int l = int(std::lround(left)), r = int(std::lround(right));
        const auto first = firstDifferent(y, l - reach, l + 4, reference, threshold);
        const auto last = firstDifferent(y, r + reach - 1, r - 5, reference, threshold);
        return {first ? double(*first) : -1e9, last ? double(*last + 1) : -1e9};
    }
};

// How far the white text on a dark badge whose integer top-left is `corner` is from
// `text` drawn in `font` with its left `offset` points in and its baseline under 3
// points of padding: the mean squared difference of their lightness (0 to 1) over the
// text's rows, at the best of the sub-point offsets within a point (Qt may place glyphs
// on whole pixels).
double textMismatch(const Screen& screen, QPoint corner, double offset, double height, const QFont& font,
                    const QString& text) {
    const QFontMetricsF metrics(font);
    const int width = int(std::ceil(offset + metrics.horizontalAdvance(text))) + 4;
    const QRgb backdrop = screen.image.pixel(corner.x() + 3, corner.y() + int(height / 2));
    const double dark = qGreen(backdrop);
    double best = 1;
    for (double shift = -1; shift <= 1; shift += 0.25) {
        QImage drawn(width, int(height), QImage::Format_RGB32);
        drawn.fill(Qt::black);
        QPainter painter(&drawn);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QPointF(offset + shift, 3 + metrics.ascent()), text);
        painter.end();
        double sum = 0;
        int count = 0;
        for (int row = 3; row < int(height) - 3; ++row) {
            for (int x = 5; x < width - 5; ++x) {
                const double shown = std::max(0.0, (qGreen(screen.image.pixel(corner.x() + x, corner.y() + row)) - dark) /
                                                       (255 - dark));
                sum += std::pow(shown - qGreen(drawn.pixel(x, row)) / 255.0, 2);
                ++count;
            }
        }
        best = std::min(best, sum / std::max(1, count));
    }
    return best;
}

class EditorTimelineX11Test : public ::testing::Test, protected editortest::WindowFixture {
protected:
    // Qt's sound engine connects once per process, to the server of its first use, and
    // every editor window plays sound: the suite's own server has to be there before its
    // first window, or the scrub sound test records a server nothing plays to.
    static void SetUpTestSuite() { soundServer = new PrivatePulseServer; }
    static void TearDownTestSuite() {
        delete soundServer;
        soundServer = nullptr;
    }

    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        bundle = fixture::make(folder.path());
    }
    void TearDown() override {
        window.reset();
        // The cancelled preview's task lets go of its player.
        executor.runUntilIdle();
    }

    // Opens the fixture once its thumbnails, waveforms and song are loaded, with the
    // pointer away from the timeline.
    void open(const std::function<void(EditorWindow::Services&)>& adjust = nullptr) {
        EditorWindow::Services made = services();
        if (adjust)
            adjust(made);
        window = std::make_unique<EditorWindow>(made, bundle->url());
        window->resize(1580, 960);
        window->move(0, 0);
        window->show();
        ASSERT_TRUE(waitFor([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
        xdotool({"windowfocus", "--sync", QString::number(window->winId())});
        TimelineMedia& media = *window->media();
        ASSERT_TRUE(waitFor(
            [&] {
                return int(media.thumbnails().size()) == media.thumbnailCount() && !media.waveforms.get().empty() &&
                       media.musicWaveform.get() && editor().view.musicDuration.get();
            },
            std::chrono::seconds(60)));
        ASSERT_EQ(media.thumbnailCount(), 32);
        pointAt(window->mapToGlobal(QPoint(700, 2)));
        settle();
    }

    // Turns the window's events and the editor's executor until `done` holds or `limit`
    // has passed. The executor's virtual time keeps pace with the real one (the sound
    // output plays in real time), unless `clockStopped`.
    bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
        QElapsedTimer timer;
        timer.start();
        std::chrono::nanoseconds advanced{0};
        while (!done() && timer.elapsed() < std::chrono::milliseconds(limit).count()) {
            apptest::awaitEvents(std::chrono::milliseconds(5));
            const std::chrono::nanoseconds now{timer.nsecsElapsed()};
            executor.advance(clockStopped ? std::chrono::nanoseconds(0) : now - advanced);
            advanced = now;
        }
        return done();
    }
    // Lets repaints reach the screen.
    void settle() {
        QElapsedTimer timer;
        timer.start();
        waitFor([&] { return timer.elapsed() > 300; });
    }
    Screen grab() {
        settle();
        return {window->screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32)};
    }

    void pointAt(QPoint at) { xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())}); }
    void clickAt(QPoint at, int button = 1) {
        pointAt(at);
        xdotool({"click", QString::number(button)});
    }
    // Presses at `from`, moves through `path` and releases at its end, waiting after each
    // step until the editor shows `after` of that step.
    void dragAt(QPoint from, const std::vector<QPoint>& path,
                const std::function<void(std::size_t step)>& after = nullptr) {
        pointAt(from);
        xdotool({"mousedown", "1"});
        for (std::size_t i = 0; i < path.size(); ++i) {
            pointAt(path[i]);
            settle();
            if (after)
                after(i);
        }
        xdotool({"mouseup", "1"});
        settle();
    }

    // Right-clicks at `at` and chooses the items of `path` in the menus that open: every
    // item but the last opens a submenu.
    void chooseFromMenu(QPoint at, const QStringList& path) {
        int next = 0;
        QTimer picker;
        picker.setInterval(50);
        QObject::connect(&picker, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || next == path.size())
                return;
            for (QAction* action : menu->actions()) {
                if (action->text() != path[next] || !action->isEnabled())
                    continue;
                pointAt(menu->mapToGlobal(menu->actionGeometry(action).center()));
                if (++next == path.size())
                    xdotool({"click", "1"});
                return;
            }
        });
        picker.start();
        clickAt(at, 3);
        EXPECT_TRUE(waitFor([&] { return next == path.size() && !QApplication::activePopupWidget(); }))
            << path.join(" > ").toStdString();
    }
    EditorModel& editor() { return *window->model(); }
    EditorTimeline& timeline() { return window->view()->timeline(); }

    // The lane canvas's origin on the screen: right of the 150-point label column.
    QPoint canvasOrigin() { return timeline().laneCanvas()->mapToGlobal(QPoint(0, 0)); }
    // The scale for the canvas's visible width with the edit laid out `laidOut` long.
    double pointsPerSecond(double laidOut = fixture::kOutputDuration) {
        const double width = timeline().laneCanvas()->parentWidget()->width();
        return std::max(1.0, width - 2 * kInset) / laidOut;
    }
    // The screen x of an edited time.
    double xOf(double output, double laidOut = fixture::kOutputDuration) {
        return canvasOrigin().x() + kInset + output * pointsPerSecond(laidOut);
    }
    double laneTop(TimelineLane lane) {
        double y = canvasOrigin().y() + 4;
        for (const auto& [shown, height] : kShownLanes) {
            if (shown == lane)
                return y;
            y += height + 6;
        }
        ADD_FAILURE() << "lane not shown";
        return 0;
    }
    // The background a lane row shows where nothing is drawn: the canvas's left margin.
    QRgb background(const Screen& screen, double y) { return screen.at(canvasOrigin().x() + 3, y); }
    // A point of the ruler at an edited time.
    QPoint onRuler(double output) {
        const QPoint ruler = timeline().ruler().mapToGlobal(QPoint(0, 0));
        return {int(std::lround(xOf(output))), ruler.y() + 15};
    }
    QPoint point(double x, double y) { return {int(std::lround(x)), int(std::lround(y))}; }
    const ClipSlice& slice(std::size_t index) { return editor().edits().slices.at(index); }

    std::optional<ProjectBundle> bundle;
    std::unique_ptr<EditorWindow> window;
    bool clockStopped = false;
    static inline PrivatePulseServer* soundServer = nullptr;
};

// Collects the mismatches of a table of cases, so one failure names every case.
struct Mismatches {
    std::ostringstream text;
    int count = 0;
    void expectNear(const std::string& what, double actual, double expected, double tolerance = 1) {
        if (std::abs(actual - expected) <= tolerance)
            return;
        if (++count <= 30)
            text << what << ": " << actual << " instead of " << expected << "\n";
    }
};

TEST_F(EditorTimelineX11Test, TheFixtureShowsEveryItemWhereTheDocumentPutsIt) {
    open();
    const double pps = pointsPerSecond();
    const QPoint origin = canvasOrigin();
    EXPECT_EQ(origin.x(), timeline().mapToGlobal(QPoint(0, 0)).x() + 150);
    EXPECT_EQ(timeline().ruler().mapToGlobal(QPoint(0, 0)).x(), origin.x());
    ASSERT_EQ(editor().timing().pendingPauses().size(), 1u);
    const Screen screen = grab();
    Mismatches miss;

    // Clip lane: one block per slice at x(start) + 1, L × pps − 2 wide.
    const double clipTop = laneTop(TimelineLane::clip);
    const std::vector<std::tuple<double, double, double>> slices{{0, 3, 1}, {3.5, 6, 2}, {6, 8, 1}};
    double placed = 0;
    for (const auto& [start, end, speed] : slices) {
        const double length = (end - start) / speed;
        const double left = xOf(placed) + 1, right = left + length * pps - 2;
        const double y = clipTop + 20;
        const auto [foundLeft, foundRight] = screen.span(int(y), left, right, background(screen, y), 24, 1);
        const std::string name = "slice at " + std::to_string(start);
        miss.expectNear(name + " left", foundLeft, left);
        miss.expectNear(name + " right", foundRight, right);
        // Filmstrip: square tiles of 32 points, each showing the second its middle plays
        // (skipping tiles whose thumbnail lies within the decoder's 0.2 s of a change).
        for (double tile = 0; tile + 32 <= right - left - 8; tile += 32) {
            const double t = std::min(end, start + (tile + 16) / pps * speed);
            const double shown = (std::floor(t / kThumbnailStep) + 0.5) * kThumbnailStep;
            const double fraction = shown - std::floor(shown);
            if (fraction < 0.2 || fraction > 0.8)
                continue;
            const QRgb pixel = screen.at(left + tile + 16, clipTop + kClipBlockTop + 3);
            int nearest = 0;
            for (int k = 1; k < 8; ++k) {
                const auto tinted = [&](int i) { return over(kClipColour, 0.22, fixture::kSecondColours[i].rgb()); };
                if (difference(pixel, tinted(k)) < difference(pixel, tinted(nearest)))
                    nearest = k;
            }
            miss.expectNear(name + " tile at " + std::to_string(tile), nearest, std::floor(shown), 0);
        }
        placed += length;
    }
    // The cut between the first two slices has its badge, 14 points centred on x(3) at
    // the lane's top; the slices that meet at 4.25 s have none.
    {
        const double y = clipTop + 2;
        const QRgb plain = background(screen, y);
        const auto [left, right] = screen.span(int(y), xOf(3) - 7, xOf(3) + 7, plain, 60);
        miss.expectNear("cut badge left", left, xOf(3) - 7);
        miss.expectNear("cut badge right", right, xOf(3) + 7);
        EXPECT_FALSE(screen.firstDifferent(int(y), int(xOf(4.25)) - 8, int(xOf(4.25)) + 8, plain, 30));
    }

    // Phone lane: bars 2 points wide every 3 points from 4 points inside each slice's
    // block, 22 × min(1, peak × volume / 1.4) high (at least 1), centred on the lane.
    {
        const double top = laneTop(TimelineLane::phone);
        const double volume = std::min(2.0, editor().edits().audio.phone.volume);
        double m = 0;
        int measured = 0;
        for (const auto& [start, end, speed] : slices) {
            const double length = (end - start) / speed;
            const double x = xOf(m) + 1, w = length * pps - 2;
            for (double b = 4; b + 2 < w - 4; b += 3) {
                const double t0 = start + b / pps * speed, t1 = start + (b + 3) / pps * speed;
                if (levelAt(t0 - 1.0 / 60) != levelAt(t1 + 1.0 / 60))
                    continue;
                const double expected = std::max(1.0, 22 * std::min(1.0, levelAt(t0) * volume / 1.4));
                const double column = std::ceil(x + b);
                const QRgb fill = screen.at(column, top + 4);
                const QRgb full = over(kPhoneColour, speed == 1 ? 0.9 : 0.6, fill);
                double height = 0;
                for (int y = int(top) + 2; y < int(top) + 30; ++y)
                    height += std::clamp(double(difference(screen.at(column, y), fill)) / difference(full, fill), 0.0, 1.0);
                miss.expectNear("bar at " + std::to_string(t0) + " s", height, expected);
                ++measured;
            }
            m += length;
        }
        EXPECT_GT(measured, 100);
    }

    // Music lane: the song's block from x(offset), as long as the rest of the edit since
    // it loops, with a seam every song length; the bars (volume 0.5) stay clear of the
    // block's fifth row.
    {
        const double y = laneTop(TimelineLane::music) + 2 + 5;
        const QRgb plain = background(screen, y);
        const double x0 = std::round(xOf(fixture::kSongOffset));
        const double width = (fixture::kOutputDuration - fixture::kSongOffset) * pps;
        const int threshold = difference(over(kMusicColour, 0.14, plain), plain) / 2;
        const auto [left, right] = screen.span(int(y), x0 + 0.75, x0 + width - 0.75, plain, threshold);
        miss.expectNear("song left", left, x0 + 0.75);
        miss.expectNear("song right", right, x0 + width - 0.75);
        const QRgb fill = screen.at(x0 + 0.4 * fixture::kSongLength * pps, y);
        const int seamContrast = difference(over(kMusicColour, 0.7, fill), fill);
        for (int k = 1; k * fixture::kSongLength < fixture::kOutputDuration - fixture::kSongOffset; ++k) {
            const double seam = x0 + k * fixture::kSongLength * pps;
            int strongest = 0, at = 0;
            for (int x = int(seam) - 2; x <= int(seam) + 2; ++x) {
                if (difference(screen.at(x, y), fill) > strongest)
                    strongest = difference(screen.at(x, y), fill), at = x;
            }
            miss.expectNear("seam " + std::to_string(k), at, seam);
            EXPECT_GT(strongest, seamContrast / 2) << "seam " << k;
            const double between = seam - fixture::kSongLength * pps / 2;
            EXPECT_LT(difference(screen.at(between, y), fill), seamContrast / 3) << "between seams " << k;
        }
    }

    // Block lanes: at x(a), max(12, (b − a) × pps) wide, a and b mapped through the slices.
    {
        struct Block {
            std::string name;
            TimelineLane lane;
            double rowOffset;  // the block's middle below the lane's top
            double start, end;
            QColor colour;
        };
        const QColor captions = rgb(0.98, 0.8, 0.2);
        const std::vector<Block> blocks{
            {"Hello", TimelineLane::captions, 20, fixture::kHelloStart, fixture::kHelloEnd, captions},
            {"World", TimelineLane::captions, 20, fixture::kWorldStart, fixture::kWorldEnd, captions},
            {"zoom", TimelineLane::zoom, 20, fixture::kZoomStart, fixture::kZoomEnd, rgb(0.55, 0.36, 0.96)},
            {"mask", TimelineLane::masks, 24 + 15, fixture::kMaskStart, fixture::kMaskEnd, rgb(0.98, 0.45, 0.09)},
        };
        for (const Block& block : blocks) {
            const double y = laneTop(block.lane) + block.rowOffset;
            const QRgb plain = background(screen, y);
            const double a = outputOf(block.start), b = outputOf(block.end);
            const double left = std::round(xOf(a)), right = left + std::max(12.0, (b - a) * pps);
            const int threshold = difference(over(block.colour, 0.55, plain), plain) / 2;
            const auto [foundLeft, foundRight] = screen.span(int(y), left, right, plain, threshold);
            miss.expectNear(block.name + " left", foundLeft, left);
            miss.expectNear(block.name + " right", foundRight, right);
        }
    }

    // Marker lane: a 6-point accent dot centred on each tap that plays (the one in the
    // cut has none), the flag's orange symbol, the idle stretch's capsule 8 points high.
    {
        const double top = laneTop(TimelineLane::taps), y = top + 12;
        const QRgb accent = window->palette().color(QPalette::Highlight).rgb();
        // The columns near `centre` whose pixel is the accent colour.
        auto accentColumns = [&](double centre) {
            std::vector<int> columns;
            for (int x = int(centre) - 8; x <= int(centre) + 8; ++x) {
                if (difference(screen.at(x, y), accent) < 40)
                    columns.push_back(x);
            }
            return columns;
        };
        for (double tap : fixture::kTaps) {
            if (tap > 3 && tap < 3.5) {
                EXPECT_TRUE(accentColumns(xOf(3)).empty()) << "a dot for the tap in the cut";
                continue;
            }
            const double centre = xOf(outputOf(tap));
            const auto columns = accentColumns(centre);
            ASSERT_FALSE(columns.empty()) << "no dot for the tap at " << tap;
            miss.expectNear("tap dot at " + std::to_string(tap), (columns.front() + columns.back() + 1) / 2.0, centre);
        }
        auto orangePixels = [&](double from) {
            int count = 0;
            for (int x = int(from); x < int(from) + 18; ++x) {
                for (int row = int(top); row < int(top) + 24; ++row) {
                    const QRgb p = screen.at(x, row);
                    count += qRed(p) > 200 && qGreen(p) > 90 && qGreen(p) < 190 && qBlue(p) < 90;
                }
            }
            return count;
        };
        const double flag = xOf(outputOf(fixture::kFlag));
        EXPECT_GE(orangePixels(flag - 6), 8);
        EXPECT_EQ(orangePixels(flag - 50), 0);
        const auto idle = editor().activity().idleRanges.front();
        const double s = outputOf(idle.start), e = outputOf(idle.end);
        const QRgb plain = background(screen, y);
        const int contrast = difference(screen.at(xOf((s + e) / 2), y), plain);
        EXPECT_GE(contrast, 6) << "no idle capsule";
        const auto [left, right] = screen.span(int(y), xOf(s), xOf(e), plain, contrast / 2);
        miss.expectNear("idle capsule left", left, xOf(s));
        miss.expectNear("idle capsule right", right, xOf(e));
    }

    // Resting the pointer on the pauses button highlights the pending pause over every
    // lane: seen in the gap above the music lane, where nothing else is drawn.
    const double gap = laneTop(TimelineLane::music) - 3;
    const auto pause = editor().timing().pendingPauses().front();
    const double s = outputOf(pause.start), e = outputOf(pause.end);
    const QRgb plain = background(screen, gap);
    EXPECT_FALSE(screen.firstDifferent(int(gap), int(xOf(s)) - 4, int(xOf(e)) + 4, plain, 4));
    QPushButton* pauses = timeline().header().button(QStringLiteral("pauses"));
    ASSERT_TRUE(pauses && pauses->isVisible());
    pointAt(pauses->mapToGlobal(pauses->rect().center()));
    ASSERT_TRUE(waitFor([&] { return editor().view.isPreviewingPauses.get(); }));
    const Screen highlighted = grab();
    const QRgb accent = window->palette().color(QPalette::Highlight).rgb();
    const auto [left, right] =
        highlighted.span(int(gap), xOf(s), xOf(e), plain, difference(over(QColor(accent), 0.14, plain), plain) / 2);
    miss.expectNear("pause band left", left, xOf(s));
    miss.expectNear("pause band right", right, xOf(e));

    EXPECT_EQ(miss.count, 0) << miss.text.str();
    const auto shot = std::filesystem::temp_directory_path() / "mirovan-timeline-fixture.png";
    highlighted.image.copy(window->frameGeometry()).save(QString::fromStdString(shot.string()));
    RecordProperty("screenshot", shot.string());
}

TEST_F(EditorTimelineX11Test, ADraggedCaptionSnapsToBlockEdgesAndThePlayheadInOneUndoStep) {
    open();
    const double pps = pointsPerSecond();
    // The caption selected first (which puts the playhead in its middle), then a click on
    // the ruler puts the playhead under the pointer.
    const double y = laneTop(TimelineLane::captions) + 20;
    clickAt(point(xOf(1), y));
    ASSERT_TRUE(waitFor([&] { return editor().selecting().selectedRefs().size() == 1; }));
    clickAt(onRuler(2.5));
    ASSERT_TRUE(waitFor([&] { return std::abs(editor().playhead().get() - 2.5) < 1 / pps; }));
    const double playhead = editor().playhead();
    ASSERT_TRUE(editor().history().undoStack.empty());

    // The caption "Hello" (0.4–2 s) taken near its end: first its start goes 3 points short
    // of the zoom's start (2.2 s), then its end 3 points past the playhead; each is within
    // 8 points, so each snaps, and the guide stands at the snapped time. (The pointer stays
    // right of the ruler's drag badge, clear of its own hover badge.)
    const double length = fixture::kHelloEnd - fixture::kHelloStart;
    const QPoint from = point(xOf(fixture::kHelloEnd) - 14, y);
    const double gapY = laneTop(TimelineLane::music) - 3;
    const QPoint toZoom = from + QPoint(int(std::lround((fixture::kZoomStart - fixture::kHelloStart) * pps)) - 3, 0);
    const QPoint toPlayhead = from + QPoint(int(std::lround((playhead - fixture::kHelloEnd) * pps)) + 3, 0);
    // A person's moves come closely; the test's pauses to look at the screen must not
    // split the drag into undo steps.
    clockStopped = true;
    dragAt(from, {toZoom, toPlayhead}, [&](std::size_t step) {
        const double start = step == 0 ? fixture::kZoomStart : playhead - length;
        const double snapped = step == 0 ? fixture::kZoomStart : playhead;
        EXPECT_TRUE(editor().view.isDraggingBlock.get());
        ASSERT_TRUE(editor().view.snapGuide.get());
        EXPECT_NEAR(*editor().view.snapGuide.get(), snapped, 1e-9);
        const CaptionLine& hello = editor().edits().captions.front();
        EXPECT_NEAR(hello.start, start, 1e-9);
        EXPECT_NEAR(hello.end, start + length, 1e-9);
        const Screen screen = grab();
        if (step == 0) {
            // The guide: a yellow line 1 point wide at x(2.2) across the lanes.
            std::optional<int> yellow;
            for (int x = int(xOf(snapped)) - 3; x <= int(xOf(snapped)) + 3; ++x) {
                if (difference(screen.at(x, gapY), kSnapYellow.rgb()) < 30)
                    yellow = yellow.value_or(x);
            }
            ASSERT_TRUE(yellow) << "no snap guide";
            EXPECT_NEAR(*yellow, xOf(snapped), 1);
            return;
        }
        // The ruler's badge: "0:00.9 – 0:02.5  ·  1.6 s", white on a black capsule with
        // 7 points of padding beside the text and 3 above and below, at the range's left
        // edge and the ruler's top.
        const std::string text = clock(start) + " \u2013 " + clock(playhead) + "  \u00B7  1.6 s";
        QFont font = QApplication::font();
        font.setPointSizeF(10);
        font.setWeight(QFont::DemiBold);
        const QFontMetricsF metrics(font);
        const QString label = QString::fromStdString(text);
        const double width = metrics.horizontalAdvance(label) + 14, height = metrics.height() + 6;
        const QPoint ruler = timeline().ruler().mapToGlobal(QPoint(0, 0));
        const double left = std::max(ruler.x() + 2.0, xOf(start));
        ASSERT_LT(left + width, toPlayhead.x() - 40) << "the pointer's badge would cover the drag badge";
        std::optional<int> first, last, top, bottom;
        for (int row = ruler.y(); row < ruler.y() + int(kRulerHeight); ++row) {
            for (int x = int(left) - 4; x < int(left + width) + 4; ++x) {
                const QRgb p = screen.at(x, row);
                if (std::max({qRed(p), qGreen(p), qBlue(p)}) < 90) {
                    first = std::min(first.value_or(x), x);
                    last = std::max(last.value_or(x), x);
                    top = top.value_or(row);
                    bottom = row;
                }
            }
        }
        ASSERT_TRUE(first) << "no drag badge";
        EXPECT_NEAR(*first, left, 1);
        EXPECT_NEAR(*top, ruler.y(), 1);
        EXPECT_NEAR(*last + 1, left + width, 1);
        EXPECT_NEAR(*bottom + 1, ruler.y() + height, 1);
        // Its text: white on the capsule as the same text drawn alone at the same place,
        // and unlike the texts one digit away.
        const QPoint corner(int(std::floor(left)), *top);
        const double offset = left - std::floor(left) + 7;
        const double mismatch = textMismatch(screen, corner, offset, height, font, label);
        EXPECT_LT(mismatch, 0.01) << "the badge does not read " << text;
        for (const char* other : {"0:00.8", "0:02.6", "1.5 s"}) {
            QString nearMiss = label;
            const QString digitAway = QString::fromLatin1(other);
            if (digitAway.endsWith(" s"))
                nearMiss.replace(QStringLiteral("1.6 s"), digitAway);
            else if (digitAway.startsWith("0:00"))
                nearMiss.replace(QStringLiteral("0:00.9"), digitAway);
            else
                nearMiss.replace(QStringLiteral("0:02.5"), digitAway);
            EXPECT_LT(mismatch, 0.6 * textMismatch(screen, corner, offset, height, font, nearMiss))
                << "the badge reads as well as " << nearMiss.toStdString();
        }
    });

    clockStopped = false;
    // Dropped: no guide, no drag, and the whole drag is one undo step.
    EXPECT_FALSE(editor().view.snapGuide.get());
    EXPECT_FALSE(editor().view.isDraggingBlock.get());
    EXPECT_NEAR(editor().edits().captions.front().end, playhead, 1e-9);
    EXPECT_EQ(editor().history().undoStack.size(), 1u);
    const Screen dropped = grab();
    for (int x = int(xOf(fixture::kZoomStart)) - 3; x <= int(xOf(fixture::kZoomStart)) + 3; ++x)
        EXPECT_GT(difference(dropped.at(x, gapY), kSnapYellow.rgb()), 60) << "a guide left behind";
    xdotool({"key", "ctrl+z"});
    ASSERT_TRUE(waitFor([&] { return editor().edits().captions.front().start == fixture::kHelloStart; }));
    EXPECT_EQ(editor().edits().captions.front().end, fixture::kHelloEnd);
    EXPECT_TRUE(editor().history().undoStack.empty());
}

TEST_F(EditorTimelineX11Test, TrimmingSplittingAndSpeedingSlicesShowOnTheClipLane) {
    open();
    const double pps = pointsPerSecond();
    const double clipTop = laneTop(TimelineLane::clip), blockRow = clipTop + 20, badgeRow = clipTop + 2;
    const auto blank = [&](const Screen& screen, double y, double from, double to) {
        return !screen.firstDifferent(int(y), int(from), int(to), background(screen, y), 30);
    };

    // The last slice's trailing edge dragged left by half a second: no badge shows while
    // the trim runs, the document changes once when it ends, the playhead stands a frame
    // before the new end, and the scale stays while the pointer is over the timeline.
    const double right = xOf(fixture::kOutputDuration) - 1;
    const QPoint grip = point(right - 4, blockRow);
    const int dx = -int(std::lround(0.5 * pps));
    dragAt(grip, {grip + QPoint(-20, 0), grip + QPoint(dx, 0)}, [&](std::size_t) {
        EXPECT_EQ(slice(2).end, fixture::kDuration);
        EXPECT_TRUE(blank(grab(), badgeRow, xOf(3) - 8, xOf(3) + 8)) << "a cut badge during the trim";
    });
    const double end = fixture::kDuration + dx / pps;
    EXPECT_NEAR(slice(2).end, end, 1e-6);
    EXPECT_EQ(editor().history().undoStack.size(), 1u);
    const double trimmedEnd = 4.25 + (end - 6);
    EXPECT_NEAR(editor().playhead().get(), trimmedEnd - 1.0 / 60, 1e-6);
    Screen screen = grab();
    Mismatches miss;
    miss.expectNear("trimmed right", screen.span(int(blockRow), xOf(4.25) + 1, xOf(trimmedEnd) - 1,
                                                 background(screen, blockRow), 24).second,
                    xOf(trimmedEnd) - 1);
    const auto [badgeLeft, badgeRight] =
        screen.span(int(badgeRow), xOf(trimmedEnd) - 7, xOf(trimmedEnd) + 7, background(screen, badgeRow), 60);
    miss.expectNear("trailing badge left", badgeLeft, xOf(trimmedEnd) - 7);
    miss.expectNear("trailing badge right", badgeRight, xOf(trimmedEnd) + 7);

    // Its badge restores the cut.
    clickAt(point(xOf(trimmedEnd), clipTop + 7));
    ASSERT_TRUE(waitFor([&] { return slice(2).end == fixture::kDuration; }));
    EXPECT_EQ(editor().history().undoStack.size(), 2u);
    // The playhead (a frame before the trimmed end) and the hover line off the badge.
    clickAt(onRuler(0.25));
    pointAt(window->mapToGlobal(QPoint(700, 2)));
    screen = grab();
    EXPECT_TRUE(blank(screen, badgeRow, xOf(trimmedEnd) - 8, xOf(trimmedEnd) + 8)) << "the restored cut's badge";
    miss.expectNear("restored right", screen.span(int(blockRow), xOf(4.25) + 1, right, background(screen, blockRow), 24).second,
                    right);

    // Split at the playhead from the first slice's menu: a 2-point seam at the playhead.
    clickAt(onRuler(1.5));
    ASSERT_TRUE(waitFor([&] { return std::abs(editor().playhead().get() - 1.5) < 1 / pps; }));
    const double split = editor().playhead();
    chooseFromMenu(point(xOf(0.5), blockRow), {QStringLiteral("Split at Playhead")});
    ASSERT_EQ(editor().edits().slices.size(), 4u);
    EXPECT_NEAR(slice(0).end, split, 1e-9);
    EXPECT_NEAR(slice(1).start, split, 1e-9);
    clickAt(onRuler(0.25));  // the playhead off the seam
    ASSERT_TRUE(waitFor([&] { return editor().playhead().get() < 0.5; }));
    screen = grab();
    std::vector<int> seam;
    for (int x = int(xOf(split)) - 4; x <= int(xOf(split)) + 4; ++x) {
        if (difference(screen.at(x, blockRow), background(screen, blockRow)) <= 24)
            seam.push_back(x);
    }
    ASSERT_FALSE(seam.empty()) << "no seam at the split";
    miss.expectNear("seam start", seam.front(), xOf(split) - 1);
    miss.expectNear("seam end", seam.back() + 1, xOf(split) + 1);

    // Speed 2× from the second piece's menu; once the pointer leaves, the timeline fits
    // the shorter edit and the piece is half as long.
    chooseFromMenu(point(xOf((split + 3) / 2), blockRow), {QStringLiteral("Speed"), QStringLiteral("2×")});
    ASSERT_EQ(slice(1).speed, 2);
    EXPECT_FALSE(slice(1).isPauseSpeedup);
    const double shorter = fixture::kOutputDuration - (3 - split) / 2;
    EXPECT_NEAR(editor().outputDuration(), shorter, 1e-9);
    pointAt(window->mapToGlobal(QPoint(700, 2)));
    // It springs down to the shorter length over a few frames rather than jumping.
    bool passedBetween = false;
    ASSERT_TRUE(waitFor([&] {
        const double laid = timeline().laidOutDuration().value_or(0);
        passedBetween = passedBetween || (laid > shorter + 0.01 && laid < fixture::kOutputDuration - 0.01);
        return laid == editor().outputDuration();
    }));
    EXPECT_TRUE(passedBetween);
    screen = grab();
    const double sped = (3 - split) / 2;
    const auto [left, spedRight] = screen.span(int(blockRow), xOf(split, shorter) + 1,
                                               xOf(split, shorter) + 1 + sped * pointsPerSecond(shorter) - 2,
                                               background(screen, blockRow), 24, 1);
    miss.expectNear("sped left", left, xOf(split, shorter) + 1);
    miss.expectNear("sped right", spedRight, xOf(split + sped, shorter) - 1);
    miss.expectNear("last right", screen.span(int(blockRow), xOf(0, shorter), xOf(shorter, shorter) - 1,
                                              background(screen, blockRow), 24).second,
                    xOf(shorter, shorter) - 1);
    EXPECT_EQ(miss.count, 0) << miss.text.str();
}

// The label column: each lane's symbol beside its title, the drag handle under the
// pointer only, the phone row's mute switch in the lane's colour with the help naming
// what a click does, and the mask labels' help; the resize handle's grip shows under the
// pointer only.
TEST_F(EditorTimelineX11Test, TheLabelColumnShowsSymbolsSwitchesAndTheirHelp) {
    open();
    TrackLabels& labels = timeline().labels();
    const auto onLabels = [&](QPointF at) { return labels.mapToGlobal(at.toPoint()); };
    const auto labelShot = [&] { return grab(); };
    const auto inked = [&](const Screen& screen, QRectF local) {
        // The share of pixels in `local` that differ from the column's own background.
        const QPoint origin = labels.mapToGlobal(QPoint(0, 0));
        const QRgb ground = screen.at(origin.x() + 148, origin.y() + labels.rowRect(TimelineLane::zoom).center().y());
        int differing = 0, all = 0;
        for (int y = int(local.top()); y < int(local.bottom()); ++y)
            for (int x = int(local.left()); x < int(local.right()); ++x, ++all)
                differing += difference(screen.at(origin.x() + x, origin.y() + y), ground) > 40;
        return all ? double(differing) / all : 0.0;
    };
    const QRectF zoomRow = labels.rowRect(TimelineLane::zoom);
    const QRectF zoomSymbol(14, zoomRow.center().y() - 6.5, 13, 13);
    Screen screen = labelShot();
    EXPECT_GT(inked(screen, zoomSymbol), 0.05) << "the zoom lane's symbol";
    EXPECT_EQ(inked(screen, QRectF(2, zoomRow.center().y() - 5, 10, 10)), 0) << "no handle without the pointer";
    pointAt(onLabels(QPointF(80, zoomRow.center().y())));
    screen = labelShot();
    EXPECT_GT(inked(screen, QRectF(2, zoomRow.center().y() - 5, 10, 10)), 0.03) << "the handle under the pointer";

    // The phone sound's switch: the wave in the phone colour, then the crossed speaker.
    const QRectF phoneRow = labels.rowRect(TimelineLane::phone);
    const QPointF phoneSwitch(phoneRow.right() - 4 - 11, phoneRow.center().y());
    EXPECT_EQ(labels.helpAt(phoneSwitch), QStringLiteral("Mute Phone Sound"));
    const auto switchColour = [&](const Screen& shot) {
        const QPoint origin = labels.mapToGlobal(QPoint(0, 0));
        int best = 0;
        QRgb found = 0;
        for (int y = -6; y <= 6; ++y)
            for (int x = -6; x <= 6; ++x) {
                const QRgb pixel = shot.at(origin.x() + phoneSwitch.x() + x, origin.y() + phoneSwitch.y() + y);
                const int saturation = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) -
                                       std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
                if (saturation > best) {
                    best = saturation;
                    found = pixel;
                }
            }
        return found;
    };
    const QRgb on = switchColour(labelShot());
    EXPECT_GT(qGreen(on), qRed(on) + 40) << "the phone colour";
    const std::size_t steps = editor().history().undoStack.size();
    clickAt(onLabels(phoneSwitch));
    ASSERT_TRUE(waitFor([&] { return editor().edits().audio.phone.isMuted; }));
    EXPECT_EQ(editor().history().undoStack.size(), steps + 1);
    EXPECT_EQ(labels.helpAt(phoneSwitch), QStringLiteral("Unmute Phone Sound"));
    const QRgb off = switchColour(labelShot());
    EXPECT_LT(std::max({qRed(off), qGreen(off), qBlue(off)}) - std::min({qRed(off), qGreen(off), qBlue(off)}), 40)
        << "muted, the switch is grey";
    // Resting on the switch again brings its help up.
    pointAt(onLabels(phoneSwitch + QPointF(2, 1)));
    ASSERT_TRUE(waitFor([&] { return QToolTip::isVisible(); }, std::chrono::seconds(4)));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Unmute Phone Sound"));

    // The taps switch and the mask header and label.
    const QRectF tapsRow = labels.rowRect(TimelineLane::taps);
    const QPointF tapsSwitch(tapsRow.right() - 15, tapsRow.center().y());
    const auto tapsHelp = [&] {
        return editor().edits().audio.clicks.isMuted ? QStringLiteral("Play a soft click on every tap")
                                                     : QStringLiteral("Turn off click sounds on taps");
    };
    EXPECT_EQ(labels.helpAt(tapsSwitch), tapsHelp());
    const bool clicksMuted = editor().edits().audio.clicks.isMuted;
    clickAt(onLabels(tapsSwitch));
    ASSERT_TRUE(waitFor([&] { return editor().edits().audio.clicks.isMuted != clicksMuted; }));
    EXPECT_EQ(labels.helpAt(tapsSwitch), tapsHelp());
    const QRectF masksRow = labels.rowRect(TimelineLane::masks);
    EXPECT_EQ(labels.helpAt(QPointF(40, masksRow.top() + 12)), QStringLiteral("Hide the mask rows"));
    EXPECT_EQ(labels.helpAt(QPointF(140, masksRow.top() + 12)), QStringLiteral("Add a mask (M)"));
    EXPECT_EQ(labels.helpAt(QPointF(70, masksRow.top() + 24 + 15)).toStdString(),
              BlockLanes::maskHelp(editor().edits().masks[0], MaskTrack::uniqueLabels(editor().edits().masks)));
    EXPECT_NE(labels.helpAt(QPointF(70, masksRow.top() + 24 + 15)).indexOf(QStringLiteral(" \u00b7 ")), -1);
    // Beside each mask's name, the symbol of how it moves.
    const QRectF motionSymbol(28.5, masksRow.top() + 24 + 15 - 5, 10, 10);
    EXPECT_GT(inked(labelShot(), motionSymbol), 0.05) << "the mask's motion symbol";
    EXPECT_EQ(labels.helpAt(zoomRow.center()), QStringLiteral("Drag to reorder tracks"));

    // What a dragged row shows: its symbol and title on a capsule.
    const QImage preview = labels.dragPreview(TimelineLane::zoom).toImage();
    EXPECT_EQ(qAlpha(preview.pixel(0, 0)), 0) << "a capsule's corner";
    EXPECT_GT(qAlpha(preview.pixel(preview.width() / 2, preview.height() / 2)), 200);

    // The resize handle, 9 points tall, shows its grip only under the pointer.
    TimelineResizeHandle* handle = &window->view()->resizeHandle();
    EXPECT_EQ(handle->height(), 9);
    EXPECT_FALSE(handle->showsGrip());
    EXPECT_EQ(handle->toolTip(), QStringLiteral("Drag to resize the timeline. Double-click to fit all tracks."));
    pointAt(handle->mapToGlobal(QPoint(handle->width() / 2, 4)));
    EXPECT_TRUE(waitFor([&] { return handle->showsGrip(); }));
    screen = grab();
    const QPoint grip = handle->mapToGlobal(QPoint(handle->width() / 2, 4));
    const QPoint beside = handle->mapToGlobal(QPoint(handle->width() / 2 + 40, 2));
    EXPECT_GT(difference(screen.at(grip.x(), grip.y()), screen.at(beside.x(), beside.y())), 20) << "the grip";
    pointAt(window->mapToGlobal(QPoint(700, 2)));
    EXPECT_TRUE(waitFor([&] { return !handle->showsGrip(); }));
}

// The shortcuts button near the screen's bottom: its popover opens whole on the screen,
// its last section included, and a second click on the button closes it. The transport
// at the row's start has its divider.
TEST_F(EditorTimelineX11Test, TheShortcutsButtonTogglesAPopoverKeptWholeOnTheScreen) {
    open();
    TimelineHeader& header = timeline().header();
    QPushButton* keys = header.button(QStringLiteral("shortcuts"));
    ASSERT_TRUE(keys && keys->isVisible());
    const QPoint button = keys->mapToGlobal(keys->rect().center());
    clickAt(button);
    ASSERT_TRUE(waitFor([&] { return header.shortcutsPopover() && header.shortcutsPopover()->isVisible(); }));
    QWidget* popover = header.shortcutsPopover();
    settle();
    const QRect screen = keys->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(popover->frameGeometry()))
        << popover->frameGeometry().bottom() << " past " << screen.bottom();
    QLabel* last = nullptr;
    for (QLabel* label : popover->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Timeline"))
            last = label;
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(screen.contains(QRect(last->mapToGlobal(QPoint(0, 0)), last->size()))) << "the Timeline section";

    clickAt(button);
    ASSERT_TRUE(waitFor([&] { return !header.shortcutsPopover(); })) << "the second click closes it";
    settle();
    EXPECT_FALSE(header.shortcutsPopover()) << "and opens no other";
    clickAt(button);
    EXPECT_TRUE(waitFor([&] { return header.shortcutsPopover() != nullptr; })) << "a third opens it again";
    xdotool({"key", "Escape"});
    waitFor([&] { return !header.shortcutsPopover(); });

    const QWidget& transport = window->view()->transport();
    const int transportEnd = transport.mapTo(&header, QPoint(transport.width(), 0)).x();
    bool divided = false;
    for (const QFrame* line : header.findChildren<QFrame*>())
        if (line->frameShape() == QFrame::VLine) {
            const int gap = line->geometry().left() - transportEnd;
            divided |= gap >= 0 && gap <= 12;
        }
    EXPECT_TRUE(divided) << "a divider after the transport";
}

TEST_F(EditorTimelineX11Test, ClickingAndDraggingOnTheRulerMovesThePlayhead) {
    open();
    const double pps = pointsPerSecond();
    const QPoint ruler = timeline().ruler().mapToGlobal(QPoint(0, 0));
    // Each step of a drag puts the playhead under the pointer.
    std::vector<QPoint> path;
    for (double t : {2.5, 3.5, 4.5})
        path.push_back(onRuler(t));
    dragAt(onRuler(2), path, [&](std::size_t step) {
        EXPECT_NEAR(editor().playhead().get(), (path[step].x() - xOf(0)) / pps, 1e-6);
        EXPECT_FALSE(editor().playback().isPlaying().get());
    });
    const double playhead = editor().playhead();
    // The ruler's marker (a 10-point square 12 points below its top) and the lanes' line
    // are centred on the playhead.
    const Screen screen = grab();
    const QRgb accent = window->palette().color(QPalette::Highlight).rgb();
    auto centreOfAccent = [&](double y) {
        std::vector<int> columns;
        for (int x = int(xOf(playhead)) - 8; x <= int(xOf(playhead)) + 8; ++x) {
            if (difference(screen.at(x, y), accent) < 40)
                columns.push_back(x);
        }
        return columns.empty() ? -1e9 : (columns.front() + columns.back() + 1) / 2.0;
    };
    EXPECT_NEAR(centreOfAccent(ruler.y() + 17), xOf(playhead), 1);
    EXPECT_NEAR(centreOfAccent(laneTop(TimelineLane::music) - 3), xOf(playhead), 1);

    // Left of time 0 and past the end the playhead stops at the edit's ends; a click
    // while playing stops playback.
    clickAt(QPoint(ruler.x() + 4, ruler.y() + 15));
    ASSERT_TRUE(waitFor([&] { return editor().playhead().get() == 0; }));
    xdotool({"key", "space"});
    ASSERT_TRUE(waitFor([&] { return editor().playback().isPlaying().get(); }));
    clickAt(point(xOf(fixture::kOutputDuration) + 8, ruler.y() + 15));
    ASSERT_TRUE(waitFor([&] { return editor().playhead().get() == fixture::kOutputDuration; }));
    EXPECT_FALSE(editor().playback().isPlaying().get());
}

// Its own CTest entry: the sound goes to a PulseAudio server of the test's own, which must
// be up before the window's sound output is made.
// The summary row of the masks lane offers a dashed two-second mask under the pointer on
// free space, none over a mask's span; a double click there adds a mask at that time,
// which gets a row of its own.
TEST_F(EditorTimelineX11Test, TheMaskSummaryRowsGhostAddsAMaskByDoubleClick) {
    open();
    const double top = laneTop(TimelineLane::masks);
    const double maskOutput = outputOf(fixture::kMaskStart);
    // The ghost's dashed top edge (the ghost is 18 points high in the 24-point row, two
    // seconds long): the share of its pixels tinted towards the mask colour, past the
    // rounded corners.
    const auto ghostEdge = [&](const Screen& screen, double t) {
        const int from = int(xOf(t)) + 10, to = int(xOf(std::min(t + 2, fixture::kOutputDuration))) - 10;
        double best = 0;
        for (int y = int(top) + 2; y <= int(top) + 4; ++y) {
            int tinted = 0;
            for (int x = from; x < to; ++x) {
                const QRgb p = screen.at(x, y);
                tinted += qRed(p) - qBlue(p) > 60;
            }
            best = std::max(best, tinted / double(to - from));
        }
        return best;
    };
    EXPECT_EQ(ghostEdge(grab(), 1.0), 0) << "a ghost without the pointer";
    pointAt(point(xOf(1.0), top + 12));
    EXPECT_GT(ghostEdge(grab(), 1.0), 0.3) << "no ghost under the pointer";
    pointAt(point(xOf(maskOutput + 0.5), top + 8));
    EXPECT_EQ(ghostEdge(grab(), maskOutput + 0.5), 0) << "a ghost over the mask's span";

    pointAt(point(xOf(1.0), top + 12));
    settle();
    xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(waitFor([&] { return editor().edits().masks.size() == 2; }));
    const MaskRegion& added = editor().edits().masks.back();
    EXPECT_NEAR(added.start, 1.0, 1 / pointsPerSecond());
    EXPECT_NEAR(editor().playhead().get(), 1.0, 1 / pointsPerSecond());
    // The new mask's row below the first one's, its block in the mask colour.
    const Screen screen = grab();
    const double rowMiddle = top + 24 + 30 + 15;
    const QRgb block = screen.at(xOf(1.0) + 30, rowMiddle);
    EXPECT_GT(qRed(block) - qBlue(block), 40) << "no block in the new mask's row";
    EXPECT_GT(difference(block, background(screen, rowMiddle)), 20);
}

// How far a spring of response 0.25 s and damping fraction 0.85 has come `t` seconds
// after it set off (an underdamped oscillator started at rest).
double maskSpring(double t) {
    const double omega = 2 * M_PI / 0.25, zeta = 0.85, damped = omega * std::sqrt(1 - zeta * zeta);
    return 1 - std::exp(-zeta * omega * t) * (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t));
}

// The collapse toggle folds the mask rows away on the spring, moving the lanes below up
// with them, and "Move Down" glides the two rows past each other on the same spring.
TEST_F(EditorTimelineX11Test, MaskRowsSpringToTheirPlaceWhenCollapsedAndReordered) {
    open();
    const Uuid first = editor().edits().masks.front().id;
    const Uuid second = Uuid::random();
    editor().edit(std::nullopt, [&](ProjectEdits& edits) {
        MaskRegion other = edits.masks.front();
        other.id = second;
        other.style = MaskStyle::pixelate;
        other.start = 1;
        other.end = 2;
        edits.masks.push_back(other);
    });
    settle();
    auto& masks = dynamic_cast<MaskLane&>(*timeline().lane(TimelineLane::masks));
    const auto captionsTop = [&] { return timeline().lane(TimelineLane::captions)->geometry().top(); };
    const double maskTop = masks.geometry().top();
    ASSERT_EQ(masks.geometry().height(), 24 + 60);
    ASSERT_EQ(captionsTop(), maskTop + 84 + 6) << "two mask rows added at once";

    // Time stands still but for the steps below.
    clockStopped = true;
    const QRectF header = timeline().labels().rowRect(TimelineLane::masks);
    clickAt(timeline().labels().mapToGlobal(QPoint(int(header.left()) + 40, int(header.top()) + 12)));
    ASSERT_TRUE(waitFor([&] { return editor().view.masksCollapsed.get(); }));
    // The rows move on display frames, 60 a second: each look comes just after one.
    double elapsed = 0;
    Mismatches collapsing;
    for (int frame : {0, 2, 5, 9, 15, 30, 72}) {
        const double t = frame / 60.0;
        executor.advance(Seconds(t + 0.001 - elapsed));
        elapsed = t + 0.001;
        QCoreApplication::processEvents();
        const double rows = 60 * (1 - maskSpring(t));
        const std::string at = " at " + std::to_string(t) + " s";
        // Within a point and a half: the lanes stand on whole points.
        collapsing.expectNear("mask lane height" + at, masks.geometry().height(), 24 + rows, 1.5);
        collapsing.expectNear("captions lane top" + at, captionsTop(), maskTop + 24 + rows + 6, 1.5);
    }
    EXPECT_EQ(collapsing.count, 0) << collapsing.text.str();
    EXPECT_EQ(masks.geometry().height(), 24);
    EXPECT_FALSE(masks.rows().front()->isVisible()) << "rows left showing under the summary row";

    clickAt(timeline().labels().mapToGlobal(QPoint(int(header.left()) + 40, int(header.top()) + 12)));
    ASSERT_TRUE(waitFor([&] { return !editor().view.masksCollapsed.get(); }));
    executor.advance(Seconds(6 / 60.0 + 0.001));
    QCoreApplication::processEvents();
    EXPECT_NEAR(masks.geometry().height(), 24 + 60 * maskSpring(0.1), 1) << "showing springs too";
    executor.advance(Seconds(1.1));
    QCoreApplication::processEvents();
    ASSERT_EQ(masks.geometry().height(), 84);

    const double rowY = canvasOrigin().y() + maskTop + 24 + 15;
    chooseFromMenu(point(xOf(outputOf(fixture::kMaskStart)) + 10, rowY), {"Move Down"});
    ASSERT_EQ(editor().edits().masks.back().id, first);
    const auto rowTop = [&](std::size_t index) { return masks.rows().at(index)->geometry().top(); };
    elapsed = 0;
    Mismatches moving;
    for (int frame : {0, 3, 6, 12, 72}) {
        const double t = frame / 60.0;
        executor.advance(Seconds(t + 0.001 - elapsed));
        elapsed = t + 0.001;
        QCoreApplication::processEvents();
        const double p = maskSpring(t);
        const std::string at = " at " + std::to_string(t) + " s";
        moving.expectNear("the moved mask's row" + at, rowTop(1), 24 + 30 * p, 1.5);
        moving.expectNear("the other mask's row" + at, rowTop(0), 24 + 30 * (1 - p), 1.5);
    }
    EXPECT_EQ(moving.count, 0) << moving.text.str();
    clockStopped = false;
    // Settled, the label column names the rows in their new order.
    EXPECT_EQ(timeline().labels().helpAt(header.topLeft() + QPointF(60, 24 + 15)).toStdString(),
              BlockLanes::maskHelp(editor().edits().masks.front(), MaskTrack::uniqueLabels(editor().edits().masks)));
}

// The snap guide's glow is the line's shadow: yellow at 0.6 blurred with a radius of 3
// points, a Gaussian of sigma 1.5 points on each side of the 1-point line.
TEST_F(EditorTimelineX11Test, TheSnapGuidesGlowIsTheLinesBlurredShadow) {
    open();
    const double gapY = laneTop(TimelineLane::music) - 3;
    const Screen before = grab();
    editor().view.snapGuide = 1.5;
    const Screen screen = grab();
    const int line = int(std::floor(xOf(1.5)));
    EXPECT_LT(difference(screen.at(line, gapY), kSnapYellow.rgb()), 8) << "no line";
    const auto normal = [](double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); };
    Mismatches glow;
    for (int d = 1; d <= 7; ++d) {
        // The share of the blurred 1-point line that falls on a pixel d pixels away.
        const double share = normal((d + 0.5) / 1.5) - normal((d - 0.5) / 1.5);
        for (int x : {line - d, line + d}) {
            const QRgb expected = over(kSnapYellow, 0.6 * share, before.at(x, gapY));
            glow.expectNear("blue at " + std::to_string(x - line), qBlue(screen.at(x, gapY)), qBlue(expected), 3);
            glow.expectNear("red at " + std::to_string(x - line), qRed(screen.at(x, gapY)), qRed(expected), 3);
        }
    }
    EXPECT_EQ(glow.count, 0) << glow.text.str();
    editor().view.snapGuide = std::nullopt;
    const Screen after = grab();
    for (int x = line - 8; x <= line + 8; ++x)
        EXPECT_EQ(after.at(x, gapY), before.at(x, gapY)) << "left behind at " << x - line;
}

// Moving a lane with its label's menu changes the order on screen and in the settings
// file, and an editor opened later from that file shows the same order.
TEST_F(EditorTimelineX11Test, AMovedLaneKeepsItsPlaceThroughTheSettingsFile) {
    const std::filesystem::path file = folder.path() / "settings.json";
    auto stored = std::make_unique<FileSettingsStore>(file);
    open([&](EditorWindow::Services& made) { made.settings = stored.get(); });
    TrackLabels& labels = timeline().labels();
    const QPointF zoomLabel = labels.rowRect(TimelineLane::zoom).center();
    chooseFromMenu(labels.mapToGlobal(zoomLabel.toPoint()), {QStringLiteral("Move Down")});
    const std::string moved = "clip,phone,mic,music,masks,zoom,captions,camera,takes,taps";
    EXPECT_EQ(stored->stringValue(EditorTimeline::kLaneOrderKey), moved);

    // The zoom block (2.2–2.8 s) now stands in the row after the masks lane.
    const auto zoomRowShows = [&](const Screen& screen) {
        const double y = laneTop(TimelineLane::zoom) + 54 + 6 + 20;  // the masks lane is 54 high
        const QRgb p = screen.at(xOf(2.5), y);
        return qBlue(p) - qGreen(p) > 30 && difference(p, background(screen, y)) > 20;
    };
    EXPECT_TRUE(zoomRowShows(grab()));
    window.reset();
    executor.runUntilIdle();

    stored = std::make_unique<FileSettingsStore>(file);
    ASSERT_EQ(stored->stringValue(EditorTimeline::kLaneOrderKey), moved);
    open([&](EditorWindow::Services& made) { made.settings = stored.get(); });
    const std::vector<TimelineLane> order = timeline().visibleLanes();
    const auto at = [&](TimelineLane lane) { return std::find(order.begin(), order.end(), lane) - order.begin(); };
    EXPECT_EQ(at(TimelineLane::zoom), at(TimelineLane::masks) + 1);
    const Screen screen = grab();
    EXPECT_TRUE(zoomRowShows(screen)) << "the reopened editor shows the zoom lane in its old place";
    // And nothing of the zoom in the row the masks lane took over.
    const double maskRow = laneTop(TimelineLane::zoom) + 20;
    EXPECT_LT(difference(screen.at(xOf(2.5), maskRow), background(screen, maskRow)), 20);
}

// The header's record button, clicked: the countdown (which a second click cancels), then
// the recording with its time and the red stop symbol, stopped by a last click; its help
// follows each state.
TEST_F(EditorTimelineX11Test, TheRecordButtonStartsCancelsAndStopsATake) {
    struct StillCamera final : TakeRecorder {
        std::vector<std::string> start(const std::string&, bool) override { return {}; }
        double startedAt() const override { return 0; }
        Task<Recording> finish() override { co_return Recording{}; }
    };
    open([](EditorWindow::Services& made) {
        made.makeTakeRecorder = [](const ProjectBundle&) { return std::make_unique<StillCamera>(); };
    });
    editor().edit(std::nullopt, [](ProjectEdits& edits) { edits.webcam.isVisible = true; });
    QPushButton* button = timeline().header().button(QStringLiteral("take"));
    ASSERT_TRUE(button);
    const auto phase = [&] { return editor().takes().takeState().get().phase; };
    const auto click = [&] { clickAt(button->mapToGlobal(button->rect().center())); };
    // Strongly red pixels on the button: its stop symbol.
    const auto redPixels = [&] {
        const Screen screen = grab();
        const QPoint corner = button->mapToGlobal(QPoint(0, 0));
        int red = 0;
        for (int y = 0; y < button->height(); ++y)
            for (int x = 0; x < button->width(); ++x) {
                const QRgb p = screen.at(corner.x() + x, corner.y() + y);
                red += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
            }
        return red;
    };
    EXPECT_TRUE(button->text().endsWith(QStringLiteral("Record Camera")));
    EXPECT_EQ(button->toolTip(),
              QStringLiteral("Play the video and record your face and voice over it, from the playhead"));
    EXPECT_EQ(redPixels(), 0);

    click();
    ASSERT_TRUE(waitFor([&] { return phase() == TakeState::Phase::countingDown; }));
    EXPECT_TRUE(
        button->text().endsWith(QStringLiteral("Starting in %1…").arg(editor().takes().takeState().get().count)))
        << button->text().toStdString();
    EXPECT_EQ(button->toolTip(), QStringLiteral("Cancel"));
    click();
    ASSERT_TRUE(waitFor([&] { return phase() == TakeState::Phase::idle; }));
    EXPECT_TRUE(button->text().endsWith(QStringLiteral("Record Camera")));

    click();
    ASSERT_TRUE(waitFor([&] { return phase() == TakeState::Phase::recording; }, std::chrono::seconds(15)));
    ASSERT_TRUE(waitFor([&] { return button->text().startsWith(QStringLiteral("Stop · 0:01")); }))
        << "the recorded time counts on: " << button->text().toStdString();
    EXPECT_EQ(button->toolTip(), QStringLiteral("Stop and keep the take (Space)"));
    EXPECT_GT(redPixels(), 10) << "no red stop symbol";
    click();
    EXPECT_TRUE(waitFor([&] { return phase() == TakeState::Phase::idle; }));
}

// While playing, the lanes page along with the playhead: once it comes within 40 points
// of the visible right edge the view jumps to put it 40 points from the left edge. Paused,
// a playhead moved out of view scrolls nothing.
TEST_F(EditorTimelineX11Test, PlayingPagesTheLanesAlongWithThePlayhead) {
    open();
    editor().view.timelineZoom = 4.0;
    settle();
    ASSERT_EQ(timeline().scroll().offset.get(), 0);
    editor().setPlayhead(5.0);
    settle();
    EXPECT_EQ(timeline().scroll().offset.get(), 0) << "scrolled while paused";

    editor().setPlayhead(0.2);
    settle();
    std::vector<std::pair<double, double>> jumps;  // scroll offset, playhead
    Connection watch = timeline().scroll().offset.observe(
        [&](double offset) { jumps.emplace_back(offset, editor().playhead().get()); });
    const double visibleWidth = timeline().viewport().visibleWidth;
    editor().playback().play();
    ASSERT_TRUE(waitFor([&] { return !jumps.empty(); }, std::chrono::seconds(15)));
    editor().playback().stop();
    const auto [offset, playhead] = jumps.front();
    const double x = timeline().scale().xForTime(playhead);
    EXPECT_GT(x, visibleWidth - 40) << "jumped before the playhead came near the right edge";
    EXPECT_NEAR(offset, x - 40, 1);
    // On screen: the playhead line 40 points right of the lane canvas's visible left edge.
    const Screen screen = grab();
    const QColor accent = window->palette().color(QPalette::Highlight);
    const double shown = timeline().scale().xForTime(editor().playhead()) - timeline().scroll().offset.get();
    const double left = timeline().laneCanvas()->parentWidget()->mapToGlobal(QPoint(0, 0)).x();
    const double y = laneTop(TimelineLane::taps) + 12;
    EXPECT_LT(difference(screen.at(left + shown, y), accent.rgb()), 40) << "no playhead where the view put it";
}

TEST_F(EditorTimelineX11Test, ScrubSoundIsTheEditUnderThePlayhead) {
    const PrivatePulseServer& server = *soundServer;
    if (!server.isRunning())
        GTEST_SKIP() << "no PulseAudio server could be started here (Debian package pulseaudio)";
    open();
    editor().music().removeMusic();
    EditorAudio& audio = *editor().audio();
    const int mixes = audio.mixCount();
    ASSERT_TRUE(waitFor([&] { return audio.mixCount() > mixes; }));

    // Scrubs over `from`…`to` (edited seconds) and records what sounds meanwhile, in
    // windows of 50 ms.
    auto scrub = [&](double from, double to) {
        std::vector<QPoint> path;
        for (int i = 1; i <= 6; ++i)
            path.push_back(onRuler(from + (to - from) * i / 6));
        const MonitorRecording recording = server.record(3.0, [&] { dragAt(onRuler(from), path); });
        EXPECT_NEAR(editor().playhead().get(), to, 1 / pointsPerSecond());
        std::vector<MonitorRecording> windows;
        for (std::size_t i = 0; i + 1200 <= recording.samples.size(); i += 1200) {
            windows.emplace_back();
            windows.back().samples.assign(recording.samples.begin() + i, recording.samples.begin() + i + 1200);
        }
        return windows;
    };

    // 4.4–5.6 s plays its loud 440 Hz tone, at its own pitch. (Windows wholly inside the
    // sound: the null sink renders in bursts. How long the scrub sounds depends on how fast
    // the drag's steps arrive, so one window between two loud ones is enough.)
    const auto loud = scrub(4.4, 5.6);
    int sounding = 0;
    for (std::size_t i = 1; i + 1 < loud.size(); ++i) {
        if (loud[i - 1].rms() < 0.02 || loud[i].rms() < 0.02 || loud[i + 1].rms() < 0.02)
            continue;
        ++sounding;
        EXPECT_NEAR(loud[i].frequency(), 440, 40);
    }
    EXPECT_GE(sounding, 1);
    // 2.05–2.6 s plays the recording's silent stretch.
    for (const MonitorRecording& window : scrub(2.05, 2.6))
        EXPECT_LT(window.rms(), 0.005);
}

}  // namespace
}  // namespace mirovan
