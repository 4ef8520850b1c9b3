/*
 * Tests the panel where a user switches agent access on and copies the setup text, against a real
 * MCPController with in-memory settings and secrets. A test changes the controller, runs the
 * manual executor until a port is bound or a failure is set, and then reads the view's labels and
 * buttons by object name. Copied setup texts land in a list of the fixture, whereas the example
 * rows write to the application's clipboard. HeldPort provides a port that is really taken, and
 * the last test opens the popover on an X display and measures it there.
 */
#include "app/agent/AgentAccessView.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <QScrollArea>
#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include "ui/ChildrenOfType.h"

#include "agent/server/MCPController.h"
#include "app/AppTestSupport.h"
#include "app/agent/AgentPromptRow.h"
#include "app/agent/AgentsToolbarButton.h"
#include "fakes/X11TestInput.h"
#include "platform/core/InMemorySecretStore.h"
#include "platform/core/InMemorySettingsStore.h"
#include "ui/GlyphImages.h"
#include "ui/Popover.h"

namespace mirovan {
namespace {

// A loopback port listened on by another process, as when a second program holds it.
struct HeldPort {
    HeldPort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The address starts as zeros, so the port is 0 and the kernel picks a free one.
        // getsockname() then tells which, in network byte order, hence ntohs below.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd, 4);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        // The child inherits the listening socket and only sleeps. When this process closes its
        // own copy, the port stays taken, now by another process, until the child ends.
        holder = ::fork();
        if (holder == 0) {
            ::pause();
            ::_exit(0);
        }
        ::close(fd);  // from here on only the other process holds it
    }
    // Killing the child frees the port, and waiting for it keeps a dead process from being left
    // behind.
    ~HeldPort() {
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
    }
    pid_t holder = -1;
    uint16_t port = 0;
};

struct AgentAccessViewTest : ::testing::Test {
    // Widgets can't be made before the application object exists, so this comes before any test
    // builds a view.
    AgentAccessViewTest() { apptest::ensureApplication(); }

    // Port 0 lets the system choose, and a test then learns the number from boundPort(). The copy
    // callback writes to this fixture, so the controller must not outlive it.
    std::unique_ptr<MCPController> controller(uint16_t port) {
        return std::make_unique<MCPController>(MCPController::Environment{
            main, settings, secrets, nullptr, [this](const std::string& text) { copied.push_back(text); }, "2.0",
            port});
    }
    // These helpers find widgets by object name and use the result unchecked, so renaming a widget
    // in the view means changing the name here too.
    static QString status(AgentAccessView& view) {
        return view.findChild<QLabel*>(QStringLiteral("agentStatus"))->text();
    }
    static QToolButton* copyButton(AgentAccessView& view) {
        return view.findChild<QToolButton*>(QStringLiteral("agentCopySetup"));
    }
    static QString setupText(AgentAccessView& view) {
        return view.findChild<QLabel*>(QStringLiteral("agentSetupText"))->text();
    }

    ManualExecutor main;
    InMemorySettingsStore settings;
    InMemorySecretStore secrets;
    std::vector<std::string> copied;
};

TEST_F(AgentAccessViewTest, ReadyForAgentsCopiesTheSetupTextOfTheChosenClient) {
    auto mcp = controller(0);
    mcp->setEnabled(true);
    // Switching on does not bind the port at once; the work runs on the executor. The view is
    // built afterwards and so starts out in the ready state.
    ASSERT_TRUE(main.runUntil([&] { return mcp->boundPort().has_value(); }));
    AgentAccessView view(*mcp);
    view.show();
    EXPECT_EQ(status(view), "Ready for agents");
    EXPECT_FALSE(view.isConnectionShown()) << "folded away once agents can connect";
    EXPECT_EQ(setupText(view).toStdString(), mcp->setupCommand());

    copyButton(view)->click();
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0], mcp->setupCommand());
    EXPECT_TRUE(view.isSetupCopied());
    EXPECT_EQ(copyButton(view)->toolTip(), "Copied");

    // The text changes with the client, so the "Copied" mark of the earlier text must go
    // immediately, without any time passing.
    view.setClient(AgentClient::other);
    EXPECT_FALSE(view.isSetupCopied()) << "a new text reads Copy at once";
    EXPECT_EQ(copyButton(view)->toolTip(), "Copy");
    EXPECT_EQ(setupText(view).toStdString(), mcp->clientConfiguration());
    mcp->stop();
}

// The panel's header and the toolbar button wear the same star, the shared glyph.
TEST_F(AgentAccessViewTest, ThePanelAndTheToolbarButtonShowTheAgentStar) {
    auto mcp = controller(0);
    AgentAccessView view(*mcp);
    AgentsToolbarButton button(*mcp);
    // Images of different formats never compare equal, even with the same pixels, so both are
    // brought to one format first.
    const auto sameImage = [](const QPixmap& shown, const QPixmap& glyph) {
        return shown.toImage().convertToFormat(QImage::Format_ARGB32) ==
               glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    };
    bool headerHasStar = false;
    // One matching label is enough. Labels without a picture give an empty image, which does not
    // match the star.
    for (const QLabel* label : view.findChildren<QLabel*>())
        headerHasStar |= sameImage(label->pixmap(), starGlyph(view.palette().color(QPalette::WindowText)));
    EXPECT_TRUE(headerHasStar);
    EXPECT_TRUE(sameImage(button.icon().pixmap(18), starGlyph(button.palette().color(QPalette::ButtonText))));
}

