#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <fstream>

#include "device/android/ADBClient.h"
#include "device/android/ScrcpySession.h"
#include "device/viewer/DeviceViewerModel.h"
#include "fakes/FakeServerJar.h"
#include "fakes/TestApplication.h"
#include "fakes/X11TestInput.h"
#include "media/MediaTestSupport.h"
#include "model/look/CameraSpring.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "services/AnalyticsService.h"
#include "stage/canvas/DebuggingSteps.h"
#include "stage/canvas/PhoneSetupDetail.h"
#include "stage/canvas/PhoneSetupRow.h"
#include "stage/canvas/PhoneSetupView.h"
#include "stage/canvas/ServerFileNotice.h"
#include "ui/ChildrenOfType.h"
#include "ui/MixedColor.h"
#include "ui/SegmentedPicker.h"
#include "ui/SpringSymbol.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;

// A colour drawn over `under`, as the painter blends it.
QColor over(const QColor& colour, const QColor& under) {
    const double a = colour.alphaF();
    const auto blend = [a](double c, double u) { return int(std::lround((u + (c - u) * a) * 255)); };
    return QColor(blend(colour.redF(), under.redF()), blend(colour.greenF(), under.greenF()),
                  blend(colour.blueF(), under.blueF()));
}

// Whether two colours are within a few levels in each channel.
bool near(const QColor& a, const QColor& b, int levels = 3) {
    return std::abs(a.red() - b.red()) <= levels && std::abs(a.green() - b.green()) <= levels &&
           std::abs(a.blue() - b.blue()) <= levels;
}

// `from` + (`to` - `from`) × `t`, channel by channel.
QColor between(const QColor& from, const QColor& to, double t) {
    const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

// A cross-fade of one picture to another over `background`, part way at `shown` (0 the
// first, 1 the second): where only the first has ink it stands at 1 - shown of its way
// from the background, where only the second has ink at shown of it. Counts the pixels
// of each kind in `area` and fails at each that stands elsewhere.
struct FadeCount {
    int leaving = 0, coming = 0;
};
FadeCount expectCrossFade(const QImage& first, const QImage& second, const QImage& mid, QRect area,
                          const QColor& background, double shown) {
    FadeCount count;
    const auto ink = [&](const QColor& c) { return !near(c, background, 40); };
    int misses = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor a = first.pixelColor(x, y), b = second.pixelColor(x, y), m = mid.pixelColor(x, y);
            std::optional<QColor> expected;
            if (ink(a) && near(b, background, 0)) {
                expected = between(background, a, 1 - shown);
                ++count.leaving;
            } else if (ink(b) && near(a, background, 0)) {
                expected = between(background, b, shown);
                ++count.coming;
            }
            if (expected && !near(m, *expected, 4) && ++misses <= 5)
                ADD_FAILURE() << "at " << x << "," << y << ": " << m.name().toStdString() << " where "
                              << expected->name().toStdString() << " belongs";
        }
    return count;
}

// The window over the real device viewer, which lists a fake adb's devices (a script
// that prints what the test last wrote) and a USB device folder of the test's own.
struct PhoneSetupViewTest : ::testing::Test {
    PhoneSetupViewTest() {
        std::filesystem::create_directories(folder / "usb");
        std::ofstream(folder / "adb") << "#!/bin/sh\nif [ \"$1\" = devices ]; then exec /bin/cat '"
                                      << (folder / "devices").string() << "'; fi\necho phone\n";
        std::filesystem::permissions(folder / "adb", std::filesystem::perms::owner_all);
        listDevices("");
    }

    void listDevices(const std::string& lines) {
        std::ofstream(folder / "devices") << "List of devices attached\n" << lines << "\n";
    }
    void plugIn(const std::string& vendor) {
        std::filesystem::create_directories(folder / "usb" / "1-1");
        std::ofstream(folder / "usb" / "1-1" / "idVendor") << vendor << "\n";
    }
    // What the device viewer sees now, as its own look at adb and USB finds it.
    void refresh() {
        bool done = false;
        auto task = spawn(executor, [](DeviceViewerModel& model, bool& finished) -> Task<void> {
            co_await model.refreshDevices();
            finished = true;
        }(device, done));
        ASSERT_TRUE(executor.runUntil([&] { return done; }, 20s));
    }

