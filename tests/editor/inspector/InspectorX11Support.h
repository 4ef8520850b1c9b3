#pragma once

// The editor window under Xvfb with the inspector beside its preview, a block of every
// kind in its project and the smart-mask analysis faked: real X input, the screen's
// pixels and the saved project.json.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QWindow>

#include <set>

#include "editor/inspector/EditorInspector.h"
#include "editor/inspector/InspectorHeader.h"
#include "editor/model/EditorModel.h"
#include "editor/model/MaskEditingSupport.h"
#include "editor/preview/EditorPreview.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorWindowTestSupport.h"
#include "fakes/EventWaiting.h"
#include "fakes/FakeMaskAnalysis.h"
#include "fakes/FakeSmartMaskSetup.h"
#include "fakes/X11TestInput.h"
#include "media/project/ProjectBundle.h"
#include "model/project/edit/SliceFixture.h"
#include "ui/InspectorForm.h"
#include "ui/SegmentedPicker.h"

namespace mirovan::inspectorx11 {

using x11test::xdotool;

inline PickedMask selectionOver(const Rect& rect) {
    return {SmartMaskPrompt{0, rect, {}, {}}.boxMask(256, 255, 0), {{0, 0}, {1, 1}}, QImage()};
}

// `root` or its first widget of one of our classes, which have no meta-object of their own.
template <class Part>
Part* partOf(QWidget* root) {
    if (auto* part = dynamic_cast<Part*>(root))
        return part;
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (auto* part = dynamic_cast<Part*>(widget))
            return part;
    return nullptr;
}

// The shown widget of `root` whose text (or accessible name) is `text`.
inline QWidget* shownWithText(QWidget* root, const QString& text) {
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root))
            continue;
        QString shown = widget->accessibleName();
        if (auto* label = qobject_cast<QLabel*>(widget))
            shown = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            shown = button->text();
        if (shown == text)
            return widget;
    }
    return nullptr;
}

inline bool within(QWidget* widget, QWidget* ancestor) {
    for (; widget; widget = widget->parentWidget())
        if (widget == ancestor)
            return true;
    return false;
}

inline int distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// `over` seen through `color` at `opacity`.
inline QRgb blended(QRgb over, const QColor& color, double opacity) {
    auto mix = [&](int below, int above) { return int(std::lround(below * (1 - opacity) + above * opacity)); };
    return qRgb(mix(qRed(over), color.red()), mix(qGreen(over), color.green()), mix(qBlue(over), color.blue()));
}

// A 60 s recording with a microphone track, in one slice, holding a block of every kind.
struct Blocks {
    ZoomBlock zoom, suggested, spare;
    MaskRegion mask;
    CaptionLine caption, secondCaption;
    WebcamCue cue;
    CameraTake take;

    Blocks() {
        zoom.start = 2, zoom.end = 4, zoom.zoom = 2.0;
        suggested.start = 30, suggested.end = 32, suggested.origin = ZoomOrigin::suggested;
        spare.start = 50, spare.end = 52;
        mask.start = 5, mask.end = 8, mask.rect = {{0.3, 0.3}, {0.2, 0.1}}, mask.softEdge = false;
        caption.start = 10, caption.end = 12, caption.text = "Hello there";
        secondCaption.start = 40, secondCaption.end = 42, secondCaption.text = "Bye";
        cue.start = 14, cue.end = 16, cue.mode = WebcamMode::hidden;
        take.start = 20, take.length = 3, take.duration = 3.5;
    }
    void into(ProjectEdits& e) const {
        e.slices = {testing::slice(0, 60)};
        e.zooms = {zoom, suggested, spare};
        e.masks = {mask};
        e.captions = {caption, secondCaption};
        e.webcamCues = {cue};
        e.cameraTakes = {take};
        e.audio.music = MusicTrack{.file = "song.m4a", .title = "Song", .volume = 0.8, .fadesIn = false};
    }
};

