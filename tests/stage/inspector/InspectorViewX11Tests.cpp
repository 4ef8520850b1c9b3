#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "device/viewer/DeviceViewerModel.h"
#include "fakes/X11TestInput.h"
#include "media/scene/DeviceFrameService.h"
#include "model/look/AppearanceSettings.h"
#include "stage/inspector/BackgroundSection.h"
#include "stage/inspector/ColorSwatchRow.h"
#include "stage/inspector/CuesSection.h"
#include "stage/inspector/InspectorFixture.h"
#include "stage/inspector/InspectorView.h"
#include "stage/inspector/ShotsSection.h"
#include "stage/model/StagePhoneSizer.h"
#include "ui/ChildrenOfType.h"
#include "ui/InspectorForm.h"
#include "ui/ValueSlider.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using x11test::pumpUntil;
using x11test::xdotool;

int gap(QColor a, QColor b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// The stage inspector in a column of its own width on a real X display, driven with real
// clicks and wheel turns and read back from the screen.
struct InspectorViewX11Test : inspectortest::StageInspectorFixture {
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs real X input (runs in StageInspectorX11)";
    }
    void show(InspectorTab tab, int height) {
        storeInspectorTab(settings, tab);
        view = std::make_unique<InspectorView>(InspectorView::Services{
            look, settings, device, [] {}, {}, [] {}, DeveloperSection::chooseAppFile, {}, {}, frames,
            [this] { sizer.restoreDefaultSize(); }, PhoneKeyboardSection::Typing{typing, [] {}}, activeShot});
        view->resize(320, height);
        view->move(0, 0);
        view->show();
        ASSERT_TRUE(pumpUntil([&] { return view->windowHandle() && view->windowHandle()->isExposed(); }));
        settle();
    }
    void settle() { pumpUntil([] { return false; }, 200ms); }
    template <class Section>
    Section* section() const {
        return childOfType<Section>(view->form());
    }
    QScrollArea& scroll() const { return *qobject_cast<QScrollArea*>(view->form()->parentWidget()->parentWidget()); }
    static void moveTo(QPoint global) {
        xdotool({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())});
    }
    static void click(QPoint global) {
        moveTo(global);
        xdotool({"click", "1"});
    }
    static void click(const QWidget& widget) { click(widget.mapToGlobal(widget.rect().center())); }
    // Clicks `button`, whose menu runs an event loop of its own, and hands the menu to
    // `use` from inside that loop once it is on screen; true when that happened.
    static bool clickForMenu(const QWidget& button, const std::function<void(QMenu&)>& use) {
        bool used = false;
        QTimer probe;
        probe.setInterval(50);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (used || !menu || !menu->windowHandle() || !menu->windowHandle()->isExposed())
                return;
            used = true;
            use(*menu);
        });
        probe.start();
        click(button);
        return pumpUntil([&] { return used; }) && pumpUntil([] { return QApplication::activePopupWidget() == nullptr; });
    }
    // What the X server shows of a widget.
    static QImage onScreen(const QWidget& widget) {
        const QPoint at = widget.mapToGlobal(QPoint(0, 0));
        return widget.screen()->grabWindow(0, at.x(), at.y(), widget.width(), widget.height()).toImage();
    }

    DeviceFrameService frames{executor, executor, {}, SkinMaskStore({})};
    StagePhoneSizer sizer{look};
    Observed<bool> typing{false};
    Observed<std::optional<int>> activeShot;
    std::unique_ptr<InspectorView> view;
};

// Every template of the Add Cue menu has its symbol; a cue whose text is long is cut in
// its row instead of widening the column past its edge.
TEST_F(InspectorViewX11Test, ACueWithALongTextStaysInsideTheColumn) {
    show(InspectorTab::live, 700);
    CuesSection* cues = section<CuesSection>();
    ASSERT_NE(cues, nullptr);
    scroll().ensureWidgetVisible(cues->addButton());
    settle();
    ASSERT_TRUE(clickForMenu(*cues->addButton(), [](QMenu& menu) {
        ASSERT_EQ(menu.actions().size(), 7);
        for (QAction* item : menu.actions()) {
            const QImage symbol = item->icon().pixmap(16).toImage();
            int drawn = 0;
            for (int y = 0; y < symbol.height(); ++y)
                for (int x = 0; x < symbol.width(); ++x)
                    drawn += qAlpha(symbol.pixel(x, y)) > 128;
            EXPECT_GT(drawn, 10) << item->text().toStdString();
        }
        click(menu.mapToGlobal(menu.actionGeometry(menu.actions().front()).center()));  // "Type Text"
    }));
    ASSERT_TRUE(pumpUntil([&] { return look.value().cues.size() == 1; }));
    std::string longText(40, 'w');
    longText.append(" signed in as someone@example.com");
    CueAction typing;
    typing.value = CueAction::TypeText{longText};
    look.update([&typing](Appearance& a) { a.cues[0].action = typing; });
    settle();

    const QWidget& viewport = *scroll().viewport();
    EXPECT_EQ(view->width(), 320);
    EXPECT_LE(view->form()->width(), viewport.width());
    const CueSummaryButton& summary = cues->rows().front()->summaryButton();
    EXPECT_LE(summary.mapTo(view.get(), QPoint(summary.width(), 0)).x(), viewport.width());
    const QWidget& play = cues->rows().front()->playButton();
    EXPECT_LE(play.mapTo(view.get(), QPoint(play.width(), 0)).x(), viewport.width());
    const QScrollBar& bar = *scroll().verticalScrollBar();
    if (bar.isVisible()) {
        EXPECT_LE(bar.mapTo(view.get(), QPoint(bar.width(), 0)).x(), view->width());
    }
}

