#include "stage/window/StageContextMenu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "presenting/PresentationController.h"
#include "presenting/PresentationFixture.h"
#include "ui/PlainMenuText.h"

namespace mirovan {
namespace {

// The stage's context menu over the stage model and its presenting windows.
class StageContextMenuTest : public presentingtest::PresentationFixture {
protected:
    // Builds the menu as a right-click does and runs the item called `title`.
    void choose(const QString& title) {
        QMenu menu;
        StageContextMenu{stage, device, {}, {}}.fill(menu);
        for (QAction* action : menu.actions())
            if (action->text() == plainMenuText(title)) {
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no item " << title.toStdString();
    }
    // A look far from the defaults in everything, the phone's place and size among them.
    static Appearance customLook() {
        Appearance look;
        look.backgroundKind = BackgroundKind::color;
        look.color = {0.8, 0.2, 0.1, 1};
        look.shadowIntensity = 0.1;
        look.canvasAspect = CanvasAspect::square;
        look.ambientIntensity = 0.3;
        look.genericFrame.bezel = 20;
        look.zoomDepth = 2.5;
        look.recordsWebcam = true;
        look.webcam.size = 0.35;
        look.stagePhoneScale = 0.6;
        look.stagePhoneOffset = {0.2, -0.1};
        look.floatingScreenLength = 500;
        return look;
    }

    StageModel stage{services()};
    PresentationController presentation{stage};
};

// "Reset Position & Size" puts back the phone's place and size and nothing else of the
// look: on the stage its offset and scale, while it floats only the floating window's size.
TEST_F(StageContextMenuTest, ResetPositionAndSizeResetsOnlyThePhonesPlaceAndSize) {
    const Appearance custom = customLook();
    appearance.setValue(custom);
    choose(QStringLiteral("Reset Position & Size"));
    Appearance expected = custom;
    expected.stagePhoneOffset = {0, 0};
    const Appearance defaults;
    expected.stagePhoneScale = defaults.stagePhoneScale;
    EXPECT_EQ(appearance.value(), expected);

    stage.floatPhone();
    ASSERT_NE(presentation.floatingController(), nullptr);
    appearance.setValue(custom);
    choose(QStringLiteral("Reset Position & Size"));
    expected = custom;
    expected.floatingScreenLength.reset();
    EXPECT_EQ(appearance.value(), expected) << "the stage phone keeps its place while the phone floats";
}

}  // namespace
}  // namespace mirovan
