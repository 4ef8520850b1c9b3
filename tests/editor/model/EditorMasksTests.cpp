// The editor's own mask operations: adding a mask, editing it by hand, stepping through
// its guessed moments, and where masks and the shape a follow works on show in the preview.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/model/MaskEditingSupport.h"
#include "model/mask/MaskTrack.h"

namespace mirovan {
namespace {

using namespace editortest;

// Maps the video onto the whole stage like PlainPipeline, with the phone screen's
// corners rounded by 5 % of the stage width.
class RoundedPipeline final : public EmptyFramesPipeline {
public:
    std::optional<PhonePlacement> placement() const override {
        return PhonePlacement{{1000, 600}, {{0, 0}, {1000, 600}}};
    }
    std::optional<double> screenCornerShare() const override { return 0.05; }
};

class EditorMasksTest : public ::testing::Test, protected MaskEditing {
protected:
    std::shared_ptr<EditorModel> openAt(double playhead) {
        auto model = open();
        model->setPlayhead(playhead);
        main.runUntilIdle();
        return model;
    }
    // An editor with `pipeline` (none: no renderer) and, when `analyses`, the faked analysis.
    std::shared_ptr<EditorModel> openWith(std::function<std::unique_ptr<FramePipeline>()> pipeline, bool analyses) {
        EditorServices services(main);
        if (pipeline)
            services.makePipeline = [pipeline](const ProjectContent&) { return pipeline(); };
        services.displayLink = TimedDisplayLink::factory(main, [] { return 60.0; });
        services.smartMaskSetup = setup;
        if (analyses)
            services.maskAnalysis = analysis;
        auto model = EditorModel::open(bundle, services);
        main.runUntilIdle();
        return model;
    }
    static MaskRegion maskAt(Rect rect, double start = 0, double end = 10) {
        MaskRegion mask;
        mask.start = start;
        mask.end = end;
        mask.rect = rect;
        return mask;
    }
    std::string writeShapeFile(const Rect& box) {
        const std::vector<uint8_t> data = framesOver(framesEvery(2, 8, 0.5), box).encodedData();
        return bundle.writeSmartMask(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    }
};

void expectNear(const Rect& a, const Rect& b, double tolerance = 1e-9) {
    EXPECT_NEAR(a.minX(), b.minX(), tolerance);
    EXPECT_NEAR(a.minY(), b.minY(), tolerance);
    EXPECT_NEAR(a.width(), b.width(), tolerance);
    EXPECT_NEAR(a.height(), b.height(), tolerance);
}

TEST_F(EditorMasksTest, WithoutModelsAddingAMaskInsertsAPlainOneAndOffersTheSetup) {
    auto model = openAt(39);
    setup->setInstalled(false);
    model->masks().addMaskAtPlayhead(MaskStyle::pixelate);
    ASSERT_EQ(model->edits().masks.size(), 1u);
    const MaskRegion& mask = model->edits().masks[0];
    EXPECT_EQ(mask.start, 37);  // moved back to fit the 40 s recording
    EXPECT_EQ(mask.end, 40);
    EXPECT_EQ(mask.style, MaskStyle::pixelate);
    EXPECT_FALSE(model->picking().maskPicking().get());
    EXPECT_EQ(model->following().smartMaskOffer().get(), mask.id);
}

TEST_F(EditorMasksTest, WithModelsAddingAMaskOpensAPickAtThePlayheadAndEndsTheSelection) {
    auto model = open();
    const MaskRegion other = maskAt({{0.1, 0.1}, {0.2, 0.2}});
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks = {other}; });
    model->setSelection(EditorSelection::mask(other.id));
    model->setPlayhead(12);
    ASSERT_EQ(model->masks().selectedMask()->id, other.id);
    model->masks().addMaskAtPlayhead(MaskStyle::blur);
    const auto& pick = model->picking().maskPicking().get();
    ASSERT_TRUE(pick);
    EXPECT_FALSE(pick->maskID);  // a new mask, added only when the pick is done
    EXPECT_EQ(pick->style, MaskStyle::blur);
    EXPECT_EQ(pick->prompt.time, 12);
    EXPECT_FALSE(model->selection().get());
    EXPECT_FALSE(model->masks().selectedMask());
    EXPECT_EQ(model->edits().masks.size(), 1u);
    EXPECT_FALSE(model->following().smartMaskOffer().get());
}

TEST_F(EditorMasksTest, ClickingThePreviewSelectsTheTopmostMaskUnderThePoint) {
    auto model = open();
    const MaskRegion lower = maskAt({{0.1, 0.1}, {0.5, 0.5}});
    const MaskRegion upper = maskAt({{0.4, 0.4}, {0.3, 0.3}});
    const MaskRegion later = maskAt({{0, 0}, {1, 1}}, 5, 10);  // not shown at the playhead
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks = {lower, upper, later}; });
    model->setPlayhead(1);
    struct Case {
        double x, y;
        std::optional<Uuid> selected;
    };
    const std::vector<Case> cases{
        {0.5, 0.5, upper.id},  // both: the later in the list
        {0.2, 0.2, lower.id},  // only the lower one
        {0.6, 0.2, std::nullopt},  // on the lower one's maximum edge, which is outside it
        {0.95, 0.95, std::nullopt},
    };
    for (const Case& c : cases) {
        model->masks().selectMaskAt(c.x, c.y);
        const auto& selection = model->selection().get();
        EXPECT_EQ(selection ? std::optional(selection->id) : std::nullopt, c.selected) << c.x;
    }
    // Zoomed in 2× on (0.25, 0.25): the centre of the picture is that stage point.
    model->stillPreview().showFrame(std::nullopt, StageCamera{{0.25, 0.25}, 2});
    model->masks().selectMaskAt(0.5, 0.5);
    ASSERT_TRUE(model->selection().get());
    EXPECT_EQ(model->selection().get()->id, lower.id);
}