    // What the window shows; the server file's notice shows only while this computer
    // has no usable server file, which the steps do not depend on.
    QStringList texts() const {
        QStringList all;
        for (const QLabel* label : view.findChildren<QLabel*>())
            if (!label->text().isEmpty() && label->isVisibleTo(&view))
                all << label->text();
        return all;
    }
    QStringList buttons() const {
        QStringList all;
        for (const QAbstractButton* button : view.findChildren<QAbstractButton*>())
            if (button->isVisibleTo(&view))
                all << button->text();
        return all;
    }
    // Each row's badge: the check once its step is done, else its number.
    std::vector<QString> badges() const {
        std::vector<QString> out;
        for (const PhoneSetupRow* row : view.rows())
            out.push_back(row->showsCheck() ? QStringLiteral("check") : row->badgeText());
        return out;
    }
    // Runs the window's springs to their end.
    void settle() { executor.advance(2s); }
    // A fade steps once a frame, 60 a second: its third frame, due 50 ms after the
    // change, is what shows until the next.
    static constexpr auto thirdFrame = 50ms;
    void passThreeFrames() { executor.advance(thirdFrame + 1ms); }
    int symbols() const { return int(childrenOfType<SpringSymbol>(&view.detail()).size()); }

    bool applicationReady = (apptest::ensureApplication(), true);
    test::TemporaryFolder folder;
    ManualExecutor executor;
    InMemorySettingsStore settings;
    // A usable server file, unless a test names another.
    bool serverNamed =
        (mirovan::testing::writeFakeServerJar(folder / "scrcpy-server"),
         settings.setString(ScrcpySession::serverPathSetting, (folder / "scrcpy-server").string()), true);
    AnalyticsService analytics{settings, nullptr};
    DeviceViewerModel device{{.main = executor,
                              .settings = settings,
                              .analytics = analytics,
                              .resolveADB = [adb = folder / "adb"] { return ADBClient{adb, {}, {}}; },
                              .usbDevices = folder / "usb"}};
    int dones = 0;
    PhoneSetupView view{device, [this] { ++dones; }};
};

