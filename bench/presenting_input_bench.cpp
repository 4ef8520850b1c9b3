// What presenting costs the rest of the program: the application-wide input monitors on
// every mouse move (peer: the same moves with no monitor), and a keystroke in the speaker
// notes (peer: the same keystroke when every change rewrote the settings file).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QWindow>

#include <filesystem>
#include <memory>

#include "platform/core/ManualExecutor.h"
#include "platform/core/Uuid.h"
#include "platform/qt/FileSettingsStore.h"
#include "presenting/EscapeKeyMonitor.h"
#include "presenting/PhoneTypingMonitor.h"
#include "presenting/ScrollZoomMonitor.h"
#include "presenting/SpeakerNotesView.h"
#include "presenting/StageInputMonitor.h"

namespace mirovan {
namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "presenting_input_bench";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

constexpr int kMoves = 100'000;

void sendMoves(QWindow& window) {
    for (int i = 0; i < kMoves; ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(i % 400, i % 300), QPointF(i % 400, i % 300), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &move);
    }
}

void MouseMoves(benchmark::State& state) {
    application();
    QWidget window;
    window.resize(400, 300);
    window.show();
    const bool monitored = state.range(0) != 0;
    std::unique_ptr<EscapeKeyMonitor> escape;
    std::unique_ptr<PhoneTypingMonitor> typing;
    std::unique_ptr<StageInputMonitor> keys;
    std::unique_ptr<ScrollZoomMonitor> scroll;
    if (monitored) {
        escape = std::make_unique<EscapeKeyMonitor>([] { return false; });
        typing = std::make_unique<PhoneTypingMonitor>(
            &window, PhoneTypingMonitor::Actions{[] { return false; }, [](const PhoneKeyInput&) {},
                                                 [](const std::string&) {}});
        keys = std::make_unique<StageInputMonitor>(
            &window, StageInputMonitor::Actions{[] { return false; }, [] {}, [] {}, [] {}, [] {}, [] {}});
        scroll = std::make_unique<ScrollZoomMonitor>(&window, [](double) {});
    }
    for (auto _ : state)
        sendMoves(*window.windowHandle());
    state.SetLabel(monitored ? "four monitors" : "peer: no monitor");
}
BENCHMARK(MouseMoves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 20 KB of notes in short lines, one character typed at the end per iteration.
void SpeakerNotesKeystroke(benchmark::State& state) {
    application();
    const auto folder = std::filesystem::temp_directory_path() / ("mirovan-notes-bench-" + Uuid::random().text());
    std::filesystem::create_directories(folder);
    {
        FileSettingsStore settings(folder / "settings.json");
        std::string notes;
        while (notes.size() < 20'000)
            notes += "A line of notes the presenter reads while the phone is on the stage.\n";
        settings.setString(SpeakerNotesView::kTextKey, notes);
        ManualExecutor executor;
        SpeakerNotesView view(settings, executor);
        const bool writesEachKey = state.range(0) != 0;
        QTextCursor end(view.editor().document());
        // Typed as a person types: lines of ordinary length, not one line growing by a
        // character per iteration (whose reshaping would be timed instead of the keystroke).
        const QString typed = QStringLiteral("Then tap Continue and show the new total.\n");
        qsizetype next = 0;
        for (auto _ : state) {
            end.movePosition(QTextCursor::End);
            end.insertText(QString(typed[next]));
            next = (next + 1) % typed.size();
            if (writesEachKey)
                settings.setString(SpeakerNotesView::kTextKey, view.editor().toPlainText().toStdString());
        }
        state.SetLabel(writesEachKey ? "peer: settings written on every key" : "notes written later");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(SpeakerNotesKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mirovan

BENCHMARK_MAIN();
