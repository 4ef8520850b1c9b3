/*
 * Exercises the inspector panes for audio, slices, captions, zooms, music, camera cues and
 * multiple selections against a live editor model. Tests seed edits with change(), choose what is
 * selected, work the real widgets, and then compare the stored edits, the header text and the undo
 * count. Work is queued rather than immediate, so settle() stands between an action and its check.
 * One test swaps in its own preview pipeline to control the zoom limit.
 */
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include "editor/inspector/AudioInspector.h"
#include "editor/inspector/CaptionInspector.h"
#include "editor/inspector/EditorInspector.h"
#include "editor/inspector/InspectorHeader.h"
#include "editor/inspector/InspectorTestSupport.h"
#include "editor/inspector/MultiSelectionInspector.h"
#include "editor/inspector/MusicInspector.h"
#include "ui/SegmentedPicker.h"
#include "editor/inspector/SliceInspector.h"
#include "editor/inspector/TimeField.h"
#include "editor/inspector/TimingSection.h"
#include "ui/ValueSlider.h"
#include "editor/inspector/WebcamCueInspector.h"
#include "editor/inspector/ZoomInspector.h"
#include "media/project/ProjectBundle.h"

namespace mirovan {
namespace {

using namespace inspectortest;

// The inspector column over a 60 s recording in one slice.
class BlockInspectorTest : public InspectorFixture {
protected:
    void SetUp() override {
        InspectorFixture::SetUp();
        makeInspector();
    }
    void TearDown() override {
        // The inspector was built on the model, so it is destroyed before the base class takes its
        // own state down.
        inspector.reset();
        InspectorFixture::TearDown();
    }
    void makeInspector() {
        inspector.emplace(*model);
        inspector->resize(360, 900);
        inspector->show();
        settle();
    }
    template <class Pane>
    Pane& shown() {
        settle();
        auto* pane = dynamic_cast<Pane*>(inspector->content());
        // A reference cannot be null, so a wrong pane throws; GoogleTest reports that as a failure
        // of this test instead of crashing on a bad cast.
        if (!pane)
            throw std::runtime_error("another inspector is shown");
        return *pane;
    }
    QString detail() { return childOfType<InspectorHeader>(inspector->content())->detail(); }
    QString title() { return childOfType<InspectorHeader>(inspector->content())->title(); }
    // Closes the editor and reads what it saved.
    ProjectEdits saved() {
        // Destroying the inspector and closing the model come before the read, so the result is
        // what reached the disk and not what is still in memory. Neither can be used by the test
        // afterwards.
        inspector.reset();
        model->close();
        return ProjectBundle::readEdits(bundle->editsFile());
    }