TEST_F(PhoneSetupViewTest, WalksFromPlugInToReadyAsThePhoneDoesEachThingAndLeavesNothingBehind) {
    refresh();
    EXPECT_FALSE(view.serverFile().isVisibleTo(&view)) << "the server file is usable";
    EXPECT_EQ(view.current(), AndroidSetupStep::plugIn);
    EXPECT_TRUE(texts().contains("Plug in your phone"));
    EXPECT_EQ(buttons(), QStringList{});
    EXPECT_EQ(badges(), (std::vector<QString>{"1", "2", "3"}));
    EXPECT_EQ(symbols(), 1);
    // The current row lies on a tint of the accent; the others on the sidebar itself.
    view.resize(760, 520);
    const QImage shot = view.grab().toImage();
    const auto besideTheLabel = [&](const PhoneSetupRow* row) {
        return shot.pixelColor(row->mapTo(&view, QPoint(row->width() - 6, row->height() / 2)));
    };
    EXPECT_NE(besideTheLabel(view.rows()[0]), besideTheLabel(view.rows()[1]));
    EXPECT_EQ(besideTheLabel(view.rows()[1]), besideTheLabel(view.rows()[2]));

    plugIn("04e8");
    refresh();
    settle();
    EXPECT_EQ(view.current(), AndroidSetupStep::enableDebugging);
    ASSERT_NE(view.detail().debuggingSteps(), nullptr);
    EXPECT_EQ(view.detail().debuggingSteps()->brand(), AndroidBrand::samsung);
    EXPECT_EQ(buttons(), (QStringList{"Pixel", "Samsung", "Xiaomi", "OnePlus", "Other"}));
    EXPECT_TRUE(texts().contains("Galaxy phones and tablets with One UI"));
    EXPECT_FALSE(texts().contains("Plug in your phone"));
    EXPECT_EQ(badges(), (std::vector<QString>{"check", "2", "3"}));
    EXPECT_EQ(symbols(), 1);

    // The user's brand replaces the instructions, and only them.
    const qsizetype labelsBefore = texts().size();
    view.detail().debuggingSteps()->picker().segment(2)->click();
    settle();
    EXPECT_EQ(view.detail().debuggingSteps()->brand(), AndroidBrand::xiaomi);
    EXPECT_TRUE(texts().contains(QString::fromUtf8("Open Settings \u203A Additional settings \u203A Developer options.")));
    EXPECT_TRUE(texts().contains("5."));
    EXPECT_FALSE(texts().contains("Galaxy phones and tablets with One UI"));
    EXPECT_EQ(texts().size(), labelsBefore + 2);  // a fifth number and a fifth line
    EXPECT_EQ(buttons().size(), 5);

    listDevices("R58M20 unauthorized usb:1-1 transport_id:3");
    refresh();
    settle();
    EXPECT_EQ(view.current(), AndroidSetupStep::allowComputer);
    EXPECT_TRUE(texts().contains("Tap Allow on the phone"));
    EXPECT_FALSE(texts().contains("Turn on USB debugging"));
    EXPECT_EQ(buttons(), QStringList{});
    EXPECT_EQ(badges(), (std::vector<QString>{"check", "check", "3"}));

    listDevices("R58M20 device usb:1-1 product:a model:Galaxy_S23 device:b transport_id:3");
    refresh();
    settle();
    EXPECT_EQ(view.current(), std::nullopt);
    EXPECT_TRUE(texts().contains("Your phone is connected."));
    EXPECT_EQ(buttons(), QStringList{"Done"});
    EXPECT_EQ(badges(), (std::vector<QString>{"check", "check", "check"}));
    EXPECT_EQ(symbols(), 1);
    // A model name outside text, shown as it is.
    device.deviceModel = std::optional<std::string>("<b>Galaxy</b> S23");
    bool found = false;
    for (const QLabel* label : view.findChildren<QLabel*>()) {
        if (label->text() == "<b>Galaxy</b> S23 is connected. You can close this window.") {
            found = true;
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    }
    EXPECT_TRUE(found);
    ASSERT_EQ(buttons(), QStringList{"Done"});
    view.detail().findChildren<QPushButton*>().front()->click();
    EXPECT_EQ(dones, 1);

    // Unplugged: back to the start, the Done button gone with its step.
    std::filesystem::remove_all(folder / "usb" / "1-1");
    listDevices("");
    refresh();
    settle();
    EXPECT_EQ(view.current(), AndroidSetupStep::plugIn);
    EXPECT_EQ(buttons(), QStringList{});
    EXPECT_EQ(badges(), (std::vector<QString>{"1", "2", "3"}));
}

TEST_F(PhoneSetupViewTest, TheInstructionsStartAfreshFromTheDetectedBrandEachTimeTheStepIsReached) {
    plugIn("2717");  // Xiaomi
    refresh();
    ASSERT_EQ(view.current(), AndroidSetupStep::enableDebugging);
    EXPECT_EQ(view.detail().debuggingSteps()->brand(), AndroidBrand::xiaomi);
    view.detail().debuggingSteps()->setBrand(AndroidBrand::other);
    listDevices("X1 unauthorized usb:1-1 transport_id:1");
    refresh();
    listDevices("");
    refresh();
    ASSERT_EQ(view.current(), AndroidSetupStep::enableDebugging);
    EXPECT_EQ(view.detail().debuggingSteps()->brand(), AndroidBrand::xiaomi);

    EXPECT_EQ(debuggingInstructions(AndroidBrand::xiaomi).size(), 5u);
    for (AndroidBrand brand : {AndroidBrand::pixel, AndroidBrand::samsung, AndroidBrand::oneplus, AndroidBrand::other})
        EXPECT_EQ(debuggingInstructions(brand).size(), 4u);
}

// A new step springs the rows' colours and the highlight over to it (response 0.3 s,
// critically damped): part way each stands where the spring has come, at rest on the
// new step's look.
TEST_F(PhoneSetupViewTest, ANewStepSpringsTheRowsBadgesAndHighlightOver) {
    refresh();
    view.resize(760, 520);
    const QImage before = view.grab().toImage();
    const PhoneSetupRow& first = *view.rows()[0];
    const PhoneSetupRow& second = *view.rows()[1];
    const auto badgePoint = [&](const PhoneSetupRow& row) {
        return row.mapTo(&view, row.badgeRect().center() - QPoint(9, 0));
    };
    const auto highlightPoint = [&](const PhoneSetupRow& row) {
        return row.mapTo(&view, QPoint(row.width() - 6, row.height() / 2));
    };
    const auto at = [](const QImage& shot, QPoint point) { return shot.pixelColor(point); };

    plugIn("04e8");
    refresh();
    ASSERT_EQ(view.current(), AndroidSetupStep::enableDebugging);
    executor.advance(50ms);
    const double p = springProgress(0.05, 0.3, 1);
    ASSERT_GT(p, 0.2);
    ASSERT_LT(p, 0.8);
    const QImage mid = view.grab().toImage();
    settle();
    const QImage after = view.grab().toImage();

    // The highlight: the accent at a tenth of the way it has come, over the sidebar.
    for (const PhoneSetupRow* row : {&first, &second}) {
        const QPoint point = highlightPoint(*row);
        EXPECT_NE(at(before, point), at(after, point));
        EXPECT_TRUE(near(at(mid, point), between(at(before, point), at(after, point), p), 2))
            << at(mid, point).name().toStdString();
    }
    // The first badge turns from the accent to green, both opaque.
    const QColor accent = view.palette().color(QPalette::Highlight);
    EXPECT_TRUE(near(at(before, badgePoint(first)), accent, 1));
    EXPECT_TRUE(near(at(after, badgePoint(first)), QColor(0x34, 0xc7, 0x59), 1));
    const QColor firstBadge = mixedColor(accent, QColor(0x34, 0xc7, 0x59), p);
    EXPECT_TRUE(near(at(mid, badgePoint(first)), firstBadge, 2)) << at(mid, badgePoint(first)).name().toStdString();
    // The second turns from the grey at 18 % to the accent, over its row's highlight.
    const QColor secondBadge = mixedColor(QColor(128, 128, 128, 46), accent, p);
    const QColor under = at(mid, highlightPoint(second));
    EXPECT_TRUE(near(at(mid, badgePoint(second)), over(secondBadge, under), 2))
        << at(mid, badgePoint(second)).name().toStdString();
    EXPECT_TRUE(near(at(after, badgePoint(second)), accent, 1));
    // The label's ink springs as well: at rest the current row's reads as the text colour.
    EXPECT_EQ(second.shownLook().label, view.palette().color(QPalette::Active, QPalette::WindowText));
}

// The detail of the step before fades out where it stood while the new one fades in on
// the same spring; once gone, it is gone from the window.
TEST_F(PhoneSetupViewTest, TheDetailCrossFadesToTheNewStep) {
    refresh();
    view.resize(760, 520);
    const QImage before = view.grab().toImage();
    // Below the symbol, which springs its size as well.
    const QRect pane(250 + 28, 28 + 34 + 10, 760 - 250 - 56, 520 - 56 - 34 - 10);
    const PhoneSetupDetail* plugInDetail = &view.detail();
    const QColor background = before.pixelColor(480, 8);  // above the pane's content

    listDevices("R58M20 unauthorized usb:1-1 transport_id:3");
    refresh();
    ASSERT_EQ(view.current(), AndroidSetupStep::allowComputer);
    EXPECT_TRUE(view.isFading());
    // Both read part way.
    EXPECT_TRUE(texts().contains("Plug in your phone"));
    EXPECT_TRUE(texts().contains("Tap Allow on the phone"));
    passThreeFrames();
    const QImage mid = view.grab().toImage();
    // The symbol before shrinks towards half its size as the new one grows from half.
    const double p = springProgress(thirdFrame.count() / 1000.0 + 0.001, 0.3, 1);
    EXPECT_NEAR(plugInDetail->symbol().scale(), 1 - 0.5 * p, 1e-9);
    EXPECT_NEAR(view.detail().symbol().scale(), 0.5 + 0.5 * p, 1e-9);
    settle();
    EXPECT_FALSE(view.isFading());
    EXPECT_EQ(view.detail().symbol().scale(), 1);
    EXPECT_FALSE(texts().contains("Plug in your phone"));
    const QImage after = view.grab().toImage();

    const FadeCount count = expectCrossFade(before, after, mid, pane, background, springProgress(0.05, 0.3, 1));
    EXPECT_GT(count.leaving, 50);
    EXPECT_GT(count.coming, 50);
}

// Below every step, while the server file cannot stream the phone: why, and the way to
// choose another.
TEST_F(PhoneSetupViewTest, TheServerFileNoticeSaysWhyTheNamedFileCannotStream) {
    settings.setString(ScrcpySession::serverPathSetting, (folder / "gone").string());
    device.retryConnection();
    ASSERT_TRUE(executor.runUntil([&] { return view.serverFile().isVisibleTo(&view); }, 20s));
    EXPECT_EQ(view.serverFile().problem().text(), "gone is not the scrcpy server: there is no such file.");
    EXPECT_EQ(view.serverFile().chooseButton().text(), QString::fromUtf8("Choose Server File\u2026"));
}

// The window on a real display, chosen in with the real mouse: the brand's instructions
// cross-fade on their own spring (response 0.2 s, damping fraction 0.85), read back from
// the screen. Its own CTest entry runs it under Xvfb with the xcb platform.
struct PhoneSetupX11Test : PhoneSetupViewTest {
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        view.move(0, 0);
        view.show();
        ASSERT_TRUE(x11test::pumpUntil([&] { return view.windowHandle() && view.windowHandle()->isExposed(); }));
    }
    // The window as the screen shows it once what is due is painted.
    QImage onScreen() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return view.windowHandle()->screen()->grabWindow(view.winId()).toImage();
    }
};