// A wheel over a slider scrolls the form until the slider has been given the focus.
TEST_F(InspectorViewX11Test, AWheelOverASliderScrollsTheFormUntilTheSliderHasTheFocus) {
    show(InspectorTab::look, 360);
    BackgroundSection* background = section<BackgroundSection>();
    ASSERT_NE(background, nullptr);
    ValueSlider* blur = childOfType<ValueSlider>(background->controls(BackgroundKind::wallpaper));
    ASSERT_NE(blur, nullptr);
    ASSERT_TRUE(blur->isVisible());
    const double before = look.value().wallpaperBlur;
    QScrollBar& bar = *scroll().verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    EXPECT_EQ(bar.value(), 0);
    moveTo(blur->mapToGlobal(blur->rect().center()));
    xdotool({"click", "--repeat", "2", "5"});
    ASSERT_TRUE(pumpUntil([&] { return bar.value() > 0; }));
    EXPECT_EQ(look.value().wallpaperBlur, before);

    // Once it has the focus the wheel moves it, and the form stays.
    look.update([](Appearance& a) { a.wallpaperBlur = 20; });
    bar.setValue(0);
    view->activateWindow();
    ASSERT_TRUE(pumpUntil([&] { return view->isActiveWindow(); }));
    blur->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(pumpUntil([&] { return blur->hasFocus(); }));
    moveTo(blur->mapToGlobal(blur->rect().center()));
    xdotool({"click", "--repeat", "2", "5"});
    ASSERT_TRUE(pumpUntil([&] { return look.value().wallpaperBlur < 20; }));
    EXPECT_EQ(bar.value(), 0);
}

// The Shots menu is the header's own symbol button, beside the title and outside the
// group, and it opens the two commands.
TEST_F(InspectorViewX11Test, TheShotsMenuSitsInTheHeaderAndDrawsItsSymbol) {
    show(InspectorTab::live, 700);
    ShotsSection* shots = section<ShotsSection>();
    ASSERT_NE(shots, nullptr);
    QToolButton& menuButton = *shots->menuButton();
    const QLabel& header = *childOfType<InspectorSection>(shots)->header();
    EXPECT_EQ(header.text(), "Shots");
    const QRect headerArea(header.mapTo(view.get(), QPoint(0, 0)), header.size());
    const QRect buttonArea(menuButton.mapTo(view.get(), QPoint(0, 0)), menuButton.size());
    EXPECT_NEAR(buttonArea.center().y(), headerArea.center().y(), 4);
    EXPECT_GT(buttonArea.left(), headerArea.left() + header.fontMetrics().horizontalAdvance(header.text()));
    EXPECT_LE(buttonArea.right(), view->width());
    // Above the group's frame, which starts under the header.
    const QWidget* group = shots->saveButton()->parentWidget();
    EXPECT_LT(buttonArea.bottom(), group->mapTo(view.get(), QPoint(0, 0)).y() + 2);

    const QImage drawn = onScreen(menuButton);
    const QColor ground = drawn.pixelColor(1, 1);
    int ink = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            ink += gap(drawn.pixelColor(x, y), ground) > 60;
    EXPECT_GT(ink, 15);

    QStringList items;
    bool clearAllEnabled = true;
    ASSERT_TRUE(clickForMenu(menuButton, [&](QMenu& menu) {
        for (QAction* item : menu.actions())
            items << item->text();
        clearAllEnabled = menu.actions().back()->isEnabled();
        menu.close();
    }));
    EXPECT_EQ(items, (QStringList{"Use Standard Shots", "Clear All"}));
    EXPECT_FALSE(clearAllEnabled);
}