TEST_F(EditorMasksTest, AMasksShapeAtThePlayheadIsItsFramesBoundsOrItsRectangleWhileItShows) {
    auto model = openAt(3);
    const Rect box{{0.2, 0.2}, {0.2, 0.1}};
    MaskRegion smart = maskAt({{0.6, 0.6}, {0.3, 0.3}}, 2, 8);
    smart.shapeFile = writeShapeFile(box);
    const MaskRegion plain = maskAt({{0.1, 0.5}, {0.3, 0.2}}, 2, 8);
    const MaskRegion later = maskAt({{0.1, 0.5}, {0.3, 0.2}}, 5, 8);
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks = {smart, plain, later}; });
    const auto shape = model->masks().maskShapeAtPlayhead(smart);
    ASSERT_TRUE(shape);
    expectNear(*shape, box, 1.0 / 128);  // the frames' cells are 1/256 of the picture
    EXPECT_EQ(model->masks().maskShapeAtPlayhead(plain), plain.rect);
    EXPECT_FALSE(model->masks().maskShapeAtPlayhead(later));

    auto unrendered = openWith(nullptr, true);
    unrendered->setPlayhead(3);
    EXPECT_FALSE(unrendered->masks().maskShapeAtPlayhead(plain));
}

TEST_F(EditorMasksTest, DraggingAFrameSetsItOrMovesTheTrackAsOneUndoStepPerDrag) {
    auto model = openAt(1);
    MaskRegion smart = maskAt({{0.1, 0.1}, {0.2, 0.2}});
    smart.shapeFile = writeShapeFile({{0.1, 0.1}, {0.2, 0.2}});
    smart.shapePrompt = SmartMaskPrompt{1, smart.rect, {}, {}};
    MaskRegion tracked = maskAt({{0.1, 0.1}, {0.2, 0.2}});
    tracked.track = MaskKeys{{1, {{0.1, 0.1}, {0.2, 0.2}}, false}, {9, {{0.5, 0.5}, {0.2, 0.2}}, false}};
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks = {smart, tracked}; });
    const int undoSteps = int(model->history().undoStack.size());

    // A hand-set frame replaces the smart shape; the drag's steps make one undo step.
    model->masks().dragMaskFrame(smart.id, {{0.3, 0.3}, {0.2, 0.2}}, false);
    model->masks().dragMaskFrame(smart.id, {{0.4, 0.3}, {0.2, 0.2}}, false);
    const MaskRegion dragged = *find(*model, smart.id);
    expectNear(dragged.rect, {{0.4, 0.3}, {0.2, 0.2}});
    EXPECT_FALSE(dragged.shapeFile);
    EXPECT_FALSE(dragged.shapePrompt);
    EXPECT_EQ(int(model->history().undoStack.size()), undoSteps + 1);
    model->undo();
    EXPECT_EQ(*find(*model, smart.id), smart);

    // A tracked mask moved as a whole takes its far key along.
    model->masks().dragMaskFrame(tracked.id, {{0.2, 0.1}, {0.2, 0.2}}, true);
    const MaskRegion moved = *find(*model, tracked.id);
    ASSERT_EQ(moved.track.size(), 2u);
    expectNear(moved.track[0].rect, {{0.2, 0.1}, {0.2, 0.2}});
    expectNear(moved.track[1].rect, {{0.6, 0.5}, {0.2, 0.2}});

    auto unrendered = openWith(nullptr, true);
    unrendered->edit(std::nullopt, [&](ProjectEdits& e) { e.masks = {tracked}; });
    unrendered->masks().dragMaskFrame(tracked.id, {{0.2, 0.1}, {0.2, 0.2}}, true);
    EXPECT_EQ(unrendered->edits().masks[0], tracked);
}