TEST_F(PhoneSetupX11Test, ChoosingABrandCrossFadesItsInstructionsOnScreen) {
    plugIn("04e8");
    refresh();
    settle();
    DebuggingSteps* steps = view.detail().debuggingSteps();
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->brand(), AndroidBrand::samsung);
    const QImage before = onScreen();
    const QRect area(steps->brandSteps().mapTo(&view, QPoint(0, 0)), steps->brandSteps().size());
    const QColor background = before.pixelColor(480, 8);

    QAbstractButton* xiaomi = steps->picker().segment(2);
    const QPoint target = xiaomi->mapToGlobal(xiaomi->rect().center());
    x11test::xdotool({"mousemove", QString::number(target.x()), QString::number(target.y()), "click", "1"});
    ASSERT_TRUE(x11test::pumpUntil([&] { return steps->brand() == AndroidBrand::xiaomi; }));
    EXPECT_TRUE(steps->isFading());
    passThreeFrames();
    const double p = springProgress(0.05, DebuggingSteps::response, DebuggingSteps::damping);
    ASSERT_GT(p, 0.2);
    ASSERT_LT(p, 0.8);
    const QImage mid = onScreen();
    settle();
    EXPECT_FALSE(steps->isFading());
    const QImage after = onScreen();
    EXPECT_TRUE(texts().contains("5."));
    EXPECT_FALSE(texts().contains("Galaxy phones and tablets with One UI"));

    const FadeCount count = expectCrossFade(before, after, mid, area, background, p);
    EXPECT_GT(count.leaving, 50);
    EXPECT_GT(count.coming, 50);
}

}  // namespace
}  // namespace mirovan