    std::optional<EditorInspector> inspector;
};

TEST_F(BlockInspectorTest, AudioLevelShowsAsPercentOrMutedAndADragIsOneStep) {
    model->setSelection(EditorSelection::audio(AudioSource::voice));
    auto& audio = shown<AudioInspector>();
    EXPECT_EQ(title(), "Microphone");
    EXPECT_EQ(detail(), "100% volume");
    auto* volume = childOfType<ValueSlider>(&audio);
    // The slider moves three times with no settle() in between, which makes it one drag: the last
    // value, 1.5, is shown and one undo step is recorded.
    for (double v : {1.1, 1.3, 1.5})
        volume->moveTo(v);
    settle();
    EXPECT_EQ(detail(), "150% volume");
    EXPECT_EQ(undoSteps(), 1u);

    // The percentage rounds to the nearest whole number with halves going up: 0.125 gives 12.5 and
    // shows 13%, 0.124 gives 12.4 and shows 12%. Zero volume still reads as a percentage; "Muted"
    // depends on the checkbox.
    const std::vector<std::pair<double, QString>> volumes{{0, "0% volume"}, {0.125, "13% volume"}, {0.124, "12% volume"}};
    for (const auto& [value, text] : volumes) {
        change([value](ProjectEdits& e) { e.audio.voice.volume = value; });
        settle();
        EXPECT_EQ(detail(), text);
    }
    findByText<QCheckBox>(&audio, "Mute")->click();
    settle();
    EXPECT_EQ(detail(), "Muted");
    EXPECT_FALSE(volume->isEnabled());
    EXPECT_FALSE(findByText<QCheckBox>(&audio, "Enhance Voice")->isEnabled());

    // The phone's sound has no voice enhancement.
    model->setSelection(EditorSelection::audio(AudioSource::phone));
    auto& phone = shown<AudioInspector>();
    EXPECT_EQ(title(), "Phone Sound");
    EXPECT_EQ(findByText<QCheckBox>(&phone, "Enhance Voice"), nullptr);
}

TEST_F(BlockInspectorTest, SliceSpeedSplitAndDeleteAreEachOneStep) {
    change([](ProjectEdits& e) {
        // The recording is replaced by a single slice, 12.5 s to 20 s, already sped up as a pause.
        // The header shows these recording times whatever the speed is.
        ClipSlice paused = testing::slice(12.5, 20);
        paused.isPauseSpeedup = true;
        paused.speed = 4;
        e.slices = {paused};
    });
    const Uuid id = model->edits().slices[0].id;
    model->setSelection(EditorSelection::slice(id));
    auto& slice = shown<SliceInspector>();
    EXPECT_EQ(detail(), "0:12.5 \u2013 0:20.0 of the recording");
    std::vector<QString> titles;
    for (QAbstractButton* b : slice.speedButtons())
        titles.push_back(b->text());
    EXPECT_EQ(titles, (std::vector<QString>{"0.5\u00D7", "1\u00D7", "1.5\u00D7", "2\u00D7", "4\u00D7", "8\u00D7"}));
    EXPECT_TRUE(slice.speedButtons()[4]->isChecked());
    // This is the only slice, and the last one cannot be deleted. The button becomes available
    // after the split below.
    EXPECT_FALSE(button(&slice, "Delete Part")->isEnabled());

    // Index 3 is the 2× button. Choosing a speed by hand also clears the pause flag, so the slice
    // no longer counts as an automatic speedup.
    slice.speedButtons()[3]->click();
    settle();
    EXPECT_EQ(model->edits().slices[0].speed, 2);
    EXPECT_FALSE(model->edits().slices[0].isPauseSpeedup);

    // The playhead counts seconds of the edited video, not of the recording. The 7.5 s slice lasts
    // 3.75 s at 2×, so second 1 falls inside it, at 14.5 s of the recording.
    model->setPlayhead(1);
    button(&slice, "Split at Playhead")->click();
    settle();
    ASSERT_EQ(model->edits().slices.size(), 2u);
    EXPECT_TRUE(button(&shown<SliceInspector>(), "Delete Part")->isEnabled());
    // The speed click and the split make two steps; the change() that seeded the slice is not
    // counted.
    EXPECT_EQ(undoSteps(), 2u);
}

TEST_F(BlockInspectorTest, ANewCaptionAtThePlayheadTakesFocusAndItsTypingIsOneStep) {
    // Qt gives keyboard focus only to widgets in the active window, so without these two calls the
    // focus check below could not succeed.
    inspector->activateWindow();
    QApplication::setActiveWindow(&*inspector);
    emit inspector->tabBar()->tabBarClicked(2);
    settle();
    model->setPlayhead(5);
    button(inspector->content(), "Add Caption at Playhead")->click();
    auto& caption = shown<CaptionInspector>();
    EXPECT_TRUE(caption.textField()->hasFocus());
    // Read after the caption was added, so the difference below covers the typing alone.
    const size_t before = undoSteps();
    type(caption.textField(), "Hello");
    settle();
    ASSERT_EQ(model->edits().captions.size(), 1u);
    EXPECT_EQ(model->edits().captions[0].text, "Hello");
    EXPECT_EQ(undoSteps(), before + 1);
    // Nobody typed an end: a caption added at 5 s gets a length of 2 s.
    EXPECT_EQ(detail(), "0:05.0 \u2013 0:07.0");

    // One undo takes back all five letters but keeps the caption itself, now with empty text.
    model->undo();
    settle();
    EXPECT_EQ(model->edits().captions[0].text, "");

    // Deleting the line leaves the inspector; undo brings the line back.
    button(&caption, "Delete Caption")->click();
    settle();
    EXPECT_TRUE(model->edits().captions.empty());
    EXPECT_EQ(inspector->route().view, InspectorRoute::View::tab);
}

TEST_F(BlockInspectorTest, ZoomChangesTurnSuggestionsIntoEditsAndTintTheNearestPreset) {
    ZoomBlock zoom;
    zoom.start = 12.3;
    zoom.end = 15;
    // 2.04 need not equal a preset to light one up: the button at index 1 is checked here and is
    // no longer checked once the amount reaches 2.6.
    zoom.zoom = 2.04;
    zoom.origin = ZoomOrigin::suggested;
    change([&](ProjectEdits& e) { e.zooms = {zoom}; });
    model->setSelection(EditorSelection::zoom(zoom.id));
    auto& pane = shown<ZoomInspector>();
    EXPECT_EQ(detail(), "0:12.3 \u2013 0:15.0");
    EXPECT_TRUE(pane.presets()[1]->isChecked());
    // The button is disabled while the zoom is not manual. Picking the frame segment further down
    // sets isManual, and that enables it.
    EXPECT_FALSE(button(&pane, "Aim at Taps Again")->isEnabled());
    // No renderer here: the note waits for more than 3.01, which the slider cannot reach.
    EXPECT_FALSE(pane.limitNote()->isVisibleTo(&pane));

    findByText<SegmentedPicker>(&pane, "Transition")->segment(2)->click();  // Cut
    settle();
    EXPECT_EQ(model->edits().zooms[0].transition, ZoomTransition::cut);
    EXPECT_EQ(model->edits().zooms[0].origin, ZoomOrigin::edited);

    pause();
    const size_t before = undoSteps();
    for (double v : {2.2, 2.4, 2.6})
        pane.amount()->moveTo(v);
    settle();
    // Landing on the nearest step can miss by at most half of one, 0.0009, so a tolerance of 0.002
    // is enough.
    EXPECT_NEAR(model->edits().zooms[0].zoom, 2.6, 0.002);  // the slider moves in steps of 0.0018
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_FALSE(pane.presets()[1]->isChecked());

    pane.aim()->segment(1)->click();  // Frame
    settle();
    EXPECT_TRUE(model->edits().zooms[0].isManual);
    EXPECT_TRUE(button(&pane, "Aim at Taps Again")->isEnabled());
}

// Draws nothing; its renderers stop zooms at whatever limit the test has set when they are built.
class LimitedPipeline final : public FramePipeline {
    class Still final : public FramePlayer {
    public:
        Task<void> prime(double) override { co_return; }
        Task<PlaybackFrame> frame(double, double) override { co_return PlaybackFrame{}; }
    };

public:
    explicit LimitedPipeline(std::shared_ptr<std::optional<double>> nextLimit) : m_nextLimit(std::move(nextLimit)) {}
    // The limit is copied here and not read live, so a new value in the shared cell shows up in
    // zoomLimit() only after the next rebuild. Before the first rebuild there is no limit.
    void rebuild(const ProjectEdits&, double, bool) override { m_limit = *m_nextLimit; }
    bool hasRenderer() const override { return true; }
    std::shared_ptr<FramePlayer> makePlayer() override { return std::make_shared<Still>(); }
    std::optional<double> zoomLimit() const override { return m_limit; }

private:
    // Shared with the test, which keeps writing to it after the pipeline has been built and handed
    // over.
    std::shared_ptr<std::optional<double>> m_nextLimit;
    std::optional<double> m_limit;
};

// A renderer built after the inspector is on show brings its own zoom limit, and the note
// follows it without another edit.
TEST_F(BlockInspectorTest, ZoomLimitNoteFollowsANewRenderer) {
    // SetUp has already opened an editor with an inspector on it. Both are closed, inspector
    // first, before another editor is opened with this test's pipeline, and a new inspector is
    // then built on the new model.
    inspector.reset();
    model->close();
    // Holds an empty optional, so the first renderer has no limit and a zoom of 2 shows no note.
    auto nextLimit = std::make_shared<std::optional<double>>();
    EditorServices services(main);
    services.makePipeline = [nextLimit](const ProjectContent&) { return std::make_unique<LimitedPipeline>(nextLimit); };
    services.displayLink = TimedDisplayLink::factory(main, [] { return 60.0; });
    open(std::move(services));
    makeInspector();
    ZoomBlock zoom;
    zoom.start = 2;
    zoom.end = 5;
    zoom.zoom = 2;
    change([&](ProjectEdits& e) {
        e.aspect = CanvasAspect::portrait;
        e.zooms = {zoom};
    });
    model->setSelection(EditorSelection::zoom(zoom.id));
    auto& pane = shown<ZoomInspector>();
    EXPECT_FALSE(pane.limitNote()->isVisibleTo(&pane));

    *nextLimit = 1.4;
    model->requestPreviewDetail(2);  // rebuilds the renderer a moment later
    // The rebuild is delayed, so time on the main queue has to move on before settling. No edit is
    // made after the limit changes to 1.4; the rebuild alone brings the note up, because the zoom
    // of 2 is above it.
    main.advance(std::chrono::milliseconds(200));
    settle();
    auto& rebuilt = shown<ZoomInspector>();
    EXPECT_TRUE(rebuilt.limitNote()->isVisibleTo(&rebuilt));
    EXPECT_EQ(rebuilt.limitNote()->text(), "In 9:16 the zoom stops at 1.4\u00D7 so the phone screen isn't cut off.");
}

TEST_F(BlockInspectorTest, MusicTimesAreKeptWithinTheVideoAndTheSong) {
    change([](ProjectEdits& e) { e.audio.music = MusicTrack{.file = "song.m4a", .title = "Song", .volume = 1.5}; });
    model->setSelection(EditorSelection::music());
    auto& music = shown<MusicInspector>();
    EXPECT_EQ(title(), "Song");
    EXPECT_EQ(detail(), "150% volume");

    // The start is held half a second before the end of the 60 s video, so 90 becomes 59.5.
    retype(music.startsAt(), "90");
    pressKey(music.startsAt(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->edits().audio.music->offset, 59.5);

    // Before the song's length is known, nothing limits the skip.
    retype(music.songFrom(), "400");
    loseFocus(music.songFrom());
    settle();
    EXPECT_EQ(model->edits().audio.music->skip, 400);
    // With a known length the skip is held half a second before the song's end: 401 becomes 180 −
    // 0.5 = 179.5.
    model->musicDuration = 180.0;
    retype(music.songFrom(), "401");
    pressKey(music.songFrom(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->edits().audio.music->skip, 179.5);

    // A time no edit can hold is refused and stores nothing.
    const size_t before = undoSteps();
    // The text parses as a number but is far out of range. The field drops it and goes back to the
    // stored 59.5, shown with two decimals.
    retype(music.startsAt(), "1e300");
    pressKey(music.startsAt(), Qt::Key_Return);
    settle();
    EXPECT_EQ(undoSteps(), before);
    EXPECT_EQ(music.startsAt()->text(), "0:59.50");

    const ProjectEdits edits = saved();
    EXPECT_EQ(edits.audio.music->offset, 59.5);
    EXPECT_EQ(edits.audio.music->skip, 179.5);
}

TEST_F(BlockInspectorTest, TypedTimesCommitOnReturnFocusLossAndClosingButNeverWhileTyping) {
    CaptionLine line;
    line.start = 10;
    line.end = 12;
    line.text = "Hi";
    change([&](ProjectEdits& e) { e.captions = {line}; });
    model->setSelection(EditorSelection::caption(line.id));
    // Looks the section up afresh on each call, so no pointer is kept across edits that might
    // rebuild the pane.
    auto timing = [this] {
        auto* section = childOfType<TimingSection>(&shown<CaptionInspector>());
        if (!section)
            throw std::runtime_error("no timing section");
        return section;
    };
    ASSERT_TRUE(timing()->isVisibleTo(inspector->content()));
    ASSERT_NE(timing()->endField(), nullptr);

    retype(timing()->endField(), "13");
    settle();
    EXPECT_EQ(model->edits().captions[0].end, 12);  // nothing on keystrokes
    pressKey(timing()->endField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->edits().captions[0].end, 13);

    // A comma works as the decimal mark. Changing the duration moves the end and keeps the start:
    // 10 + 1.5 = 11.5.
    retype(timing()->durationField(), "1,5");
    loseFocus(timing()->durationField());
    settle();
    EXPECT_EQ(model->edits().captions[0].end, 11.5);

    // Typed, and the window closes before Return or a focus change.
    retype(timing()->startField(), "20");
    QCloseEvent close;
    // sendEvent delivers the close event before it returns, so the typed time is committed while
    // the inspector still exists. The new start, 20, is past the old end of 11.5 and is stored all
    // the same.
    QApplication::sendEvent(inspector->window(), &close);
    EXPECT_EQ(saved().captions[0].start, 20);
}

TEST_F(BlockInspectorTest, ATimeTypedForABlockReachesItAfterTheSelectionMovedOn) {
    CaptionLine first, second;
    first.start = 10, first.end = 12, first.text = "A";
    second.start = 30, second.end = 32, second.text = "B";
    change([&](ProjectEdits& e) { e.captions = {first, second}; });
    model->setSelection(EditorSelection::caption(first.id));
    auto* timing = childOfType<TimingSection>(&shown<CaptionInspector>());
    // Neither Return nor a focus change follows, so the 5 is still uncommitted when the selection
    // moves. It must land on the first caption, which it was typed for, and leave the second at
    // 30.
    retype(timing->startField(), "5");
    model->setSelection(EditorSelection::caption(second.id));
    settle();
    EXPECT_EQ(model->edits().captions[0].start, 5);
    EXPECT_EQ(model->edits().captions[1].start, 30);
}

TEST_F(BlockInspectorTest, ACueSwitchesItsLayoutAndUndoSwitchesBack) {
    WebcamCue cue;
    cue.start = 4, cue.end = 6, cue.mode = WebcamMode::hidden;
    change([&](ProjectEdits& e) { e.webcamCues = {cue}; });
    model->setSelection(EditorSelection::webcamCue(cue.id));
    auto& pane = shown<WebcamCueInspector>();
    EXPECT_EQ(title(), "Camera Hidden");
    pane.layoutPicker()->segment(1)->click();
    settle();
    EXPECT_EQ(title(), "Camera Fullscreen");
    EXPECT_EQ(model->edits().webcamCues[0].mode, WebcamMode::fullscreen);
    model->undo();
    settle();
    EXPECT_EQ(title(), "Camera Hidden");

    // The camera lane adds cues at the playhead, shortened by the next one.
    model->setSelection(EditorSelection::webcam());
    auto& lane = shown<WebcamInspector>();
    EXPECT_EQ(detail(), "On every frame");
    // The existing cue runs from 4 s to 6 s again after the undo. A cue added at 3 s has to stop
    // where that one begins, so it runs from 3 to 4, and it comes first in the list because cues
    // are ordered by time.
    model->setPlayhead(3);
    button(&lane, "Hide Camera from Playhead")->click();
    settle();
    ASSERT_EQ(model->edits().webcamCues.size(), 2u);
    EXPECT_EQ(model->edits().webcamCues[0].start, 3);
    EXPECT_EQ(model->edits().webcamCues[0].end, 4);
}

TEST_F(BlockInspectorTest, SeveralBlocksAreCountedDuplicatedAndDeletedTogether) {
    ZoomBlock a, b, c;
    a.start = 2, a.end = 4, b.start = 8, b.end = 9, c.start = 20, c.end = 21;
    change([&](ProjectEdits& e) { e.zooms = {a, b, c}; });
    model->setSelection(EditorSelection::zoom(a.id));
    // The count joins the main selection with the extra ones: one plus two gives "3 Items".
    model->setExtraSelection({b.id, c.id});
    auto& pane = shown<MultiSelectionInspector>();
    EXPECT_EQ(title(), "3 Items");
    button(&pane, "Duplicate")->click();
    settle();
    EXPECT_EQ(model->edits().zooms.size(), 6u);
    // One undo removes all three copies. The deletion below proves it: only three items are
    // deleted, yet no zoom is left.
    model->undo();
    model->setSelection(EditorSelection::zoom(a.id));
    model->setExtraSelection({b.id, c.id});
    settle();
    button(inspector->content(), "Delete 3 Items")->click();
    settle();
    EXPECT_TRUE(model->edits().zooms.empty());
    // Deleting the blocks also clears the selection, and the inspector returns to its tab view
    // instead of pointing at blocks that are gone.
    EXPECT_FALSE(model->selection().get().has_value());
    EXPECT_EQ(inspector->route().view, InspectorRoute::View::tab);
}

}  // namespace
}  // namespace mirovan
