#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "app/AppTestSupport.h"
#include "editor/inspector/SegmentedPicker.h"
#include "editor/inspector/ValueSlider.h"
#include "model/look/AppearanceSettings.h"
#include "device/viewer/DeviceViewerModel.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "stage/inspector/AndroidSection.h"
#include "stage/inspector/CurrentAppSection.h"
#include "stage/inspector/InspectorView.h"
#include "stage/inspector/ShortcutsSection.h"
#include "stage/inspector/StageCameraSection.h"
#include "stage/inspector/TouchesSection.h"
#include "stage/inspector/ZoomSection.h"
#include "ui/X11TestInput.h"

namespace mirovan {
namespace {

struct InspectorViewTest : testing::Test {
    // Sections carry no meta-object of their own, so they are told apart by their type.
    template <class Section>
    Section* section() const {
        for (QWidget* child : view->form()->findChildren<QWidget*>())
            if (auto* found = dynamic_cast<Section*>(child))
                return found;
        return nullptr;
    }
    void open() {
        view = std::make_unique<InspectorView>(
            InspectorView::Services{look, settings, device, [this] { ++cameraRequests; }, install, [] {}});
    }

    bool applicationReady = (apptest::ensureApplication(), true);
    InMemorySettingsStore settings;
    ManualExecutor executor;
    AnalyticsService analytics{settings, nullptr};
    DeviceViewerModel device{apptest::deviceWithoutADB(executor, settings, analytics)};
    int saves = 0;
    AppearanceSettings look{Appearance{}, [this](const Appearance&) { ++saves; }};
    int cameraRequests = 0;
    std::function<Task<std::string>(std::filesystem::path)> install = [](std::filesystem::path) -> Task<std::string> {
        co_return "";
    };
    std::unique_ptr<InspectorView> view;
};

TEST_F(InspectorViewTest, TheStoredTabIsReadExactlyAndLeftAloneUntilAChoice) {
    struct Case {
        std::optional<SettingValue> stored;
        InspectorTab tab;
    };
    const Case cases[] = {
        {std::nullopt, InspectorTab::look},
        {std::string("style"), InspectorTab::look},
        {std::string("motion"), InspectorTab::live},
        {std::string("device"), InspectorTab::device},
        {std::string("zoom"), InspectorTab::look},
        {std::string("live"), InspectorTab::look},
        {std::string("Style"), InspectorTab::look},
        {std::string(""), InspectorTab::look},
        {int64_t(2), InspectorTab::look},
    };
    for (const Case& c : cases) {
        if (c.stored)
            settings.setValue(kInspectorTabKey, *c.stored);
        else
            settings.remove(kInspectorTabKey);
        open();
        EXPECT_EQ(view->tab(), c.tab);
        EXPECT_EQ(view->picker().chosen(), int(c.tab));
        EXPECT_EQ(settings.value(kInspectorTabKey), c.stored);
    }
    EXPECT_EQ(view->picker().segment(0)->text(), "Look");
    EXPECT_EQ(view->picker().segment(1)->text(), "Live");
    EXPECT_EQ(view->picker().segment(2)->text(), "Device");
}

TEST_F(InspectorViewTest, ChoosingATabStoresItAndShowsItsSections) {
    open();
    ASSERT_NE(section<TouchesSection>(), nullptr);
    EXPECT_EQ(section<ZoomSection>(), nullptr);
    view->picker().segment(1)->click();
    EXPECT_EQ(settings.stringValue(kInspectorTabKey), "motion");
    ASSERT_TRUE(x11test::pumpUntil([&] { return view->tab() == InspectorTab::live; }));
    EXPECT_NE(section<ZoomSection>(), nullptr);
    EXPECT_NE(section<ShortcutsSection>(), nullptr);
    EXPECT_EQ(section<TouchesSection>(), nullptr);
    view->picker().segment(2)->click();
    ASSERT_TRUE(x11test::pumpUntil([&] { return view->tab() == InspectorTab::device; }));
    EXPECT_NE(section<AndroidSection>(), nullptr);
    EXPECT_NE(section<CurrentAppSection>(), nullptr);
    EXPECT_EQ(settings.stringValue(kInspectorTabKey), "device");
    open();
    EXPECT_EQ(view->tab(), InspectorTab::device);
}

TEST_F(InspectorViewTest, LookChangesSetTheSameControlsInPlace) {
    settings.setString(kInspectorTabKey, "motion");
    open();
    ZoomSection* zoom = section<ZoomSection>();
    ASSERT_NE(zoom, nullptr);
    ValueSlider* depth = zoom->depth();
    depth->moveTo(3.0);
    EXPECT_EQ(look.value().zoomDepth, 3.0);
    depth->moveTo(1.3);
    EXPECT_EQ(look.value().zoomDepth, 1.3);

    // A change from elsewhere (a look file, an undo) moves the same slider.
    look.update([](Appearance& a) {
        a.zoomDepth = 2.2;
        a.cameraFeel = CameraFeel::cinematic;
    });
    EXPECT_EQ(section<ZoomSection>(), zoom);
    EXPECT_EQ(zoom->depth(), depth);
    EXPECT_NEAR(depth->value(), 2.2, 0.002);
    EXPECT_EQ(zoom->feel()->currentText(), "Smooth");
    const int savesBefore = saves;
    zoom->feel()->activated(zoom->feel()->findText("Snappy"));
    EXPECT_EQ(look.value().cameraFeel, CameraFeel::snappy);
    zoom->framing()->activated(zoom->framing()->findText("Pointer"));
    EXPECT_EQ(look.value().zoomAim, ZoomAim::pointer);
    zoom->zoomsOnTaps()->click();
    EXPECT_TRUE(look.value().liveAutoZoom);
    EXPECT_EQ(saves, savesBefore + 3);  // setting the controls from the look wrote nothing back
}

TEST_F(InspectorViewTest, TouchRowsHideWithTouchesAndKeepTheirValues) {
    open();
    TouchesSection* touches = section<TouchesSection>();
    ASSERT_NE(touches, nullptr);
    view->show();
    touches->preset(3)->click();
    EXPECT_EQ(look.value().touchColor, (RGBAColor{1, 0.55, 0.2, 1}));
    touches->style()->activated(touches->style()->findText("Glow"));
    touches->smoothMotion()->click();
    EXPECT_FALSE(look.value().smoothsPointer);

    touches->showTouches()->click();
    EXPECT_FALSE(look.value().showsTouches);
    EXPECT_FALSE(touches->touchRows()->isVisibleTo(touches));
    touches->showTouches()->click();
    EXPECT_TRUE(touches->touchRows()->isVisibleTo(touches));
    EXPECT_EQ(look.value().touchStyle, TouchStyle::glow);
    EXPECT_EQ(touches->style()->currentText(), "Glow");
    EXPECT_EQ(look.value().touchColor, (RGBAColor{1, 0.55, 0.2, 1}));
    EXPECT_FALSE(touches->smoothMotion()->isChecked());
}

TEST_F(InspectorViewTest, TheCameraSectionOffersSettingsOnlyWhileShown) {
    open();
    StageCameraSection* camera = section<StageCameraSection>();
    ASSERT_NE(camera, nullptr);
    view->show();
    EXPECT_FALSE(camera->cameraSettings()->isVisibleTo(camera));
    EXPECT_EQ(camera->footerText(), "Puts your face camera on the stage, for presenting and recording.");
    camera->showCamera()->click();
    EXPECT_TRUE(look.value().recordsWebcam);
    EXPECT_TRUE(camera->cameraSettings()->isVisibleTo(camera));
    EXPECT_TRUE(camera->footerText().startsWith("Drag your camera on the stage"));
    camera->cameraSettings()->click();
    camera->cameraSettings()->click();
    EXPECT_EQ(cameraRequests, 2);
}

}  // namespace
}  // namespace mirovan
