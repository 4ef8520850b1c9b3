/*
 * Checks the timeline's header row as real widgets laid out by Qt: when the edit buttons give up
 * their titles, how the pauses group and zoom tools look, and whether the take button's digits are
 * equally wide. The fixture opens a model on a recorded bundle and shows a timeline on it; the
 * tests then resize that timeline and read the header's buttons, labels and layout. Sizes are
 * valid only after the event loop has run, so layOut comes before measurements of the row.
 */
#include "editor/timeline/TimelineHeader.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSlider>

#include <tuple>

#include "editor/model/EditorTestSupport.h"
#include "editor/timeline/EditorTimeline.h"
#include "editor/timeline/TimelineSymbols.h"
#include "fakes/TestApplication.h"

namespace mirovan {
namespace {

using namespace editortest;

// A 30-second recording whose pointer rests throughout, so the header offers the
// speed-up of its pause, in a timeline `width` points wide.
class TimelineHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::ensureApplication();
        RecordingLog log;
        // 301 samples, 0.1 s apart, with the pointer in one place and no press: the whole 30 s is
        // one pause.
        for (int i = 0; i <= 300; ++i) {
            LiveSample sample;
            sample.time = i / 10.0;
            sample.pointer = Point{0.5, 0.5};
            log.samples.push_back(sample);
        }
        bundle.emplace(makeBundle(folder.path(), 30, log));
        model = EditorModel::open(*bundle, EditorServices(main));
        timeline.emplace(*model, main, nullptr, nullptr);
        timeline->show();
    }
    // The timeline was built on the model, so it is destroyed first, while the model is still
    // open.
    void TearDown() override {
        timeline.reset();
        model->close();
    }

    TimelineHeader& header() { return timeline->header(); }
    // Resizes the timeline and lets Qt settle. Handling one layout event can post another, so the
    // queue is run three times before a test reads any width.
    void layOut(int width) {
        timeline->resize(width, 400);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // The row's items, none squeezed below the width it asks for and all inside the
    // header's padding.
    void expectWholeRow() {
        QLayout& row = *header().layout();
        for (int i = 0; i < row.count(); ++i) {
            // Spacers in the layout have no widget, and hidden items take no room, so neither is
            // measured.
            QWidget* item = row.itemAt(i)->widget();
            if (!item || !item->isVisible())
                continue;
            EXPECT_GE(item->width(), row.itemAt(i)->sizeHint().width()) << item->objectName().toStdString();
            // QRect::right() is the last column inside the rectangle, hence the + 1: an item at x
            // 10 that is 30 wide has right() 39 and its edge at 40.
            EXPECT_LE(item->geometry().right() + 1, header().width() - 10) << item->objectName().toStdString();
        }
    }

    Folder folder;
    ManualExecutor main;
    std::optional<ProjectBundle> bundle;
    std::shared_ptr<EditorModel> model;
    std::optional<EditorTimeline> timeline;
};

TEST_F(TimelineHeaderTest, ANarrowHeaderShowsTheEditButtonsAsSymbolsAndKeepsTheRestWhole) {
    layOut(1400);
    ASSERT_TRUE(header().showsEditTitles());
    EXPECT_EQ(header().button(QStringLiteral("split"))->text(), symbolGlyph(QStringLiteral("scissors")) + " Split");
    EXPECT_EQ(header().button(QStringLiteral("delete"))->text(), symbolGlyph(QStringLiteral("trash")) + " Delete");
    QPushButton* pauses = header().button(QStringLiteral("pauses"));
    ASSERT_TRUE(pauses->isVisible());
    // Kept to show later that the narrow header leaves this button's text alone.
    const QString pausesText = pauses->text();
    EXPECT_TRUE(pausesText.startsWith(QStringLiteral("Speed Up")));
    expectWholeRow();
    // The width the row asks for while titled is the exact point of change, so the two layouts
    // below probe it from both sides. Measured after the switch to symbols, it would be the width
    // of the shorter row.
    const int titledWidth = header().layout()->sizeHint().width();

    layOut(titledWidth);
    EXPECT_TRUE(header().showsEditTitles()) << "the titled row fits exactly";

    // One point too few is enough to switch the edit buttons to symbols.
    layOut(titledWidth - 1);
    ASSERT_FALSE(header().showsEditTitles());
    EXPECT_EQ(header().button(QStringLiteral("split"))->text(), symbolGlyph(QStringLiteral("scissors")));
    EXPECT_EQ(header().button(QStringLiteral("zoom"))->text(), symbolGlyph(QStringLiteral("plus.magnifyingglass")));
    EXPECT_EQ(header().button(QStringLiteral("mask"))->text(), symbolGlyph(QStringLiteral("eye.slash")));
    EXPECT_EQ(header().button(QStringLiteral("take"))->text(), symbolGlyph(QStringLiteral("video.badge.plus")));
    EXPECT_EQ(header().button(QStringLiteral("delete"))->text(), symbolGlyph(QStringLiteral("trash")));
    // The title leaves the button's text but stays as its accessible name, so a screen reader can
    // still announce it.
    EXPECT_EQ(header().button(QStringLiteral("split"))->accessibleName(), QStringLiteral("Split"));
    EXPECT_LT(header().button(QStringLiteral("split"))->width(), 40) << "a symbol needs no more";
    EXPECT_EQ(pauses->text(), pausesText);
    EXPECT_EQ(header().findChild<QSlider*>(QStringLiteral("zoom-slider"))->width(), 96);
    expectWholeRow();

    layOut(1400);
    EXPECT_TRUE(header().showsEditTitles()) << "room regained brings the titles back";
}

// The pauses group ends in a divider of its own and the zoom tools are symbols, each with
// its help and, for a screen reader, its name.
TEST_F(TimelineHeaderTest, ThePausesGroupEndsInADividerAndTheZoomToolsAreSymbols) {
    layOut(1400);
    QPushButton* pauses = header().button(QStringLiteral("pauses"));
    ASSERT_TRUE(pauses->isVisible());
    EXPECT_FALSE(pauses->icon().isNull()) << "the hare";
    EXPECT_EQ(pauses->toolTip(), QStringLiteral("Finds stretches of 2 seconds or more with no taps or pointer movement, "
                                                "highlighted on the timeline, and plays them 4\u00d7 faster. Undo with "
                                                "Ctrl+Z."));
    // The item right after the pauses button is its divider, shown with it.
    QLayout& row = *header().layout();
    // Looks up the button's place in the row, since the divider is identified by position: it must
    // be the next item. If the button is not in the layout, the index stays at -1 and the test
    // stops.
    int at = -1;
    for (int i = 0; i < row.count(); ++i)
        if (row.itemAt(i)->widget() == pauses)
            at = i;
    ASSERT_GE(at, 0);
    // The cast gives null for a widget that is not a QFrame, which the next assertion reports.
    auto* divider = qobject_cast<QFrame*>(row.itemAt(at + 1)->widget());
    ASSERT_NE(divider, nullptr);
    EXPECT_EQ(divider->frameShape(), QFrame::VLine);
    EXPECT_TRUE(divider->isVisible());
    // Each row holds the button's name, its accessible name and its tooltip. As these buttons show
    // no text, the other two are what explains them.
    for (const auto& [name, accessible, help] :
         {std::tuple{"reveal", "Zoom to Selection", "Zoom the timeline to the selection (F)"},
          std::tuple{"shortcuts", "Keyboard Shortcuts", "Keyboard shortcuts"}}) {
        QPushButton* button = header().button(QString::fromLatin1(name));
        EXPECT_TRUE(button->text().isEmpty()) << name;
        EXPECT_FALSE(button->icon().isNull()) << name;
        EXPECT_EQ(button->accessibleName(), QString::fromLatin1(accessible));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(help));
    }
    // The magnifying glasses are recognised by having both a pixmap and the zoom tooltip, so
    // labels that show text are not counted.
    int symbols = 0;
    for (QLabel* label : header().findChildren<QLabel*>())
        if (!label->pixmap().isNull() && label->toolTip() == QStringLiteral("Timeline zoom. Pinch on the timeline too."))
            ++symbols;
    EXPECT_EQ(symbols, 2) << "the magnifying glasses either side of the slider";