TEST_F(AgentAccessViewTest, OffDimsTheSetupAndATakenPortShowsItsSentence) {
    // Made first, so its port is known to the controller and stays taken until the controller is
    // gone.
    HeldPort held;
    auto mcp = controller(held.port);
    AgentAccessView view(*mcp);
    view.show();
    EXPECT_EQ(status(view), "Off. Turn it on to connect an agent.");
    EXPECT_TRUE(view.isConnectionShown());
    EXPECT_FALSE(copyButton(view)->isEnabled());
    // The cast relies on the setup box carrying an opacity effect. The same object is read again
    // below, when it has gone from 0.45 to 1.
    auto* opacity = static_cast<QGraphicsOpacityEffect*>(view.findChild<QWidget*>("agentSetupBox")->graphicsEffect());
    EXPECT_DOUBLE_EQ(opacity->opacity(), 0.45);

    mcp->setEnabled(true);
    ASSERT_TRUE(main.runUntil([&] { return mcp->failure.get().has_value(); }));
    EXPECT_EQ(status(view).toStdString(), *mcp->failure.get());
    EXPECT_TRUE(status(view).startsWith("Port " + QString::number(held.port) + " is taken by another app"));
    // A failed start still leaves access switched on, so the setup can be copied and is no longer
    // dimmed. Only switching off brings the first sentence back and replaces the failure.
    EXPECT_TRUE(copyButton(view)->isEnabled());
    EXPECT_DOUBLE_EQ(opacity->opacity(), 1.0);
    mcp->setEnabled(false);
    EXPECT_EQ(status(view), "Off. Turn it on to connect an agent.");
}

TEST_F(AgentAccessViewTest, AnExampleRowCopiesTheBareRequestAndKeepsItsIconShownAwhile) {
    auto mcp = controller(0);
    AgentAccessView view(*mcp);
    // The widgets carry no meta-object of their own, so the rows are told apart by type.
    std::vector<AgentPromptRow*> rows;
    for (QAbstractButton* button : view.findChildren<QAbstractButton*>())
        if (auto* row = dynamic_cast<AgentPromptRow*>(button))
            rows.push_back(row);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_FALSE(rows[1]->showsCopyIcon());
    // click() works without a pointer, so the icon checked below is shown because of the copy and
    // not because of hovering.
    rows[1]->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "Polish my last recording with zooms and music");
    EXPECT_TRUE(rows[1]->showsCopyIcon());
    EXPECT_TRUE(rows[1]->isCopied());
}

// The toolbar's popover on a real display, opened with a real click: 360 points wide,
// every line wrapped inside it and the switch shown whole. The setup text alone, one
// long token, is cut at the box's edge.
TEST_F(AgentAccessViewTest, ThePopoversPanelFitsItsWidthWithTheSwitchOnScreen) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
    auto mcp = controller(0);
    QWidget window;
    // The window deletes the button as its child. The controller is declared before both and so
    // outlives them.
    auto* button = new AgentsToolbarButton(*mcp, &window);
    window.setGeometry(200, 100, 400, 60);
    window.show();
    ASSERT_TRUE(x11test::pumpUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    const QPoint centre = button->mapToGlobal(button->rect().center());
    x11test::xdotool({"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y())});
    x11test::xdotool({"click", "1"});
    ASSERT_TRUE(x11test::pumpUntil([&] { return button->popover() && button->popover()->isVisible(); }));
    Popover& popover = *button->popover();
    ASSERT_TRUE(x11test::pumpUntil([&] { return popover.windowHandle() && popover.windowHandle()->isExposed(); }));
    auto* panel = childOfType<AgentAccessView>(&popover);
    auto* scroll = popover.findChild<QScrollArea*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(popover.width(), 360);
    // Gives the layout a moment to settle before anything is measured.
    x11test::pumpUntil([] { return false; }, std::chrono::milliseconds(200));
    // Every line wraps inside what the scroll view shows, beside its scroll bar.
    const QRect shown(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size());
    for (QLabel* label : panel->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(panel) || label->text().isEmpty() || label->objectName() == "agentSetupText")
            continue;
        const QRect place(label->mapToGlobal(QPoint(0, 0)), label->size());
        EXPECT_LE(place.right(), shown.right()) << label->text().toStdString();
    }
    auto* toggle = panel->findChild<QCheckBox*>();
    ASSERT_NE(toggle, nullptr);
    const QRect switchPlace(toggle->mapToGlobal(QPoint(0, 0)), toggle->size());
    EXPECT_TRUE(shown.contains(switchPlace));
    // Its box is drawn where it stands: not one flat colour.
    const QImage drawn = QGuiApplication::primaryScreen()
                             ->grabWindow(0, switchPlace.x(), switchPlace.y(), switchPlace.width(), switchPlace.height())
                             .toImage();
    // Pixels count when their grey differs from the top left one by more than 40: on a background
    // of 240, an outline of 150 counts and a faint shade of 220 does not. More than ten are
    // needed, so a stray pixel is not enough.
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (std::abs(qGray(drawn.pixel(x, y)) - qGray(drawn.pixel(0, 0))) > 40)
                ++differing;
    EXPECT_GT(differing, 10);
}

}  // namespace
}  // namespace mirovan