// The chosen kind's tile is the accent colour with a white symbol and title; the others
// carry a 7 % fill of the text colour and their symbol in that colour.
TEST_F(InspectorViewX11Test, TheChosenBackgroundKindIsWhiteOnTheAccent) {
    show(InspectorTab::look, 700);
    BackgroundSection* background = section<BackgroundSection>();
    ASSERT_NE(background, nullptr);
    BackgroundKindTile& gradient = *background->kindTile(BackgroundKind::gradient);
    click(gradient);
    ASSERT_TRUE(pumpUntil([&] { return look.value().backgroundKind == BackgroundKind::gradient; }));
    settle();

    const QColor accent = gradient.palette().color(QPalette::Highlight);
    const QColor text = gradient.palette().color(QPalette::WindowText);
    const auto symbolInk = [](const QImage& tile, QColor fill) {
        int count = 0;
        for (int y = 9; y < 9 + BackgroundKindTile::symbolSide; ++y)
            for (int x = 0; x < tile.width(); ++x)
                count += gap(tile.pixelColor(x, y), fill) > 80;
        return count;
    };
    const QImage chosen = onScreen(gradient);
    EXPECT_LE(gap(chosen.pixelColor(chosen.width() / 2, 3), accent), 3);
    EXPECT_GT(symbolInk(chosen, accent), 15);
    int whiteTitle = 0;
    for (int y = 9 + BackgroundKindTile::symbolSide + 5; y < chosen.height() - 4; ++y)
        for (int x = 0; x < chosen.width(); ++x)
            whiteTitle += gap(chosen.pixelColor(x, y), Qt::white) < 40;
    EXPECT_GT(whiteTitle, 10);

    const BackgroundKindTile& wallpaper = *background->kindTile(BackgroundKind::wallpaper);
    const QImage idle = onScreen(wallpaper);
    // What lies under the tiles shows in the 6-point gap between the first two.
    const QPoint between = wallpaper.mapToGlobal(QPoint(wallpaper.width() + 3, wallpaper.height() / 2));
    const QColor under = view->screen()->grabWindow(0, between.x(), between.y(), 1, 1).toImage().pixelColor(0, 0);
    const QColor fill = idle.pixelColor(idle.width() / 2, 3);
    const auto mixed = [&](int u, int t) { return int(std::lround(u * 0.93 + t * 0.07)); };
    EXPECT_LE(gap(fill, QColor(mixed(under.red(), text.red()), mixed(under.green(), text.green()),
                               mixed(under.blue(), text.blue()))),
              3);
    EXPECT_GT(symbolInk(idle, fill), 15);
}

// A preset swatch stands for every colour within 0.01 of it on red, green and blue,
// whatever the alpha; the last swatch, a rainbow running clockwise from red on the
// right, stands for every other colour and opens the picker.
TEST_F(InspectorViewX11Test, ASwatchMatchesWithinAHundredthAlphaAsideAndTheRainbowTakesTheRest) {
    const RGBAColor first{0.97, 0.97, 0.98, 1};
    look.update([&](Appearance& a) {
        a.backgroundKind = BackgroundKind::color;
        a.color = {first.red - 0.009, first.green + 0.009, first.blue - 0.009, 0.4};
    });
    show(InspectorTab::look, 700);
    BackgroundSection* background = section<BackgroundSection>();
    ASSERT_NE(background, nullptr);
    ColorSwatchRow* row = childOfType<ColorSwatchRow>(background->controls(BackgroundKind::color));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->isVisible());
    const QColor accent = row->palette().color(QPalette::Highlight);
    // The ring's top, a point in from the swatch's edge.
    const auto ringed = [&](const ColorSwatch& swatch) {
        return gap(onScreen(swatch).pixelColor(ColorSwatch::side / 2, 1), accent) <= 40;
    };
    EXPECT_TRUE(ringed(*row->preset(0)));
    EXPECT_FALSE(ringed(*row->custom()));
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_FALSE(ringed(*row->preset(i))) << i;

    click(*row->preset(0));
    ASSERT_TRUE(pumpUntil([&] { return look.value().color == first; }));  // alpha too

    look.update([&](Appearance& a) { a.color = {first.red - 0.011, first.green, first.blue, 1}; });
    settle();
    EXPECT_TRUE(row->isCustom());
    EXPECT_FALSE(ringed(*row->preset(0)));
    EXPECT_TRUE(ringed(*row->custom()));

    const QImage rainbow = onScreen(*row->custom());
    const int middle = ColorSwatch::side / 2;
    const QColor right = rainbow.pixelColor(middle + 5, middle);
    const QColor left = rainbow.pixelColor(middle - 5, middle);
    const QColor bottom = rainbow.pixelColor(middle, middle + 5);
    EXPECT_GT(right.red(), 200);
    EXPECT_LT(right.green(), 140);
    EXPECT_GT(left.blue(), 180);  // cyan half-way round
    EXPECT_GT(left.green(), 150);
    EXPECT_LT(left.red(), 150);
    EXPECT_GT(bottom.green(), 180);  // between yellow and green a quarter of the way round, clockwise
    EXPECT_LT(bottom.blue(), 100);
    EXPECT_EQ(row->custom()->toolTip(), "Custom color");
    click(*row->custom());
    EXPECT_TRUE(pumpUntil([&] { return row->isCustomPresented(); }));
}

}  // namespace
}  // namespace mirovan
