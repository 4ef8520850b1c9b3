// Drawing the editor timeline at 1920 points: a full paint of a one-hour project against
// a one-minute one (the work should follow what is on screen, not the project's length),
// a playhead move, which repaints only the two strips it leaves and enters, and filmstrip
// tiles drawn pre-scaled against scaled while drawing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "editor/timeline/EditorTimeline.h"
#include "editor/timeline/LaneWidget.h"
#include "editor/timeline/PlayheadLayer.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorWindowTestSupport.h"

namespace {

using namespace mirovan;

QApplication& application() {
    static int argc = 1;
    static char name[] = "timeline_paint_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: destroyed at exit, after the statics Qt's clean-up reaches, it crashed.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// A project of `duration` seconds cut into slices every 9 s, with a caption, a zoom and
// a mask every few seconds, and a song, in an editor window of the usual height whose
// lanes are 1920 points wide.
struct Project : editortest::WindowFixture {
    explicit Project(double duration) {
        application();
        RecordingLog log;
        for (double t = 1; t < duration; t += 30)
            log.flags.push_back(t);
        bundle.emplace(editortest::makeBundle(folder.path(), duration, log));
        window.emplace(services(), bundle->url());
        EditorModel& model = *window->model();
        ProjectEdits edits = model.edits();
        edits.slices.clear();
        for (double t = 0; t < duration; t += 9) {
            ClipSlice slice;
            slice.start = t;
            slice.end = std::min(duration, t + 8);
            edits.slices.push_back(slice);
        }
        for (double t = 0; t + 2 < duration; t += 3.6) {
            CaptionLine line;
            line.start = t;
            line.end = t + 2;
            line.text = "A caption line";
            edits.captions.push_back(line);
        }
        for (double t = 0; t + 3 < duration; t += 18) {
            ZoomBlock zoom;
            zoom.start = t;
            zoom.end = t + 3;
            edits.zooms.push_back(zoom);
        }
        for (double t = 0; t + 5 < duration; t += 180) {
            MaskRegion mask;
            mask.start = t;
            mask.end = t + 5;
            edits.masks.push_back(mask);
        }
        MusicTrack song;
        song.file = "song.m4a";
        song.title = "Song";
        song.loops = true;
        edits.audio.music = song;
        model.applyEdits(edits);
        model.view.musicDuration = 40.0;
        // The window opens 880 points high; it is widened until the lanes' viewport is 1920.
        window->resize(1920 + EditorView::kInspectorWidth + 200, 880);
        window->show();
        QApplication::processEvents();
        // The lanes follow their viewport's width a layout pass later.
        const QWidget* viewport = canvas()->parentWidget();
        for (int pass = 0; pass < 3 && canvas()->width() != 1920; ++pass) {
            window->resize(window->width() + 1920 - viewport->width(), window->height());
            QApplication::processEvents();
        }
    }
    ~Project() {
        if (window)
            window->model()->close();
    }

    EditorModel& model() { return *window->model(); }
    EditorTimeline& timeline() { return window->view()->timeline(); }
    QWidget* canvas() { return timeline().laneCanvas(); }

    std::optional<ProjectBundle> bundle;
    std::optional<EditorWindow> window;
};

// What the window paints of the lane canvas: the part its scroll areas show, cleared
// first. The lanes of the one-hour project (a row per mask) are taller than the window
// shows, and a paint never reaches the rows scrolled out of sight.
void paintAll(benchmark::State& state, double duration) {
    Project project(duration);
    QWidget* canvas = project.canvas();
    const QRegion shown = canvas->visibleRegion();
    QImage image(shown.boundingRect().size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        canvas->render(&painter, QPoint(), shown);
    }
    state.counters["width"] = shown.boundingRect().width();
    state.counters["height"] = shown.boundingRect().height();
    state.counters["canvasHeight"] = canvas->height();
}

void BM_PaintOneMinute(benchmark::State& state) { paintAll(state, 60); }
void BM_PaintOneHour(benchmark::State& state) { paintAll(state, 3600); }

// The pointer moving along the clip lane of the one-hour project, a slice further at each
// step: the lane shows another slice hovered, and the window is painted again.
void BM_HoverStepOneHour(benchmark::State& state) {
    Project project(3600);
    QWidget* canvas = project.canvas();
    QWidget* clip = project.timeline().lane(TimelineLane::clip);
    const QRegion shown = canvas->visibleRegion();
    QImage image(shown.boundingRect().size(), QImage::Format_ARGB32_Premultiplied);
    double x = 100;
    for (auto _ : state) {
        x = x > clip->width() - 100 ? 100 : x + 5;
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 20), clip->mapToGlobal(QPointF(x, 20)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(clip, &move);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        canvas->render(&painter, QPoint(), shown);
    }
}

// A playhead step: the overlays ask for two strips, which are then drawn.
void BM_PlayheadMoveOneHour(benchmark::State& state) {
    Project project(3600);
    QWidget* canvas = project.canvas();
    QImage image(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    double t = 100;
    double area = 0;
    for (auto _ : state) {
        const QRect before = project.timeline().playheadLayer().playheadStrip(t);
        t += 0.5;
        project.model().setPlayhead(t);
        const QRegion dirty = QRegion(before) + project.timeline().playheadLayer().playheadStrip(t);
        QPainter painter(&image);
        canvas->render(&painter, dirty.boundingRect().topLeft(), dirty);
        area = dirty.boundingRect().width();
    }
    state.counters["repaintedWidth"] = area;
}

// A filmstrip of 60 tiles 32 points high from 160-pixel thumbnails: scaled once per tile
// size and then drawn as they are, against scaling every tile while drawing.
void filmstrip(benchmark::State& state, bool prescaled) {
    application();
    QImage thumbnail(160, 90, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::darkCyan);
    const QSize tile(57, 32);
    const QImage scaled = thumbnail.scaled(tile, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage strip(60 * tile.width(), tile.height(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&strip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int i = 0; i < 60; ++i) {
            if (prescaled)
                painter.drawImage(QPoint(i * tile.width(), 0), scaled);
            else
                painter.drawImage(QRect(QPoint(i * tile.width(), 0), tile), thumbnail);
        }
    }
}

void BM_FilmstripPrescaled(benchmark::State& state) { filmstrip(state, true); }
void BM_FilmstripScaledWhileDrawing(benchmark::State& state) { filmstrip(state, false); }

BENCHMARK(BM_FilmstripPrescaled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilmstripScaledWhileDrawing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintOneMinute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintOneHour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverStepOneHour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayheadMoveOneHour)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