TEST_F(EditorMasksTest, StepsThroughTheGuessedMomentsAroundThePlayheadAndConfirmsThemOneByOne) {
    auto model = open();
    MaskRegion mask = maskAt({{0.1, 0.1}, {0.2, 0.2}}, 1, 8);
    mask.track = MaskKeys{{1, mask.rect, false}, {2, mask.rect, true}, {2.1, mask.rect, true},
                          {3, mask.rect, false}, {5, mask.rect, true}, {7.9, mask.rect, false}};
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks = {mask}; });
    struct Case {
        double playhead;
        bool forward;
        double lands;
    };
    const std::vector<Case> cases{
        {0, true, 2},     {2, true, 5},  {5, true, 2},  // past the last it starts over
        {6, false, 5},    {5, false, 2}, {2, false, 5},  // before the first it goes round to the last
        {2.005, true, 5},  // within 0.01 s of a moment counts as on it
    };
    for (const Case& c : cases) {
        model->setPlayhead(c.playhead);
        model->masks().stepToMaskMoment(mask, c.forward);
        EXPECT_NEAR(model->playhead().get(), c.lands, 1e-9) << c.playhead << (c.forward ? " forward" : " back");
    }

    // Confirming the moment at 2 accepts its whole run and goes on to the next one.
    model->setPlayhead(0);
    model->masks().confirmMaskMoment(mask.id, 2);
    const MaskRegion confirmed = *find(*model, mask.id);
    EXPECT_EQ(MaskTrack::guessStarts(confirmed), std::vector<double>{5});
    EXPECT_NEAR(model->playhead().get(), 5, 1e-9);
    // The last one confirmed, the playhead stays.
    model->masks().confirmMaskMoment(mask.id, 5);
    EXPECT_TRUE(MaskTrack::guessStarts(*find(*model, mask.id)).empty());
    EXPECT_NEAR(model->playhead().get(), 5, 1e-9);
}

