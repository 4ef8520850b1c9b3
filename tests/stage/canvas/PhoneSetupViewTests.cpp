#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "fakes/TestApplication.h"
#include "device/viewer/DeviceViewerTestSupport.h"
#include "device/viewer/DeviceViewerModel.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "stage/canvas/PhoneSetupView.h"

namespace mirovan {
namespace {

using State = AndroidDevice::State;

struct PhoneSetupViewTest : testing::Test {
    QStringList texts() const {
        QStringList all;
        for (const QLabel* label : view.findChildren<QLabel*>())
            all << label->text();
        return all;
    }

    // The application must exist before the view below is built.
    bool applicationReady = (apptest::ensureApplication(), true);
    ManualExecutor executor;
    InMemorySettingsStore settings;
    AnalyticsService analytics{settings, nullptr};
    DeviceViewerModel device{apptest::deviceWithoutADB(executor, settings, analytics)};
    int dones = 0;
    PhoneSetupView view{device, [this] { ++dones; }};
};

TEST_F(PhoneSetupViewTest, FollowsThePhoneThroughTheSteps) {
    struct Case {
        std::optional<AndroidBrand> brand;
        std::vector<AndroidDevice> devices;
        std::optional<AndroidSetupStep> step;
    };
    const Case cases[] = {
        {std::nullopt, {}, AndroidSetupStep::plugIn},
        {AndroidBrand::samsung, {}, AndroidSetupStep::enableDebugging},
        {std::nullopt, {{"A1", State::unauthorized, {}, {}, false}}, AndroidSetupStep::allowComputer},
        {std::nullopt, {{"A1", State::offline, {}, {}, false}}, AndroidSetupStep::allowComputer},
        {AndroidBrand::pixel, {{"A1", State::device, {}, {}, false}}, std::nullopt},
    };
    for (const Case& c : cases) {
        view.setState({c.brand, c.devices, std::nullopt});
        EXPECT_EQ(view.current(), c.step);
    }
}

TEST_F(PhoneSetupViewTest, StartsTheInstructionsOnTheDetectedBrand) {
    view.setState({AndroidBrand::samsung, {}, std::nullopt});
    EXPECT_EQ(view.shownBrand(), AndroidBrand::samsung);
    EXPECT_TRUE(texts().contains("Galaxy phones and tablets with One UI"));
    view.showBrand(AndroidBrand::xiaomi);
    EXPECT_TRUE(texts().contains(QString::fromUtf8("3. Open Settings \u203A Additional settings \u203A Developer options.")));
    EXPECT_EQ(debuggingInstructions(AndroidBrand::xiaomi).size(), 5u);
    for (AndroidBrand brand : {AndroidBrand::pixel, AndroidBrand::samsung, AndroidBrand::oneplus, AndroidBrand::other})
        EXPECT_EQ(debuggingInstructions(brand).size(), 4u);
}

TEST_F(PhoneSetupViewTest, ReadyShowsTheModelAsPlainTextAndDoneDismisses) {
    view.setState({std::nullopt, {{"A1", State::device, {}, {}, false}}, std::string("<b>Pixel</b> 8")});
    const QString expected = "<b>Pixel</b> 8 is connected. You can close this window.";
    bool found = false;
    for (const QLabel* label : view.findChildren<QLabel*>()) {
        if (label->text() == expected) {
            found = true;
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    }
    EXPECT_TRUE(found);
    auto* done = view.findChild<QPushButton*>();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->text(), "Done");
    done->click();
    EXPECT_EQ(dones, 1);

    view.setState({std::nullopt, {{"A1", State::device, {}, {}, false}}, std::nullopt});
    EXPECT_TRUE(texts().contains("Your phone is connected."));
}

}  // namespace
}  // namespace mirovan