class EditorInspectorX11Test : public ::testing::Test, protected editortest::WindowFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        bundle.writeTrackInfo(AudioTrackInfo{"voice.pcm", 0, 48000, 1, 48000 * 60}, "voice");
        setup->setInstalled(true);
        EditorWindow::Services with = services();
        with.smartMaskSetup = setup;
        with.makeMaskAnalysis = [this] { return analysis; };
        window = std::make_unique<EditorWindow>(with, bundle.url());
        window->resize(1320, 980);
        window->move(0, 0);
        window->show();
        ASSERT_TRUE(waitFor([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
        xdotool({"windowfocus", "--sync", QString::number(window->winId())});
        ASSERT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }));
        ProjectEdits edits = editor().edits();
        blocks.into(edits);
        editor().applyEdits(edits);
        // The mask lane springs the timeline open on the editor's clock: let it come to rest.
        executor.advance(std::chrono::seconds(2));
        settle();
    }

    EditorModel& editor() { return *window->model(); }
    EditorInspector& inspector() { return *partOf<EditorInspector>(window->view()->inspectorColumn()); }
    QWidget* content() { return inspector().content(); }
    QScrollArea* scroller() { return inspector().findChild<QScrollArea*>(); }
    InspectorHeader* header() { return partOf<InspectorHeader>(content()); }

    // Turns the window's events and the editor's executor, without moving its clock.
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < limit.count()) {
            apptest::awaitEvents(std::chrono::milliseconds(10));
            executor.runUntilIdle();
        }
        return done();
    }
    // Lets queued view updates run and reach the screen.
    void settle() {
        QElapsedTimer timer;
        timer.start();
        waitFor([&] { return timer.elapsed() > 150; });
    }
    // Moves the editor's clock past the history's 0.6 s merging and the 0.4 s save delay.
    void pause() {
        executor.advance(std::chrono::milliseconds(700));
        settle();
    }
    size_t undoSteps() { return editor().history().undoStack.size(); }

    // Scrolls the inspector until `widget` is in view.
    void reveal(QWidget* widget) {
        if (within(widget, scroller()->widget()))
            scroller()->ensureWidgetVisible(widget, 8, 24);
        settle();
    }
    QPoint centreOf(QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }
    void clickAt(QPoint at) { xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}); }
    // A real click on the middle of `widget`, scrolled into view first.
    void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        reveal(widget);
        ASSERT_TRUE(widget->isEnabled());
        // A check box answers on its box and title only, not across its whole row.
        if (qobject_cast<QCheckBox*>(widget))
            clickAt(widget->mapToGlobal(QPoint(8, widget->height() / 2)));
        else
            clickAt(centreOf(widget));
    }
    void click(const QString& text) {
        settle();
        QWidget* widget = shownWithText(content(), text);
        ASSERT_NE(widget, nullptr) << text.toStdString();
        click(widget);
    }
    void clickTab(const QString& title) {
        QTabBar* tabs = inspector().tabBar();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == title)
                return clickAt(tabs->mapToGlobal(tabs->tabRect(i).center()));
        ADD_FAILURE() << "no tab " << title.toStdString();
    }
    // Selects everything in a field by keys and types `text` over it.
    void typeInto(QWidget* field, const QString& text, const QString& then = {}) {
        click(field);
        ASSERT_TRUE(waitFor([&] { return within(QApplication::focusWidget(), field); }));
        xdotool({"key", "ctrl+a"});
        xdotool({"type", "--delay", "20", text});
        if (!then.isEmpty())
            xdotool({"key", then});
    }
    // Hands the keys back to the editor, as a click elsewhere would.
    void leaveTextFields() {
        if (QWidget* typing = QApplication::focusWidget())
            typing->clearFocus();
        settle();
    }
    void select(std::optional<EditorSelection> selection, BlockIds extra = {}) {
        editor().setSelection(selection);
        editor().selecting().setExtraSelection(std::move(extra));
        settle();
    }

    // The window's pixels as the X server holds them, kept as a PNG in the test's folder.
    QImage grab(const std::string& name) {
        settle();
        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        QImage shot = window->screen()
                          ->grabWindow(0, origin.x(), origin.y(), window->width(), window->height())
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32);
        shot.save(QString::fromStdString((folder.path() / (name + ".png")).string()));
        return shot;
    }
    QRgb pixelAt(const QImage& shot, QPoint global) { return shot.pixel(global - window->mapToGlobal(QPoint(0, 0))); }
    // Whether more than one colour is drawn over `widget`'s rectangle.
    bool drawn(const QImage& shot, QWidget* widget) {
        const QRect area(widget->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)), widget->size());
        std::set<QRgb> colours;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (shot.rect().contains(x, y))
                    colours.insert(shot.pixel(x, y));
        return colours.size() > 1;
    }

    // The header as its layout places it: the tile 16 pt in, tinted with the colour at
    // 0.16 over the header's own background; the title 10 pt after it with the detail
    // under it; the close button at the trailing edge.
    void expectHeader(const QImage& shot, const QString& title, const QString& detail, const QColor& colour) {
        InspectorHeader* shown = header();
        ASSERT_NE(shown, nullptr);
        const int middle = shown->height() / 2;
        auto* titleLabel = qobject_cast<QLabel*>(QApplication::widgetAt(shown->mapToGlobal(QPoint(16 + 28 + 10 + 3, 12 + 4))));
        ASSERT_NE(titleLabel, nullptr) << title.toStdString();
        EXPECT_EQ(titleLabel->text(), title);
        EXPECT_TRUE(drawn(shot, titleLabel));
        auto* detailLabel =
            qobject_cast<QLabel*>(QApplication::widgetAt(shown->mapToGlobal(QPoint(16 + 28 + 10 + 3, shown->height() - 12 - 4))));
        ASSERT_NE(detailLabel, nullptr) << title.toStdString();
        EXPECT_EQ(detailLabel->text(), detail);
        const QRgb background = pixelAt(shot, shown->mapToGlobal(QPoint(8, middle)));
        const QRgb tile = pixelAt(shot, shown->mapToGlobal(QPoint(16 + 3, middle)));
        EXPECT_LE(distance(tile, blended(background, colour, 0.16)), 3)
            << title.toStdString() << ": tile " << std::hex << tile << " over " << background;
        auto* close = qobject_cast<QAbstractButton*>(QApplication::widgetAt(shown->mapToGlobal(QPoint(shown->width() - 16 - 6, middle))));
        ASSERT_NE(close, nullptr) << title.toStdString();
        EXPECT_EQ(close->toolTip(), "Done (Esc)");
    }
    // Each text is shown on screen where nothing covers it, drawn, and below the one
    // before it, in the order of the section's layout. The screen is read again only
    // once the column has scrolled: until then it shows what the last shot holds.
    void expectInOrder(const std::string& name, const std::vector<QString>& texts) {
        // Nothing reaches past the column's edge, where it could not be seen.
        EXPECT_LE(content()->width(), scroller()->viewport()->width()) << name;
        int lastY = -1;
        QImage shot;
        QPoint shotScroll;
        for (size_t i = 0; i < texts.size(); ++i) {
            QWidget* widget = shownWithText(content(), texts[i]);
            ASSERT_NE(widget, nullptr) << name << ": " << texts[i].toStdString();
            if (within(widget, scroller()->widget()))
                scroller()->ensureWidgetVisible(widget, 8, 24);
            const QPoint scroll(scroller()->horizontalScrollBar()->value(), scroller()->verticalScrollBar()->value());
            if (shot.isNull() || scroll != shotScroll) {
                shot = grab(name + "-" + std::to_string(i));
                shotScroll = scroll;
            }
            EXPECT_TRUE(within(QApplication::widgetAt(centreOf(widget)), widget)) << name << ": " << texts[i].toStdString();
            EXPECT_TRUE(drawn(shot, widget)) << name << ": " << texts[i].toStdString();
            const int y = widget->mapTo(content(), QPoint(0, 0)).y();
            EXPECT_GE(y, lastY) << name << ": " << texts[i].toStdString();
            lastY = y;
        }
    }
    QAbstractButton* segment(const QString& picker, int index) {
        for (QWidget* widget : content()->findChildren<QWidget*>())
            if (auto* shown = dynamic_cast<SegmentedPicker*>(widget); shown && shown->accessibleName() == picker)
                return shown->segment(index);
        return nullptr;
    }
    // The saved document once it satisfies `holds`.
    ProjectEdits savedOnceIt(const std::function<bool(const ProjectEdits&)>& holds) {
        pause();
        ProjectEdits saved;
        EXPECT_TRUE(waitFor([&] {
            try {
                saved = ProjectBundle::readEdits(bundle.editsFile());
                return holds(saved);
            } catch (const std::exception&) {
                return false;
            }
        })) << "project.json never held the change";
        return saved;
    }

    // Where a point of the recording is on the screen, through the preview's layout.
    QPoint onScreen(Point video) {
        const auto r = editor().masks().previewRectForVideo({{video.x, video.y}, {0, 0}});
        EXPECT_TRUE(r);
        EditorPreview& preview = window->view()->preview();
        const QRectF frame = preview.frameRect();
        return preview.mapToGlobal(
            QPointF(frame.left() + r->minX() * frame.width(), frame.top() + r->minY() * frame.height()).toPoint());
    }
    // A press, a move in steps and a release, as a hand drags.
    void drag(QPoint from, QPoint to) {
        xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"});
        for (int step = 1; step <= 8; ++step) {
            const QPoint at = from + (to - from) * step / 8;
            xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        }
        xdotool({"mouseup", "1"});
    }
    // A shape mask over `box` from 2 s to 8 s whose frames run from `framesFrom` to 8 s.
    MaskRegion shapeMask(double framesFrom = 2) {
        const Rect box{{0.2, 0.2}, {0.2, 0.1}};
        const std::vector<uint8_t> data =
            editortest::framesOver(editortest::framesEvery(framesFrom, 8, 0.5), box).encodedData();
        MaskRegion mask;
        mask.start = 2;
        mask.end = 8;
        mask.rect = box;
        mask.shapePrompt = SmartMaskPrompt{3, std::nullopt, {{{box.midX(), box.midY()}, true}}, {}};
        mask.shapeFile =
            bundle.writeSmartMask(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        return mask;
    }
    void add(const MaskRegion& mask) {
        editor().edit(std::nullopt, [&](ProjectEdits& e) { e.masks.push_back(mask); });
        settle();
    }

    ProjectBundle bundle = editortest::makeBundle(folder.path(), 60);
    std::shared_ptr<FakeSmartMaskSetup> setup = std::make_shared<FakeSmartMaskSetup>();
    std::shared_ptr<FakeMaskAnalysis> analysis = std::make_shared<FakeMaskAnalysis>();
    Blocks blocks;
    std::unique_ptr<EditorWindow> window;
};

}  // namespace mirovan::inspectorx11