TEST_F(EditorMasksTest, MasksWhoseFramesFileCannotBeReadAreMissingTheirTrackingData) {
    const std::string readable = writeShapeFile({{0.2, 0.2}, {0.2, 0.1}});
    const std::string linked = "22222222-2222-2222-2222-222222222222.smartmask";
    std::filesystem::create_symlink(bundle.masksFolder() / readable, bundle.masksFolder() / linked);
    MaskRegion plain = maskAt({{0.1, 0.1}, {0.2, 0.2}});
    MaskRegion kept = plain, lost = plain, link = plain;
    kept.id = Uuid::random(), lost.id = Uuid::random(), link.id = Uuid::random();
    kept.shapeFile = readable;
    lost.shapeFile = "11111111-1111-1111-1111-111111111111.smartmask";
    link.shapeFile = linked;
    const std::vector<MaskRegion> masks{plain, lost, kept, link};

    // With the analysis the frames must load, without it the file must be there; either
    // way a bundle's file is read as a regular file only, so a link in its place is lost.
    for (const bool analyses : {true, false}) {
        auto model = openWith([] { return std::make_unique<PlainPipeline>(); }, analyses);
        model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks = masks; });
        std::vector<Uuid> missing;
        for (const MaskRegion& mask : model->masks().masksMissingTrackingData())
            missing.push_back(mask.id);
        EXPECT_EQ(missing, (std::vector<Uuid>{lost.id, link.id})) << (analyses ? "analysed" : "unanalysed");
    }
}

TEST_F(EditorMasksTest, RecordingRectanglesAndTheScreenShowInThePreviewUnderTheCameraOnShow) {
    auto model = openWith([] { return std::make_unique<RoundedPipeline>(); }, true);
    const Rect rect{{0.25, 0.25}, {0.1, 0.2}};
    expectNear(*model->masks().previewRectForVideo(rect), rect);
    auto screen = model->masks().previewScreenGeometry({200, 100});
    ASSERT_TRUE(screen);
    expectNear(screen->frame, {{0, 0}, {200, 100}});
    EXPECT_NEAR(screen->radius, 10, 1e-9);

    // Zoomed in 2× on (0.25, 0.25): that point is the preview's centre and all doubles.
    model->stillPreview().showFrame(std::nullopt, StageCamera{{0.25, 0.25}, 2});
    expectNear(*model->masks().previewRectForVideo(rect), {{0.5, 0.5}, {0.2, 0.4}});
    screen = model->masks().previewScreenGeometry({200, 100});
    ASSERT_TRUE(screen);
    expectNear(screen->frame, {{0, 0}, {400, 200}});
    EXPECT_NEAR(screen->radius, 20, 1e-9);

    // PlainPipeline has no rounded screen; without a renderer there is neither.
    EXPECT_TRUE(open()->masks().previewRectForVideo(rect));
    EXPECT_FALSE(open()->masks().previewScreenGeometry({200, 100}));
    auto unrendered = openWith(nullptr, true);
    EXPECT_FALSE(unrendered->masks().previewRectForVideo(rect));
    EXPECT_FALSE(unrendered->masks().previewScreenGeometry({200, 100}));
}

TEST_F(EditorMasksTest, TheWorkingShapeIsOffFrameWhenItStandsAwayFromThePlayhead) {
    auto model = openAt(4);
    EXPECT_FALSE(model->masks().workingShapeIsOffFrame());  // no shape
    model->following().setMaskWorkingShape(MaskWorkingShape{{{0.1, 0.1}, {0.2, 0.2}}, 4, {}, 0});
    EXPECT_FALSE(model->masks().workingShapeIsOffFrame());
    model->setPlayhead(4.01);
    EXPECT_FALSE(model->masks().workingShapeIsOffFrame());  // within 0.02 s
    model->setPlayhead(4.5);
    EXPECT_TRUE(model->masks().workingShapeIsOffFrame());
}

}  // namespace
}  // namespace mirovan