    // A recording without pauses shows neither the group nor its divider.
    Folder other;
    RecordingLog busy;
    // The pointer moves 0.01 with every sample, from x 0.1 to 0.6 over 5 s, so it never rests for
    // the 2 s that make a pause.
    for (int i = 0; i <= 50; ++i) {
        LiveSample sample;
        sample.time = i / 10.0;
        sample.pointer = Point{0.1 + i / 100.0, 0.5};
        busy.samples.push_back(sample);
    }
    auto still = EditorModel::open(makeBundle(other.path(), 5, busy), EditorServices(main));
    EditorTimeline plain(*still, main, nullptr, nullptr);
    plain.resize(1400, 400);
    plain.show();
    QApplication::processEvents();
    EXPECT_FALSE(plain.header().button(QStringLiteral("pauses"))->isVisible());
    QLayout& plainRow = *plain.header().layout();
    // The divider is found as the item after the hidden button, and must be hidden with it;
    // otherwise a lone line would remain in the row.
    for (int i = 0; i < plainRow.count(); ++i)
        if (plainRow.itemAt(i)->widget() == plain.header().button(QStringLiteral("pauses"))) {
            EXPECT_FALSE(plainRow.itemAt(i + 1)->widget()->isVisible());
        }
    still->close();
}

// The running time ("Stop · 1:05") keeps its width as it counts: the button's font gives
// every digit the same advance, so plain text has monospaced digits.
TEST_F(TimelineHeaderTest, TheTakeButtonsFontGivesEveryDigitTheSameAdvance) {
    const QFont font = header().button(QStringLiteral("take"))->font();
    const QFontMetricsF metrics(font);
    const double zero = metrics.horizontalAdvance(QLatin1Char('0'));
    EXPECT_GT(zero, 0);
    // The widths are compared exactly, as even a fraction of a point would make the text shift
    // while it counts.
    for (char digit = '1'; digit <= '9'; ++digit)
        EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char(digit)), zero)
            << digit << " in " << font.family().toStdString();
    // The same holds for whole strings: 1 is narrow and 8 wide in a proportional font, so these
    // two would differ there.
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("Stop · 1:11")),
              metrics.horizontalAdvance(QStringLiteral("Stop · 8:08")));
}

}  // namespace
}  // namespace mirovan
