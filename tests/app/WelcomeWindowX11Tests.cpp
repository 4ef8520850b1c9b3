/*
 * Runs the welcome guide in a real X window and works it with keys and pointer movements sent by
 * xdotool. The fixture builds the view on in-memory settings, a recording analytics client and a
 * recording scene opener, so each test can read what the guide stored, reported or opened. X
 * events arrive in real time and are awaited with pumpUntil, while the keyboard playground runs on
 * a manual executor that the test advances itself. Some checks read single pixels of the rendered
 * view, and one test compares the process's sockets before and after to show that no network
 * socket was left open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QKeyEvent>
#include <QWindow>

#include <dirent.h>
#include <fstream>
#include <set>
#include <unistd.h>

#include "fakes/TestApplication.h"
#include "services/ServiceFakes.h"
#include "app/AppTestSupport.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"
#include "fakes/X11TestInput.h"
#include "welcome/WelcomeArtView.h"
#include "welcome/art/WelcomeChoiceCard.h"
#include "welcome/art/WelcomeTheme.h"
#include "welcome/WelcomeView.h"
#include "welcome/art/WelcomeKeysArt.h"
#include "welcome/art/WelcomeStartArt.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using x11test::pumpUntil;
using x11test::xdotool;

// The inodes of this process's sockets.
std::set<std::string> socketInodes() {
    std::set<std::string> inodes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // A descriptor may be closed between the listing and the reading of its link. The error
        // code lets such an entry be passed over without an exception.
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        // A socket's link reads like "socket:[12345]". Eight characters are skipped and nine
        // dropped in all, so of these 14 the five digits "12345" remain.
        if (!error && target.starts_with("socket:["))
            inodes.insert(target.substr(8, target.size() - 9));
    }
    return inodes;
}

// The inodes of the internet sockets of this process's network namespace.
std::set<std::string> internetSocketInodes() {
    std::set<std::string> inodes;
    for (const char* table : {"/proc/self/net/tcp", "/proc/self/net/tcp6", "/proc/self/net/udp", "/proc/self/net/udp6"}) {
        // A table that can't be opened, as on a system without IPv6, simply yields no lines.
        std::ifstream in(table);
        std::string line;
        // The first line holds the column titles.
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string field;
            // The inode is the tenth column. The loop body is empty because reading is all it
            // does; after ten reads, field holds that column.
            for (int index = 0; index < 10 && fields >> field; ++index) {
            }
            inodes.insert(field);
        }
    }
    return inodes;
}

// Counts the presses of Z that arrive, X's repeats of a held key included (which Qt
// marks as repeats only when the pair is already queued).
struct PressCounter : QObject {
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Z)
            ++presses;
        // False lets the event go on to the view, so counting does not change what the keys do.
        return false;
    }
};

// The guide in a window of its own on a real X display, with real keys.
class WelcomeWindowX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::ensureApplication();
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        app = std::make_unique<AppModel>(apptest::testPlatform(main, settings, secrets, analytics));
        analytics.start();
        // A window without a parent, owned here. The view becomes its child through the layout and
        // is deleted with it, so the view pointer must never be deleted by hand.
        window = std::make_unique<QWidget>(nullptr, Qt::Window);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new WelcomeView(analytics, settings, app->videoImport(), scenes, main);
        layout->addWidget(view);
        window->show();
        // The window has to be on the display before xdotool can give it the focus, and the view
        // must have the focus before a test sends its first key. Otherwise the keys would go
        // elsewhere.
        ASSERT_TRUE(pumpUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
        xdotool({"windowfocus", "--sync", QString::number(window->winId())});
        ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == view; }));
    }

    // Moves the real pointer to `point` of `widget`.
    static void pointTo(const QWidget* widget, QPointF point) {
        const QPoint global = widget->mapToGlobal(point.toPoint());
        xdotool({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())});
    }

    // The view's pixel at `point` as the screen would show it.
    QColor shown(QPointF point) const {
        // This renders the widget afresh rather than reading the screen. Coordinates are cut to
        // whole pixels, so 98.8 reads pixel 98.
        return view->grab().toImage().pixelColor(static_cast<int>(point.x()), static_cast<int>(point.y()));
    }

    // Sends a key and waits until its effect shows. A miss is recorded under the key's name, but
    // the test goes on.
    void key(const QString& name, const std::function<bool()>& effect) {
        xdotool({"key", name});
        EXPECT_TRUE(pumpUntil(effect)) << name.toStdString();
    }

    // The order matters. Members are destroyed from the last to the first, so the window with its
    // view goes before the model, and both go before the settings, the analytics and the executor
    // they were given. The client stands before the analytics service, which takes its address.
    ManualExecutor main;
    InMemorySettingsStore settings;
    InMemorySecretStore secrets;
    apptest::RecordingAnalyticsClient client;
    AnalyticsService analytics{settings, &client};
    apptest::RecordingSceneOpener scenes;
    std::unique_ptr<AppModel> app;
    std::unique_ptr<QWidget> window;
    WelcomeView* view = nullptr;
};

TEST_F(WelcomeWindowX11Test, TheGuideRunsOnRealKeysWithoutFlickerOrNetwork) {
    // Sockets that are open already, such as the connection to the X server, are noted so that
    // only later ones count at the end.
    const std::set<std::string> socketsBefore = socketInodes();
    EXPECT_EQ(view->size(), QSize(760, 520));
    key("Return", [&] { return view->page() == WelcomePage::present; });
    key("Return", [&] { return view->page() == WelcomePage::keys; });
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("welcomeTitle"))->text(),
              QStringLiteral("Drive it from the keyboard"));

    // A held Z: the server repeats it, but the lit cap and the zoom change once each way.
    std::vector<std::set<std::string>> lit;
    // Records each change of the pressed set, so flicker from key repeats would show up as extra
    // entries.
    const Connection watch = view->keyboard().pressed.observe([&](const auto& keys) { lit.push_back(keys); });
    PressCounter counter;
    view->installEventFilter(&counter);
    xdotool({"keydown", "z"});
    // Held for long enough in real time that the X server starts to repeat the key. The check on
    // the counter proves that repeats did arrive, without which the test would show nothing.
    pumpUntil([] { return false; }, 900ms);
    EXPECT_GT(counter.presses, 1) << "the server repeats a held key";
    main.advance(Seconds(0.9));  // the playground's clock is the test's
    EXPECT_TRUE(view->keyboard().isZoomed);
    xdotool({"keyup", "z"});
    ASSERT_TRUE(pumpUntil([&] { return !view->keyboard().isZoomed; }));
    // Leaves time for a late repeat to light the cap again before the list is compared.
    pumpUntil([] { return false; }, 200ms);
    EXPECT_EQ(lit, (std::vector<std::set<std::string>>{{"Z"}, {}}));
    // The pointer over the miniature drives the zoom's focus; leaving it lets the dot drift.
    const QWidget* art = view->art();
    // The hover is a fraction of the miniature: 90 across gives 0.25 and 127 down gives 0.5, which
    // fits a stage of about 360 by 254.
    pointTo(art, WelcomeKeysArt::kMiniStage.topLeft() + QPointF(90, 127));
    ASSERT_TRUE(pumpUntil([&] { return view->keyboard().hover.get().has_value(); }));
    EXPECT_NEAR(view->keyboard().hover.get()->x, 0.25, 0.01);
    EXPECT_NEAR(view->keyboard().hover.get()->y, 0.5, 0.01);
    pointTo(art, QPointF(600, 290));
    ASSERT_TRUE(pumpUntil([&] { return !view->keyboard().hover.get(); }));
    // Held, Z lights its legend cap in the accent colour.
    xdotool({"keydown", "z"});
    // A point on the cap's border, built up from the art's place in the view, the legend's offset
    // in the art and a small step into the cap. A change to the legend's layout moves it.
    const QPointF zCapBorder = QPointF(art->pos()) + WelcomeKeysArt::kLegend + QPointF(0.7, 14 + 1.5);
    EXPECT_TRUE(pumpUntil([&] {
        // Red and green may each be off by less than 12 from 242 and 107, which leaves room for
        // smoothing at the edge.
        const QColor border = shown(zCapBorder);
        return std::abs(border.red() - 242) < 12 && std::abs(border.green() - 107) < 12;
    })) << "the lit Z cap, shown as " << shown(zCapBorder).name().toStdString();
    xdotool({"keyup", "z"});
    ASSERT_TRUE(pumpUntil([&] { return view->keyboard().pressed.get().empty(); }));
    key("shift+z", [&] { return view->keyboard().isStill.get(); });
    key("ctrl+h", [] { return true; });
    EXPECT_FALSE(view->keyboard().isPhoneHidden);

    // Escape does not close the guide from here but jumps to the last page. Only a second Escape,
    // on that page, closes the window.
    key("Escape", [&] { return view->page() == WelcomePage::connect; });
    EXPECT_TRUE(view->findChild<QCheckBox*>(QStringLiteral("welcomeSharesUsage"))->isVisible());
    EXPECT_FALSE(view->findChild<QPushButton*>(QStringLiteral("welcomeSkip"))->isVisible());
    EXPECT_EQ(view->findChild<QPushButton*>(QStringLiteral("welcomeFooterButton"))->text(), QStringLiteral("Done"));
    key("Return", [] { return true; });
    EXPECT_EQ(view->page(), WelcomePage::connect) << "Return is no footer action on the last page";
    // Reaching the last page does not yet count as having seen the guide. The key is stored when
    // the guide ends, as the check after the second Escape shows.
    EXPECT_FALSE(settings.boolValue(WelcomeView::kSeenKey, false));
    key("Escape", [&] { return !window->isVisible(); });
    EXPECT_TRUE(settings.boolValue(WelcomeView::kSeenKey, false));
    EXPECT_EQ(client.events, (std::vector<std::string>{"onboarding_finished"}));

    // Read once, after the guide has closed. New sockets of other kinds, such as local ones, are
    // allowed; only those listed in the internet tables fail the test.
    const std::set<std::string> internet = internetSocketInodes();
    for (const std::string& inode : socketInodes())
        if (!socketsBefore.contains(inode)) {
            EXPECT_FALSE(internet.contains(inode)) << "a network socket was opened: " << inode;
        }
}

TEST_F(WelcomeWindowX11Test, ConnectingEndsTheGuideBeforeThePhoneSetupOpens) {
    key("Escape", [&] { return view->page() == WelcomePage::connect; });
    auto* usage = view->findChild<QCheckBox*>(QStringLiteral("welcomeSharesUsage"));
    EXPECT_TRUE(usage->isChecked());
    usage->click();
    // The fallback is true, so only a stored false can pass. The second click turns sharing on
    // again, so that the events expected below are reported.
    EXPECT_FALSE(settings.boolValue(AnalyticsService::kEnabledKey, true));
    usage->click();
    auto* connectCard = view->art()->startArt()->connectCard();
    pointTo(connectCard, WelcomeChoiceCard::panelRect().center());
    xdotool({"click", "1"});
    // Waits for the first event only. The stored key, both events and the opened scene are then
    // checked at once, so one click has to bring them all about together.
    ASSERT_TRUE(pumpUntil([&] { return !client.events.empty(); }));
    EXPECT_TRUE(settings.boolValue(WelcomeView::kSeenKey, false));
    EXPECT_EQ(client.events, (std::vector<std::string>{"onboarding_path_chosen", "onboarding_finished"}));
    EXPECT_EQ(scenes.windows, (std::vector<std::string>{"phone-setup"}));
    EXPECT_TRUE(pumpUntil([&] { return !window->isVisible(); }));
    EXPECT_FALSE(view->art()->isTicking()) << "no frames are drawn for a window not shown";
}

}  // namespace
}  // namespace mirovan

namespace mirovan {
namespace {

TEST_F(WelcomeWindowX11Test, AChoiceCardLiftsUnderThePointerAndActsOnAClickInsideOrSpaceOnly) {
    key("Escape", [&] { return view->page() == WelcomePage::connect; });
    WelcomeChoiceCard* card = view->art()->startArt()->connectCard();
    ASSERT_TRUE(pumpUntil([&] { return card->isVisible(); }));
    const QRectF panel = WelcomeChoiceCard::panelRect();
    // A point 1.2 above the middle of the card's top edge. With the edge at 100 it falls in pixel
    // 98: outside the resting card, but covered once the card has moved up by 2.
    const QPointF above = QPointF(card->mapTo(view, panel.topLeft().toPoint())) + QPointF(panel.width() / 2, -1.2);
    const QColor restingAbove = shown(above);
    EXPECT_TRUE(view->art()->isTicking());

    // A click in the rounded corner is outside the card.
    pointTo(card, panel.topLeft() + QPointF(1.5, 1.5));
    xdotool({"click", "1"});
    pumpUntil([] { return false; }, 300ms);
    EXPECT_TRUE(client.events.empty());

    pointTo(card, panel.center());
    ASSERT_TRUE(pumpUntil([&] { return card->isHovered(); }));
    // The hover amount is worked out from the clock, so it can be complete before a frame has
    // drawn it. That is why the pixel is awaited separately.
    ASSERT_TRUE(pumpUntil([&] { return card->hoverAmount(welcomeClockSeconds()) > 0.999; }));
    // The lift shows at the art's next frame after the hover has run its course.
    EXPECT_TRUE(pumpUntil([&] { return shown(above) != restingAbove; })) << "the hovered card is lifted 2 points";
    EXPECT_FALSE(view->art()->startArt()->importCard()->isHovered()) << "each card lifts alone";
    // Takes the pointer off the card, so that it is no longer hovered when the focus ring is
    // measured against its resting place.
    pointTo(view, QPointF(700, 500));
    ASSERT_TRUE(pumpUntil([&] { return !card->isHovered(); }));

    // Tab brings the focus ring; only Space acts.
    // Each Tab is waited for, so a slow one never lets the next pass the card.
    for (int tab = 0; tab < 3 && !card->hasFocus(); ++tab) {
        const QWidget* before = QApplication::focusWidget();
        xdotool({"key", "Tab"});
        pumpUntil([&] { return QApplication::focusWidget() != before; });
    }
    ASSERT_TRUE(card->hasFocus());
    // Half a point left of the card's edge at mid-height, where the background shows unless the
    // ring is drawn.
    const QPointF ring = QPointF(card->mapTo(view, panel.topLeft().toPoint())) + QPointF(-0.5, panel.height() / 2);
    const QColor blue = WelcomeTheme::light().blue;
    EXPECT_TRUE(pumpUntil([&] { return std::abs(shown(ring).blue() - blue.blue()) < 30 && shown(ring).red() < 80; }))
        << "the focus ring runs 1 point outside the card";
    EXPECT_TRUE(client.events.empty()) << "hovering and focusing never act";
    key("space", [&] { return !client.events.empty(); });
    EXPECT_EQ(client.events, (std::vector<std::string>{"onboarding_path_chosen", "onboarding_finished"}));
    EXPECT_EQ(scenes.windows, (std::vector<std::string>{"phone-setup"}));
}

}  // namespace
}  // namespace mirovan
