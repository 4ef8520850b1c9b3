// The still preview of a real recording marks the selected smart mask with its ring and
// leaves out the mask being followed.
#include <gtest/gtest.h>

#include "editor/window/EditorView.h"
#include "editor/window/EditorWindowTestSupport.h"
#include "media/project/RecordedProject.h"
#include "model/mask/SmartMaskFrames.h"

namespace mirovan {
namespace {

class SelectionRingPreviewTest : public ::testing::Test, protected editortest::WindowFixture {
protected:
    SelectionRingPreviewTest()
        : bundle(test::makeRecordedProject(folder.path(), "Ringed", 1, false)), window(services(), bundle.url()) {
        window.resize(1320, 880);
        window.show();
        executor.runUntil([&] { return editor().placement().has_value(); });
    }
    EditorModel& editor() { return *window.model(); }

    // A smart mask over the square 0.2…0.4 across and 0.2…0.3 down the video on every
    // frame: clear of the pointer resting in the middle.
    MaskRegion smartSquare() {
        SmartMaskFrames frames;
        frames.side = 256;
        for (int k = 0; k < 30; ++k) {
            frames.times.push_back(k / 30.0);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x) {
                    const double cx = (x + 0.5) / 256, cy = (y + 0.5) / 256;
                    frames.pixels.push_back(cx > 0.2 && cx < 0.4 && cy > 0.2 && cy < 0.3 ? 255 : 0);
                }
        }
        const std::vector<uint8_t> encoded = frames.encodedData();
        MaskRegion mask;
        mask.end = 1;
        mask.style = MaskStyle::redact;
        mask.strength = 1;
        mask.roundness = 0;
        mask.rect = {{0.2, 0.2}, {0.2, 0.1}};
        mask.shapeFile = bundle.writeSmartMask(std::string(encoded.begin(), encoded.end()));
        return mask;
    }
    // The preview's pixel at a point of the phone video (0…1 across it), moved `dx`
    // pixels across.
    QColor videoPixel(double x, double y, double dx = 0) {
        const auto& image = editor().stillPreview().preview();
        const auto placement = editor().placement();
        if (!image || !placement)
            return {};
        const double scale = image->width() / placement->stage.width;
        const Rect& video = placement->phone;
        return image->pixelColor(int((video.minX() + x * video.width()) * scale + dx),
                                 int((video.minY() + y * video.height()) * scale));
    }
    // Waits for a still whose pixel at (x, y) passes `test`.
    bool showsUntil(double x, double y, double dx, const std::function<bool(const QColor&)>& test) {
        return executor.runUntil([&] { return test(videoPixel(x, y, dx)); }, std::chrono::seconds(20));
    }

    ProjectBundle bundle;
    EditorWindow window;
};

bool isRecorded(const QColor& c) {
    return std::abs(c.red() - test::kRecordedColour.red()) < 16 && std::abs(c.green() - test::kRecordedColour.green()) < 16 &&
           std::abs(c.blue() - test::kRecordedColour.blue()) < 16;
}
bool isRedacted(const QColor& c) { return c.isValid() && c.red() < 60 && c.green() < 60 && c.blue() < 60; }
// The ring's orange laid over the recording.
bool isRing(const QColor& c) { return c.red() > 215 && c.green() > 100 && c.blue() < 60; }

TEST_F(SelectionRingPreviewTest, TheSelectedSmartMaskIsRingedAndTheFollowedOneLeftOut) {
    const MaskRegion mask = smartSquare();
    editor().edit(std::nullopt, [&](ProjectEdits& e) { e.masks = {mask}; });
    editor().setPlayhead(0.5);
    // The ring lies in the few pixels right of the square's edge, if anywhere.
    const auto ringed = [&] {
        for (int dx = -3; dx <= 8; ++dx)
            if (isRing(videoPixel(0.4, 0.25, dx)))
                return true;
        return false;
    };
    ASSERT_TRUE(showsUntil(0.3, 0.25, 0, isRedacted)) << videoPixel(0.3, 0.25).name().toStdString();
    EXPECT_FALSE(ringed());

    editor().setSelection(EditorSelection::mask(mask.id));
    ASSERT_TRUE(executor.runUntil(ringed, std::chrono::seconds(20)));
    EXPECT_TRUE(isRedacted(videoPixel(0.3, 0.25)));
    EXPECT_TRUE(isRecorded(videoPixel(0.6, 0.25))) << videoPixel(0.6, 0.25).name().toStdString();

    // While it is followed, its region shows the recording and no ring.
    editor().following().setMaskTracking(MaskTracking{mask.id, 0.1, MaskMotionMode::shape, 0, 1});
    ASSERT_TRUE(showsUntil(0.3, 0.25, 0, isRecorded)) << videoPixel(0.3, 0.25).name().toStdString();
    EXPECT_FALSE(ringed());
}

}  // namespace
}  // namespace mirovan
