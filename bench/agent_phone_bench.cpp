// The phone tools' picture and layout work, each against its peer in the same run:
// the screenshot pipeline against the bare JPEG encode of the same scaled image, a text
// reading of a 1280-pixel frame, a 400-node layout parse, a settle signature, and a
// 400 ms swipe while ui_elements reads the screen against the same swipe alone, and the
// text places of a scrolling recording read by one job against the same on two.
#include <cstdlib>
#include <filesystem>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "agent/server/FrameSignature.h"
#include "agent/server/MirovanMCPTools.h"
#include "agent/tools/phone/FakePhoneToolsHost.h"
#include "agent/tools/phone/LayoutHierarchy.h"
#include "agent/tools/phone/PhoneTools.h"
#include "agent/tools/project/TextPlaces.h"
#include "analysis/ScreenTextReader.h"
#include "app/agent/PhoneFramePictures.h"
#include "app/agent/ScreenTextPlaces.h"
#include "fakes/EventWaiting.h"
#include "media/project/ScrollingListRecording.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/ThreadPool.h"
#include "platform/qt/QtMainExecutor.h"

namespace mirovan {
namespace {

// A 1080 × 2400 BGRA phone frame with a list of rows and a tab bar.
VideoFrameRef phoneScreenFrame() {
    QImage picture(1080, 2400, QImage::Format_RGB32);
    picture.fill(QColor(250, 250, 250));
    {
        QPainter painter(&picture);
        QFont font("DejaVu Sans");
        font.setPixelSize(44);
        painter.setFont(font);
        for (int row = 0; row < 14; ++row) {
            painter.fillRect(QRect(0, 200 + row * 140, 1080, 2), QColor(220, 220, 220));
            painter.drawText(QRect(60, 200 + row * 140, 900, 140), Qt::AlignVCenter, QString("Item number %1").arg(row));
        }
        const QStringList tabs = {"Home", "Stats", "Added", "Profile"};
        for (int i = 0; i < tabs.size(); ++i)
            painter.drawText(QRect(i * 270, 2250, 270, 80), Qt::AlignCenter, tabs[i]);
    }
    std::vector<uint8_t> bytes(picture.constBits(), picture.constBits() + picture.sizeInBytes());
    return std::make_shared<VideoFrame>(1080, 2400, static_cast<int>(picture.bytesPerLine()), std::move(bytes));
}

const VideoFrameRef& sharedFrame() {
    static const VideoFrameRef frame = phoneScreenFrame();
    return frame;
}

constexpr double kScreenshotScale = 1280.0 / 2400.0;

void BM_BareJPEGEncode(benchmark::State& state) {
    const QImage scaled = wrappedImage(phoneFrameOf(sharedFrame()))
                              .scaled(576, 1280, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeJPEG(scaled, 1.0));
}
BENCHMARK(BM_BareJPEGEncode)->Unit(benchmark::kMillisecond);

void BM_ScreenshotPipeline(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeJPEG(wrappedImage(phoneFrameOf(sharedFrame())), kScreenshotScale));
}
BENCHMARK(BM_ScreenshotPipeline)->Unit(benchmark::kMillisecond);

void BM_TextReadingOfAFrame(benchmark::State& state) {
    const QImage picture = wrappedImage(phoneFrameOf(sharedFrame()));
    readScreenText(picture, {1080, 2400});  // the engine is warm before timing
    size_t lines = 0;
    for (auto _ : state)
        lines = readScreenText(picture, {1080, 2400}).size();
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_TextReadingOfAFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

std::string layoutOf400Nodes() {
    std::string xml = "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?><hierarchy rotation=\"0\">";
    for (int i = 0; i < 400; ++i)
        xml += fmt::format(
            "<node index=\"{0}\" text=\"Row {0}\" resource-id=\"com.example:id/row\" class=\"android.widget.TextView\""
            " package=\"com.example\" content-desc=\"\" checkable=\"false\" checked=\"false\" clickable=\"true\""
            " enabled=\"true\" focusable=\"true\" focused=\"false\" scrollable=\"false\" long-clickable=\"false\""
            " password=\"false\" selected=\"false\" bounds=\"[0,{1}][1080,{2}]\" />",
            i, i * 6, i * 6 + 5);
    return xml + "</hierarchy>";
}

void BM_LayoutParse400Nodes(benchmark::State& state) {
    const std::string output = "WARNING: x\n" + layoutOf400Nodes();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseHierarchy(*layoutDocument(output)));
}
BENCHMARK(BM_LayoutParse400Nodes)->Unit(benchmark::kMillisecond);

void BM_SettleSignature(benchmark::State& state) {
    const PhoneFrame frame = phoneFrameOf(sharedFrame());
    for (auto _ : state)
        benchmark::DoNotOptimize(FrameSignature::make(frame.pixels));
}
BENCHMARK(BM_SettleSignature)->Unit(benchmark::kMillisecond);

// The fake phone whose screen text is read for real, on readers of its own, as the
// application reads it.
class ReadingPhoneHost final : public test::FakePhoneToolsHost {
public:
    using FakePhoneToolsHost::FakePhoneToolsHost;
    Task<std::vector<UIElement>> readText(PhoneFrame, Size screen) override {
        const QImage picture = wrappedImage(phoneFrameOf(sharedFrame()));
        const auto lines = co_await runBlocking(m_readers, [&] { return readScreenText(picture, screen); });
        std::vector<UIElement> elements;
        for (const ReadTextLine& line : lines)
            elements.push_back({.text = line.text, .bounds = line.bounds});
        co_return elements;
    }

private:
    ThreadPool m_readers{1, "Bench.Text"};
};

// A 400 ms swipe through the phone tools on the application's event loop, timed from its
// first touch to its last; with `reading`, ui_elements reads the screen meanwhile.
void swipeTimed(benchmark::State& state, bool reading) {
    QtMainExecutor main;
    ReadingPhoneHost host(main);
    host.streamAndroid();
    host.layoutOutput.reset();  // no layout: ui_elements reads the picture's text
    const auto tools = std::make_shared<MirovanMCPTools>(main, nullptr);
    PhoneTools::install(*tools, host, main);
    const JSONValue swipe = JSONValue::Object{{"from_x", 540.0}, {"from_y", 2000.0}, {"to_x", 540.0},
                                              {"to_y", 400.0}, {"duration_ms", 400.0}};
    for (auto _ : state) {
        host.touches.clear();
        int answered = 0;
        const int expected = reading ? 2 : 1;
        const auto count = [&answered](MCPToolResult) { ++answered; };
        if (reading)
            tools->call("ui_elements", JSONValue::Object{}, count);
        tools->call("swipe", swipe, count);
        while (answered < expected)
            apptest::awaitEvents(std::chrono::milliseconds(5));
        state.SetIterationTime(host.touches.back().at - host.touches.front().at);
    }
}

void BM_SwipeAlone(benchmark::State& state) { swipeTimed(state, false); }
BENCHMARK(BM_SwipeAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SwipeWhileUiElementsReads(benchmark::State& state) { swipeTimed(state, true); }
BENCHMARK(BM_SwipeWhileUiElementsReads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

Task<void> countTextPlaces(const ProjectContent& content, TextPlaceReader& reader, Executor& workers,
                           std::size_t readers, std::optional<std::size_t>& found) {
    found = (co_await findTextPlaces("invoice", content, reader, workers, readers)).size();
}

// Every "Invoice" row followed through the scrolling list; the argument is the number of
// jobs reading at once (run pinned to as many cores). An untimed first run warms the
// readers' engines.
void BM_TextPlacesOfAScrollingList(benchmark::State& state) {
    QTemporaryDir folder;
    const ProjectContent content = ProjectContent::load(test::scrollingListRecording(folder.path().toStdString()));
    ThreadPool workers(2, "Bench.Places");
    ScreenTextPlaces reader;
    ManualExecutor main;
    const auto readers = static_cast<std::size_t>(state.range(0));
    std::optional<std::size_t> found;
    auto run = [&] {
        found.reset();
        const TaskHandle task = spawn(main, countTextPlaces(content, reader, workers, readers, found));
        main.runUntil([&] { return found.has_value(); }, std::chrono::minutes(5));
    };
    run();
    for (auto _ : state)
        run();
    state.counters["places"] = static_cast<double>(found.value_or(0));
}
BENCHMARK(BM_TextPlacesOfAScrollingList)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace mirovan

int main(int argc, char** argv) {
    // Drawing the sample frame's text needs a GUI application's fonts.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
