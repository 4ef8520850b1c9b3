// Captions: adding them on the timeline, their style, the drawn box, and captions from speech.
#include "editor/model/EditorCaptions.h"

#include <gtest/gtest.h>

#include "editor/model/BlockEditingSupport.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"
#include "fakes/FakeTranscriber.h"

namespace mirovan {
namespace {

using namespace editortest;

// Draws nothing; its caption box stands a tenth of the edited time asked about across.
class CaptionBoxPipeline final : public EmptyFramesPipeline {
public:
    // The time asked about comes back as the box's x, so a test can tell which clock the caller
    // used: 3 gives x 0.3, 6 would give 0.6.
    std::optional<Rect> captionRect(double t) const override { return Rect{{t / 10, 0.8}, {0.2, 0.1}}; }
};

class EditorCaptionsTest : public BlockEditingTest {
protected:
    // Opens an editor over a recording of `duration` seconds and leaves it in `model`, which the
    // tests read. Without `withPipeline` no renderer is set up, which is itself a case: the
    // caption box then has no source.
    std::shared_ptr<EditorModel> open(double duration = 30, bool withPipeline = false) {
        EditorServices services(main);
        services.transcriber = transcriber;
        if (withPipeline) {
            services.makePipeline = [](const ProjectContent&) { return std::make_unique<CaptionBoxPipeline>(); };
            services.displayLink = TimedDisplayLink::factory(main, [] { return 60.0; });
        }
        return openWith(services, duration);
    }

    // Shared with the services, so a test can settle `speech` after the editor has asked for it
    // and count the requests it made.
    std::shared_ptr<FakeTranscriber> transcriber = std::make_shared<FakeTranscriber>();
};

// The free time is measured from the playhead to the next caption's start. A new caption is at
// most 2 seconds long, is cut where the next one begins, and is refused when too little is left or
// the playhead is inside a caption.
TEST_F(EditorCaptionsTest, AddingCaptionsNeedsMoreThanThreeTenthsFree) {
    open(30);
    const CaptionLine next = captionAt(5.3, 7);
    set([&](ProjectEdits& e) {
        // Each case below replaces this caption and takes over only its id.
        e.captions = {next};
        e.showsCaptions = false;
    });
    struct Case {
        double nextStart;
        double at;
        // Empty when nothing may be added.
        std::optional<double> addedEnd;
    };
    // With the playhead at 5, a next start of 5.3 leaves just three tenths and is refused, while
    // 5.31 leaves room for a caption from 5 to 5.31. A next start of 9 allows the full 2 seconds,
    // to 7. 9.5 is inside the caption from 9 to 11, and 29.75 has only 0.15 left before 29.9.
    const std::vector<Case> cases{{5.3, 5.0, std::nullopt},
                                  {5.31, 5.0, 5.31},
                                  {9, 5.0, 7.0},
                                  {9, 9.5, std::nullopt},
                                  {29.9, 29.75, std::nullopt}};
    for (const Case& c : cases) {
        set([&](ProjectEdits& e) {
            e.captions = {CaptionLine{next.id, c.nextStart, c.nextStart + 2, ""}};
            // Switched off for each case, so that adding a caption has to switch it on again.
            e.showsCaptions = false;
        });
        model->captions().addCaptionAtPlayhead(c.at);
        if (!c.addedEnd) {
            EXPECT_EQ(model->edits().captions.size(), 1u) << c.at;
            continue;
        }
        ASSERT_EQ(model->edits().captions.size(), 2u);
        // The new caption starts before its neighbour, so document order puts it at index 0.
        EXPECT_EQ(model->edits().captions[0].start, c.at);
        EXPECT_NEAR(model->edits().captions[0].end, *c.addedEnd, 1e-9);
        EXPECT_TRUE(model->edits().showsCaptions);
        EXPECT_EQ(model->selection().get(), EditorSelection::caption(model->edits().captions[0].id));
        EXPECT_DOUBLE_EQ(model->playhead().get(), c.at);
    }
    model->captions().editShowsCaptions(false);
    EXPECT_FALSE(model->captions().captionAtPlayhead());
}

// Positions are kept from 0.1 to 0.9, and one very near the middle snaps to it: 0.515 becomes 0.5,
// while 0.52 is already far enough away to stay.
TEST_F(EditorCaptionsTest, CaptionStyleEditsAreClampedAndCentred) {
    open();
    const std::vector<std::pair<double, double>> cases{{0.515, 0.5}, {0.52, 0.52}, {0.95, 0.9}, {0.0, 0.1}};
    for (const auto& [wanted, stored] : cases) {
        model->captions().editCaptionStyle(std::nullopt,
                                           [&, wanted = wanted](CaptionStyle& style) { style.horizontal = wanted; });
        EXPECT_DOUBLE_EQ(model->edits().captionStyle.horizontal, stored) << wanted;
    }
}

// The box is the renderer's at the playhead's edited time, not at the recording's time.
TEST_F(EditorCaptionsTest, TheCaptionBoxIsTheRenderersAtThePlayhead) {
    open(10);
    EXPECT_FALSE(model->captions().captionFrameAtPlayhead());
    open(10, true);
    set([](ProjectEdits& e) {
        // Edited time 3 is one second into the second slice, which is recording time 6. The
        // expected x of 0.3 therefore comes from the edited time; the recording's time would give
        // 0.6.
        e.slices = {{Uuid::random(), 0, 2, 1, false, false}, {Uuid::random(), 5, 10, 1, false, false}};
    });
    model->setPlayhead(3);
    const auto frame = model->captions().captionFrameAtPlayhead();
    ASSERT_TRUE(frame);
    EXPECT_DOUBLE_EQ(frame->origin.x, 0.3);
}

TEST_F(EditorCaptionsTest, TranscriptionReplacesCaptionsInOneStepOrSaysWhyNot) {
    open(10);
    // Its text is empty, which tells it apart from the transcribed "hello" and shows what undo
    // brings back.
    model->captions().addCaptionAtPlayhead(1);
    model->captions().transcribeCaptions();
    EXPECT_TRUE(model->captions().isTranscribing().get());
    model->captions().transcribeCaptions();  // one at a time
    // Settling the answer changes nothing yet; the captions are replaced when the main executor
    // runs.
    transcriber->speech.setValue(std::vector<CaptionLine>{{Uuid::random(), 3, 4, "hello"}});
    main.runUntilIdle();
    EXPECT_EQ(transcriber->requests, 1);
    EXPECT_FALSE(model->captions().isTranscribing().get());
    ASSERT_EQ(model->edits().captions.size(), 1u);
    EXPECT_EQ(model->edits().captions[0].text, "hello");
    model->undo();
    EXPECT_EQ(model->edits().captions[0].text, "");

    // A fresh answer for the second request, as the first one is already settled.
    transcriber->speech = {};
    model->captions().transcribeCaptions();
    transcriber->speech.setException(std::make_exception_ptr(TranscriberError(TranscriberError::Kind::noSpeech)));
    main.runUntilIdle();
    EXPECT_EQ(model->captions().transcriptionError().get(), "No speech was found in the microphone track.");
    // A failed transcription leaves the existing captions in place.
    EXPECT_EQ(model->edits().captions[0].text, "");
}

}  // namespace
}  // namespace mirovan
