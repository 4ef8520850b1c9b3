// The inspector in the real editor window under Xvfb: what each section shows is read
// from the screen's pixels and from the widgets found at its places, and every change is
// made with real X clicks and keys and checked in the saved project.json.
#include <QClipboard>
#include <QFileDialog>

#include <fstream>

#include "editor/inspector/CaptionInspector.h"
#include "editor/inspector/CaptionLookTile.h"
#include "editor/inspector/CaptionStyleSection.h"
#include "editor/inspector/EditorCaptionSection.h"
#include "editor/inspector/MaskMotionModeRow.h"
#include "editor/inspector/MaskMotionSection.h"
#include "editor/inspector/InspectorX11Support.h"
#include "editor/inspector/MusicInspector.h"
#include "stage/inspector/BackgroundSection.h"
#include "stage/inspector/ColorSwatchRow.h"
#include "editor/inspector/TimeField.h"
#include "editor/inspector/TimingSection.h"
#include "editor/inspector/ZoomInspector.h"
#include "editor/preview/EditorPreview.h"
#include "editor/preview/FramingBox.h"
#include "editor/timeline/EditorTimeline.h"
#include "editor/timeline/MusicLaneTrack.h"
#include "editor/timeline/MusicPromptButton.h"
#include "editor/timeline/TimelineMedia.h"
#include "editor/window/EditorView.h"
#include "platform/core/NumberFormat.h"
#include "editor/timeline/TimelinePalette.h"

namespace mirovan {
namespace {

using namespace inspectorx11;
using x11test::xdotool;

// A loud 440 Hz tone as a 16-bit mono WAV file.
void writeTone(const std::filesystem::path& file, double seconds) {
    // At 8000 samples a second, 30 seconds give 240000 samples, or 480000 bytes of sound at two
    // bytes each.
    const std::uint32_t rate = 8000;
    const auto samples = std::uint32_t(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    // Writes the lowest byte first, the order a RIFF file uses: put(1, 2) writes the bytes 1 and
    // 0.
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(char((value >> (8 * i)) & 0xff));
    };
    out << "RIFF";
    // The RIFF size leaves out its own tag and length field: 36 more header bytes plus the
    // samples, so 480036 for 30 seconds.
    put(36 + samples * 2, 4);
    out << "WAVEfmt ";
    // In order: the chunk's length, PCM format, one channel, samples per second, bytes per second,
    // bytes per sample frame and bits per sample. The byte rate and frame size must agree with the
    // 16-bit mono data written below.
    put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
    out << "data";
    put(samples * 2, 4);
    // The peak of 30000 stays inside the 16-bit limit of 32767, so no sample wraps. The casts keep
    // a negative sample's two's complement bits for put to split into bytes.
    for (std::uint32_t i = 0; i < samples; ++i)
        put(std::uint32_t(std::uint16_t(std::int16_t(std::lround(30000 * std::sin(2 * M_PI * 440 * i / rate))))), 2);
}

// Returns the first descendant of the wanted type that would be visible if root were, or null when
// there is none. The dynamic_cast tells types apart by their C++ class, so Part needs no
// meta-object of its own. Callers must check the result before using it.
template <class Part>
Part* shownPart(QWidget* root) {
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (auto* part = dynamic_cast<Part*>(widget); part && part->isVisibleTo(root))
            return part;
    return nullptr;
}

TEST_F(EditorInspectorX11Test, EachSectionShowsItsSelectionWhereItsLayoutPutsIt) {
    // Shared by the camera take and the camera layout, whose headers are expected in the same
    // colour.
    const QColor camera = QColor::fromRgbF(0.2f, 0.68f, 0.95f);
    select(EditorSelection::slice(editor().edits().slices[0].id));
    expectHeader(grab("slice"), "Clip", "0:00.0 \u2013 1:00.0 of the recording", QColor::fromRgbF(0.96f, 0.77f, 0.26f));
    expectInOrder("slice", {"Speed", "0.5\u00D7", "Hide Touches", "Split at Playhead", "Delete Part"});
    EXPECT_TRUE(segment("Speed", 1)->isChecked());
    // This slice runs from 0:00.0 to 1:00.0, as long as the edit itself, and its delete button is
    // off.
    EXPECT_FALSE(shownWithText(content(), "Delete Part")->isEnabled());

    select(EditorSelection::zoom(blocks.zoom.id));
    expectHeader(grab("zoom"), "Zoom", "0:02.0 \u2013 0:04.0", QColor::fromRgbF(0.55f, 0.36f, 0.96f));
    expectInOrder("zoom", {"Taps", "Leans toward the taps in this part, like a lens. Drag the frame in the preview to set "
                                   "it yourself.",
                           "2.0\u00D7", "Natural", "Timing", "Aim at Taps Again", "Delete Zoom"});
    // Both presets are checked, so a row that marked several amounts at once would fail.
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(shownWithText(content(), "2.0\u00D7"))->isChecked());
    EXPECT_FALSE(qobject_cast<QAbstractButton*>(shownWithText(content(), "2.5\u00D7"))->isChecked());

    select(EditorSelection::caption(blocks.caption.id));
    expectHeader(grab("caption"), "Caption", "0:10.0 \u2013 0:12.0", LanePalette::captions());
    expectInOrder("caption", {"Text", "Timing", "Caption Style", "Show Captions", "Delete Caption"});
    auto* words = partOf<CaptionInspector>(content())->textField();
    // Asks which widget is on top at that screen point. A field that exists in the tree but lies
    // under another widget would fail here, which a search through the children would not notice.
    EXPECT_TRUE(within(QApplication::widgetAt(centreOf(words)), words));
    EXPECT_EQ(words->toPlainText(), "Hello there");

    // The caption style, with the default style: Clean chosen with its accent ring,
    // each tile's card a grey gradient from 0.42 at the top to 0.22 at the bottom.
    auto* style = partOf<CaptionStyleSection>(content());
    expectInOrder("caption-style", {"Caption Style", "Clean", "Animation", "Size", "Position", "All Caps"});
    const QImage styleShot = grab("caption-style");
    // Starts below any expected screen position, so the first tile passes; each later tile must
    // then begin to the right of the one before it.
    int lastX = -1;
    for (CaptionLookTile* tile : style->tiles()) {
        EXPECT_TRUE(within(QApplication::widgetAt(centreOf(tile)), tile));
        EXPECT_GT(tile->mapToGlobal(QPoint(0, 0)).x(), lastX);
        lastX = tile->mapToGlobal(QPoint(0, 0)).x();
        // An x position, the tile's horizontal middle. Both samples below are taken there, one in
        // the card at y 5 and one on the ring at y 1.
        const int top = tile->width() / 2;
        // Row 5 is sampled at its centre, 5.5 of 38 points down: 0.42 - 0.2 * 5.5 / 38 is about
        // 0.391, and times 255 that rounds to a grey of 100. The allowed distance of 4 leaves room
        // for rounding in the drawing.
        const int expected = int(std::lround(255 * (0.42 - 0.2 * 5.5 / 38)));
        EXPECT_LE(distance(pixelAt(styleShot, tile->mapToGlobal(QPoint(top, 5))), qRgb(expected, expected, expected)), 4)
            << tile->text().toStdString();
        const QRgb edge = pixelAt(styleShot, tile->mapToGlobal(QPoint(top, 1)));
        if (tile->isSelected())
            EXPECT_LE(distance(edge, tile->palette().color(QPalette::Highlight).rgb()), 3);
        else
            EXPECT_GT(distance(edge, tile->palette().color(QPalette::Highlight).rgb()), 30);
    }
    // The index follows the left-to-right order checked above, so Clean is the fourth tile.
    EXPECT_TRUE(style->tiles()[3]->isSelected());
    EXPECT_EQ(style->tiles()[3]->text(), "Clean");
    EXPECT_TRUE(style->positionButtons()[2]->isChecked());
    EXPECT_EQ(style->findChild<QComboBox*>()->currentText(), "None");

    select(EditorSelection::mask(blocks.mask.id));
    expectHeader(grab("mask"), "Blur", "0:05.0 \u2013 0:08.0", LanePalette::blur());
    expectInOrder("mask", {"Effect", "Softens what's inside the frame.", "Shape", "Soft Edge", "Roundness", "Animation",
                           "How the mask appears and goes away.", "Motion", "Stay Put", "Follow Content",
                           "Follow Shape", "Follow Text", "Drag the frame in the preview to place it.", "Timing",
                           "Drag the frame in the preview to move it. Pull a corner to resize.", "Delete Mask"});
    // Index 0 is the blur the header names; the undo test clicks index 2 of the same row to get
    // redact.
    EXPECT_TRUE(segment("Effect", 0)->isChecked());
    EXPECT_FALSE(qobject_cast<QCheckBox*>(shownWithText(content(), "Soft Edge"))->isChecked());

    select(EditorSelection::music());
    expectHeader(grab("music"), "Song", "80% volume", QColor::fromRgbF(0.93f, 0.42f, 0.62f));
    expectInOrder("music", {"Volume", "Fade In", "Fade Out at the End", "Timing", "Starts at", "Song from",
                            "Loop to Fill the Video", "Lower Under Voice", "Replace Music\u2026", "Remove Music"});
    EXPECT_FALSE(qobject_cast<QCheckBox*>(shownWithText(content(), "Fade In"))->isChecked());
    EXPECT_EQ(partOf<MusicInspector>(content())->startsAt()->text(), "0:00.00");

    select(EditorSelection::take(blocks.take.id));
    expectHeader(grab("take"), "Camera Take", "0:20.0 \u2013 0:23.0", camera);
    // The recorded length of 3.5 seconds and the 3 seconds the take fills on the timeline are
    // separate values, so the first is read here and the second from the duration field below.
    expectInOrder("take", {"Take", "Voice", "None", "Recorded", "0:03.5", "Timing", "Record Again",
                           "Camera Settings\u2026", "Delete Take"});
    auto* timing = partOf<TimingSection>(content());
    EXPECT_EQ(timing->startField()->text(), "0:20.00");
    EXPECT_EQ(timing->durationField()->text(), "0:03.00");

    select(EditorSelection::webcamCue(blocks.cue.id));
    expectHeader(grab("cue"), "Camera Hidden", "0:14.0 \u2013 0:16.0", camera);
    expectInOrder("cue", {"Layout", "Hidden", "The camera shrinks away here and comes back after.", "Timing",
                          "Delete Layout"});
    // Index 0 is the hidden layout; the undo test clicks index 1 to reach fullscreen.
    EXPECT_TRUE(segment("Layout", 0)->isChecked());

    // A zoom as the primary selection with a caption added makes two items, and the header takes
    // the palette's highlight instead of one kind's lane colour.
    select(EditorSelection::zoom(blocks.zoom.id), {blocks.caption.id});
    expectHeader(grab("multi"), "2 Items", "Zooms, masks, captions and camera layouts",
                 inspector().palette().color(QPalette::Highlight));
    expectInOrder("multi", {"Duplicate", "Copy", "Delete 2 Items",
                            "Drag any of them to move them together, or press , and . to nudge. \u21E7-click a "
                            "block to add or remove it."});

    select(std::nullopt);
    clickTab("Zoom");
    // The click goes through the X server and arrives later, so the stored tab is awaited before
    // the content is read. Reading at once could still find the earlier pane.
    ASSERT_TRUE(waitFor([&] { return inspector().storedTab() == EditorInspectorTab::zoom; }));
    settle();
    expectInOrder("project-zoom", {"Timeline", "Zooms follow the purple blocks on the timeline.", "Motion", "Feel",
                                   "Motion Blur", "1 Suggested zoom", "Keep All", "Remove All", "Suggest Zooms Again"});
    EXPECT_TRUE(segment("Zooms", 0)->isChecked());
    EXPECT_EQ(content()->findChild<QComboBox*>()->currentText(), "Balanced");

    clickTab("Captions");
    ASSERT_TRUE(waitFor([&] { return inspector().storedTab() == EditorInspectorTab::captions; }));
    settle();
    expectInOrder("captions", {"Captions", "Regenerate Captions", "Show Captions", "0:10", "0:40",
                               "Add Caption at Playhead", "Caption Style"});
    // Only fields that are visible within the content count, so hidden editors cannot add lines.
    // The order compared is that of the child widgets.
    std::vector<QString> lines;
    for (QLineEdit* field : content()->findChildren<QLineEdit*>())
        if (field->isVisibleTo(content()))
            lines.push_back(field->text());
    EXPECT_EQ(lines, (std::vector<QString>{"Hello there", "Bye"}));
}

TEST_F(EditorInspectorX11Test, EveryControlClickedIsOneUndoStepAndReachesTheSavedProject) {
    // Each control: what to select, how to change it with real input, and what it changed.
    struct Step {
        std::string name;
        std::function<void()> selectIt;
        std::function<void()> change;
        // Evaluated twice: on the live edits right after the change, and on the saved project once
        // all steps are done. No later step may therefore undo what an earlier one checks.
        std::function<bool(const ProjectEdits&)> changed;
    };
    // Kept as an id, since the steps run later and select the slice again by it.
    const Uuid slice = editor().edits().slices[0].id;
    // Clears the selection first, because a selected block would be shown in place of the tab.
    auto captionTab = [&] {
        select(std::nullopt);
        clickTab("Captions");
        waitFor([&] { return inspector().storedTab() == EditorInspectorTab::captions; });
        settle();
    };
    // The order matters. "project motion blur" selects nothing and relies on the Zoom tab left
    // open by the step before it, and the deletion comes last because it lowers the zoom count
    // that the save is recognised by.
    const std::vector<Step> steps{
        {"slice speed", [&] { select(EditorSelection::slice(slice)); }, [&] { click(segment("Speed", 3)); },
         [](const ProjectEdits& e) { return e.slices[0].speed == 2; }},
        {"zoom preset", [&] { select(EditorSelection::zoom(blocks.zoom.id)); }, [&] { click("2.5\u00D7"); },
         [](const ProjectEdits& e) { return e.zooms[0].zoom == 2.5; }},
        {"caption words", [&] { select(EditorSelection::caption(blocks.caption.id)); },
         [&] { typeInto(partOf<CaptionInspector>(content())->textField(), "Hi all"); },
         [](const ProjectEdits& e) { return e.captions[0].text == "Hi all"; }},
        {"caption position", [&] { select(EditorSelection::caption(blocks.caption.id)); }, [&] { click("Top"); },
         [](const ProjectEdits& e) { return e.captionStyle.position == 0.88; }},
        {"mask effect", [&] { select(EditorSelection::mask(blocks.mask.id)); }, [&] { click(segment("Effect", 2)); },
         [](const ProjectEdits& e) { return e.masks[0].style == MaskStyle::redact; }},
        {"music fade", [&] { select(EditorSelection::music()); }, [&] { click("Fade In"); },
         [](const ProjectEdits& e) { return e.audio.music && e.audio.music->fadesIn; }},
        {"take start", [&] { select(EditorSelection::take(blocks.take.id)); },
         [&] { typeInto(partOf<TimingSection>(content())->startField(), "25", "Return"); },
         [](const ProjectEdits& e) { return e.cameraTakes[0].start == 25; }},
        {"cue layout", [&] { select(EditorSelection::webcamCue(blocks.cue.id)); }, [&] { click(segment("Layout", 1)); },
         [](const ProjectEdits& e) { return e.webcamCues[0].mode == WebcamMode::fullscreen; }},
        {"project camera mode", [&] {
             select(std::nullopt);
             clickTab("Zoom");
             waitFor([&] { return inspector().storedTab() == EditorInspectorTab::zoom; });
             settle();
         },
         [&] { click(segment("Zooms", 1)); },
         [](const ProjectEdits& e) { return e.cameraMode == CameraMode::recorded; }},
        {"project motion blur", [] {}, [&] { click("Motion Blur"); },
         [](const ProjectEdits& e) { return e.motionBlur; }},
        {"captions switch", captionTab, [&] { click("Show Captions"); },
         [](const ProjectEdits& e) { return !e.showsCaptions; }},
        {"caption row", captionTab,
         [&] { typeInto(partOf<EditorCaptionSection>(content())->lineFields().at(1), "See you"); },
         [](const ProjectEdits& e) { return e.captions[1].text == "See you"; }},
        {"several deleted", [&] { select(EditorSelection::zoom(blocks.suggested.id), {blocks.spare.id}); },
         [&] { click("Delete 2 Items"); }, [](const ProjectEdits& e) { return e.zooms.size() == 1; }},
    };
    // The captions switch step expects the switch to be off afterwards. Had it been off from the
    // start, that step's check would have passed before any click.
    ASSERT_TRUE(editor().edits().showsCaptions);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.selectIt();
        pause();
        // Taken after the selecting, so only the change itself is measured.
        const size_t before = undoSteps();
        step.change();
        EXPECT_TRUE(waitFor([&] { return step.changed(editor().edits()); }));
        settle();
        // An exact count catches both a change that joined the step before it and one that was
        // recorded twice.
        EXPECT_EQ(undoSteps(), before + 1);
    }
    // One remaining zoom is the result of the last step, so a project saved in that state also
    // holds the changes made before it.
    const ProjectEdits saved = savedOnceIt([](const ProjectEdits& e) { return e.zooms.size() == 1; });
    for (const Step& step : steps)
        EXPECT_TRUE(step.changed(saved)) << step.name;

    // One undo takes back the last step alone.
    select(std::nullopt);
    // A text field with the focus has its own undo for Ctrl+Z, so the focus has to leave it for
    // the key to reach the editor.
    leaveTextFields();
    xdotool({"key", "ctrl+z"});
    // Three zooms again from one shows that both deletions were a single step, and the caption
    // text typed in the step before stays.
    EXPECT_TRUE(waitFor([&] { return editor().edits().zooms.size() == 3; }));
    EXPECT_EQ(editor().edits().captions[1].text, "See you");
}

// The Look tab's background, chosen with real clicks, is what the preview then shows
// round the phone, and what the saved project holds.
TEST_F(EditorInspectorX11Test, TheLookTabChangesTheBackgroundAndThePreviewShowsIt) {
    select(std::nullopt);
    clickTab("Look");
    // The section is looked up by type on every poll, since the tab's content appears some time
    // after the click.
    ASSERT_TRUE(waitFor([&] { return partOf<BackgroundSection>(content()) != nullptr; }));
    auto* background = partOf<BackgroundSection>(content());
    // A real click lands on whatever is at that place on the screen, so the tile is brought into
    // view first.
    reveal(background->kindTile(BackgroundKind::color));
    click(background->kindTile(BackgroundKind::color));
    ASSERT_TRUE(waitFor([&] { return editor().edits().look.backgroundKind == BackgroundKind::color; }));
    auto* swatches = partOf<ColorSwatchRow>(background->controls(BackgroundKind::color));
    ASSERT_NE(swatches, nullptr);
    settle();
    reveal(swatches->preset(2));
    click(swatches->preset(2));
    // Waits for any colour other than this one, then takes what the edits hold. The test therefore
    // does not depend on which colour the third swatch has.
    ASSERT_TRUE(waitFor([&] { return !(editor().edits().look.color == RGBAColor{0.11, 0.11, 0.13, 1}); }));
    const RGBAColor chosen = editor().edits().look.color;
    const QColor expected = QColor::fromRgbF(float(chosen.red), float(chosen.green), float(chosen.blue));

    // Beside the phone, inside the preview's rounded frame.
    EditorPreview& preview = window->view()->preview();
    const QRectF frame = preview.frameRect();
    // A point 24 units in from the frame's left edge and halfway down, clear of the rounded
    // corners. It is turned into screen coordinates because grab() is read by screen position.
    const QPoint beside = preview.mapToGlobal(QPoint(int(frame.left() + 24), int(frame.center().y())));
    // The new look's layers are built once the phone is at rest, on the editor's clock.
    ASSERT_TRUE(waitFor([&] {
        // The test's clock moves only when advanced, so each poll pushes it on by 100 ms and takes
        // a fresh picture. Waiting in real time alone would not bring the delayed work due.
        executor.advance(std::chrono::milliseconds(100));
        return distance(pixelAt(grab("look"), beside), expected.rgb()) <= 3;
    }, std::chrono::seconds(5))) << "the preview shows the chosen colour";
    // The kind and the colour were changed by separate clicks, so a save holding only the first is
    // passed over.
    const ProjectEdits saved = savedOnceIt([&](const ProjectEdits& e) {
        return e.look.backgroundKind == BackgroundKind::color && e.look.color == chosen;
    });
    EXPECT_EQ(saved.look.color, chosen);
}

TEST_F(EditorInspectorX11Test, AStartTypedPastTheEditStopsHalfASecondBeforeItsEnd) {
    select(EditorSelection::music());
    auto* music = partOf<MusicInspector>(content());
    const size_t before = undoSteps();
    // The edit is 60 seconds long, so the latest start is 60 - 0.5 = 59.5. The typed 90 is brought
    // back to that on Return and still counts as one undo step.
    typeInto(music->startsAt(), "90", "Return");
    EXPECT_TRUE(waitFor([&] { return editor().edits().audio.music->offset == 59.5; }));
    // The field shows the stopped start once the change has come back to it.
    EXPECT_TRUE(waitFor([&] { return music->startsAt()->text() == "0:59.50"; }))
        << music->startsAt()->text().toStdString();
    EXPECT_EQ(undoSteps(), before + 1);
    // The offset begins at 0, so any other value marks a save made after the change; the exact
    // figure is then compared.
    EXPECT_EQ(savedOnceIt([](const ProjectEdits& e) { return e.audio.music->offset != 0; }).audio.music->offset, 59.5);

    // A time being typed stays while the song moves elsewhere, and then commits.
    xdotool({"key", "ctrl+a"});
    xdotool({"type", "12"});
    ASSERT_TRUE(waitFor([&] { return music->startsAt()->text() == "12"; }));
    // Changes the offset to 3 behind the field's back. The field must not refresh over unfinished
    // typing, and Return then commits 12, not 3.
    editor().music().editMusic(std::nullopt, [](MusicTrack& m) { m.offset = 3; });
    settle();
    EXPECT_EQ(music->startsAt()->text(), "12");
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitFor([&] { return editor().edits().audio.music->offset == 12; }));
    EXPECT_EQ(music->startsAt()->text(), "0:12.00");
}

TEST_F(EditorInspectorX11Test, ACaptionAddedAtThePlayheadTakesTheKeysAndItsTypingIsOneStep) {
    clickTab("Captions");
    ASSERT_TRUE(waitFor([&] { return inspector().storedTab() == EditorInspectorTab::captions; }));
    // The new line starts at the playhead and lasts two seconds, so 50 gives the 50 to 52 checked
    // in the save.
    editor().setPlayhead(50);
    settle();
    pause();
    // Counted before the click, so adding the line is part of the total.
    const size_t before = undoSteps();
    click("Add Caption at Playhead");
    ASSERT_TRUE(waitFor([&] { return dynamic_cast<CaptionInspector*>(content()) != nullptr; }));
    auto* words = partOf<CaptionInspector>(content())->textField();
    // X keys go to whichever widget has the focus, so typing any earlier could lose the first
    // letters or trigger shortcuts in the editor.
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == words; })) << "the new line's field has the keys";
    // The letters arrive as separate key presses 20 ms apart, and together they must still make
    // one undo step.
    xdotool({"type", "--delay", "20", "Thanks for watching"});
    EXPECT_TRUE(waitFor([&] { return editor().edits().captions.size() == 3 &&
                                     editor().edits().captions[2].text == "Thanks for watching"; }));
    EXPECT_EQ(undoSteps(), before + 2);  // the new line, then its words
    const ProjectEdits saved = savedOnceIt([](const ProjectEdits& e) { return e.captions.size() == 3; });
    EXPECT_EQ(saved.captions[2].start, 50);
    EXPECT_EQ(saved.captions[2].end, 52);
    EXPECT_EQ(saved.captions[2].text, "Thanks for watching");

    // One undo takes the words; the line stays, empty.
    leaveTextFields();
    xdotool({"key", "ctrl+z"});
    EXPECT_TRUE(waitFor([&] { return editor().edits().captions.size() == 3 && editor().edits().captions[2].text.empty(); }));
}


TEST_F(EditorInspectorX11Test, EachMotionRowClickedTakesItsChoiceAndTheRowsAreLaidOutAfresh) {
    select(EditorSelection::mask(blocks.mask.id));
    // Searches again on every call and returns null when no such row exists. A stored pointer
    // would not do, because the rows are replaced after a choice.
    auto rowFor = [&](MaskMotionMode mode) -> MaskMotionModeRow* {
        for (QWidget* widget : content()->findChildren<QWidget*>())
            if (auto* row = dynamic_cast<MaskMotionModeRow*>(widget); row && row->mode() == mode)
                return row;
        return nullptr;
    };
    // The choice rebuilds the rows under the pointer, so each click lands on a row made
    // by the click before; three rounds of every row, each one off a different choice.
    const MaskMotionMode order[] = {MaskMotionMode::content, MaskMotionMode::shape, MaskMotionMode::text,
                                    MaskMotionMode::stay};
    // The sequence ends on stay and begins again with content, so no two clicks in a row pick the
    // same mode. Three rounds of four make twelve clicks.
    for (int round = 0; round < 3; ++round) {
        for (MaskMotionMode mode : order) {
            const std::string name = MaskMotionTexts::of(mode).title;
            click(rowFor(mode));
            // The row is fetched inside the condition and checked for null, since it may be
            // replaced between two polls. Both the section's choice and the row's own mark must
            // agree.
            ASSERT_TRUE(waitFor([&] {
                MaskMotionModeRow* row = rowFor(mode);
                return partOf<MaskMotionSection>(content())->choice() == mode && row && row->isSelected();
            })) << name << " in round " << round;
            // The choice is exclusive: with shape chosen, the rows for content, text and stay must
            // all be unmarked.
            for (MaskMotionMode other : order)
                EXPECT_EQ(rowFor(other)->isSelected(), other == mode) << name;
            // The way chosen offers its own follow, and Stay Put none (the rows are laid out
            // afresh once the click is over, so the button may come a turn later).
            const auto offersFollow = [&] {
                bool offered = false;
                for (QPushButton* button : content()->findChildren<QPushButton*>())
                    offered |= button->isVisibleTo(content()) && button->text() == QString::fromStdString(name);
                return offered;
            };
            // Waits for a button to appear in three of the modes and for its absence with stay, so
            // a button left over from the mode before fails there.
            EXPECT_TRUE(waitFor([&] { return offersFollow() == (mode != MaskMotionMode::stay); })) << name;
        }
    }
    // After all the rebuilding the window is still open and the same mask is selected, so no click
    // fell through to something else.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(editor().selection().get(), EditorSelection::mask(blocks.mask.id));
}


TEST_F(EditorInspectorX11Test, AddMusicOnTheLaneOpensTheChooserAndThePickedSongBecomesTheMusicTrack) {
    // The file name matters: the track's title is expected to be "Tune", the name without its
    // extension.
    const std::filesystem::path song = folder.path() / "Tune.wav";
    writeTone(song, 30);
    // The fixture's project already has a song, and the lane offers "+ Add Music…" only without
    // one.
    editor().music().removeMusic();
    settle();
    EditorView& view = *window->view();
    auto* lane = shownPart<MusicLaneTrack>(&view.timeline());
    ASSERT_NE(lane, nullptr);
    QWidget* add = shownWithText(lane, "+ Add Music\u2026");
    ASSERT_NE(add, nullptr);
    clickAt(centreOf(add));

    // The chooser, for audio files; the path is typed into it as a user would.
    QFileDialog* chooser = nullptr;
    // The pointer is assigned inside the condition, so each poll picks up a chooser created since
    // the last one; null just means waiting on.
    ASSERT_TRUE(waitFor([&] { return (chooser = view.musicChooser()) && chooser->isVisible(); }));
    EXPECT_TRUE(editor().view.isChoosingMusic.get());
    EXPECT_TRUE(chooser->nameFilters().join(' ').contains("*.wav"));
    EXPECT_TRUE(chooser->nameFilters().join(' ').contains("*.mp3"));
    // X refuses the input focus to a window that is not yet viewable, so the chooser has to be
    // exposed before it is given the focus.
    ASSERT_TRUE(waitFor([&] { return chooser->windowHandle() && chooser->windowHandle()->isExposed(); }));
    xdotool({"windowfocus", "--sync", QString::number(chooser->winId())});
    // The focus must be in a line edit of the chooser itself, or the path would be typed into some
    // other field.
    ASSERT_TRUE(waitFor([&] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) &&
                                     within(QApplication::focusWidget(), chooser); }));
    xdotool({"type", "--delay", "10", QString::fromStdString(song.string())});
    settle();
    xdotool({"key", "Return"});
    // A null chooser means it has closed, and the old pointer must not be used from here on.
    ASSERT_TRUE(waitFor([&] { return !view.musicChooser(); }));
    EXPECT_FALSE(editor().view.isChoosingMusic.get());

    // The song is the music track, copied into the project and saved there.
    const auto& music = editor().edits().audio.music;
    ASSERT_TRUE(music);
    EXPECT_EQ(music->title, "Tune");
    // The track holds a file name relative to the project's music folder, not the path that was
    // typed.
    EXPECT_TRUE(std::filesystem::exists(bundle.musicFolder() / music->file));
    const ProjectEdits saved = savedOnceIt([](const ProjectEdits& e) { return e.audio.music.has_value(); });
    EXPECT_EQ(saved.audio.music->file, music->file);

    // Its waveform is drawn on the lane: bars in the music colour at 0.85 across the
    // lane's middle line, where the empty lane had none.
    ASSERT_TRUE(waitFor([&] { return window->media()->musicWaveform.get().has_value(); }, std::chrono::seconds(30)));
    settle();
    const QImage shot = grab("music-lane");
    const QColor colour = LanePalette::music();
    const auto block = lane->blockRect();
    ASSERT_TRUE(block);
    // Counts pixel columns in the bar colour, not whole bars, from the block's centre to 8 short
    // of its right edge. The distance of 40 is wide because the bars are not fully opaque.
    int bars = 0;
    for (int x = int(block->center().x()); x < int(block->right()) - 8; ++x)
        bars += distance(pixelAt(shot, lane->mapToGlobal(QPoint(x, int(block->center().y())))), colour.rgb()) <= 40;
    // Half the block's width is scanned, with a bar every 3 points, and half that number is enough
    // to pass. A block 300 wide needs more than 300 / 2 / 3 / 2 = 25 columns, while 50 bars two
    // points wide would give about 100.
    EXPECT_GT(bars, int(block->width() / 2 / 3 / 2)) << "a bar every 3 points, each 2 wide";

    // "Replace Music…" in the inspector opens the chooser again; Escape leaves the song.
    ASSERT_EQ(editor().selection().get(), EditorSelection::music());
    settle();
    click("Replace Music\u2026");
    // The earlier chooser is gone, so the pointer is fetched anew before its window is used.
    ASSERT_TRUE(waitFor([&] { return (chooser = view.musicChooser()) && chooser->isVisible(); }));
    ASSERT_TRUE(waitFor([&] { return chooser->windowHandle() && chooser->windowHandle()->isExposed(); }));
    xdotool({"windowfocus", "--sync", QString::number(chooser->winId())});
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitFor([&] { return !view.musicChooser(); }));
    // Cancelling has to clear the flag just as picking a song did.
    EXPECT_FALSE(editor().view.isChoosingMusic.get());
    EXPECT_EQ(editor().edits().audio.music->title, "Tune");
}

TEST_F(EditorInspectorX11Test, TheMusicPromptButtonCopiesAndSaysCopiedForTwoSeconds) {
    select(EditorSelection::music());
    auto* prompt = shownPart<MusicPromptButton>(content());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->text(), "Copy Music Prompt");
    EXPECT_TRUE(prompt->toolTip().startsWith("Copies a prompt with every tap, zoom and cut timed to the second."));
    QElapsedTimer since;
    click(prompt);
    // Started only after the click call has returned, so the label may already have changed by
    // then and the measured time can come out slightly short. The 50 ms allowance below covers
    // that.
    since.start();
    ASSERT_TRUE(waitFor([&] { return prompt->isCopied(); }));
    EXPECT_EQ(prompt->text(), "Copied");
    EXPECT_FALSE(QGuiApplication::clipboard()->text().isEmpty());
    // A second click copies again but does not lengthen the two seconds.
    waitFor([&] { return since.elapsed() > 1200; });
    // Both clicks may copy the same text, so the clipboard is emptied to make the second copy
    // visible.
    QGuiApplication::clipboard()->clear();
    click(prompt);
    ASSERT_TRUE(waitFor([&] { return !QGuiApplication::clipboard()->text().isEmpty(); }));
    EXPECT_TRUE(prompt->isCopied());
    ASSERT_TRUE(waitFor([&] { return !prompt->isCopied(); }, std::chrono::seconds(3)));
    EXPECT_GE(since.elapsed(), MusicPromptButton::kCopiedMilliseconds - 50);
    EXPECT_LT(since.elapsed(), MusicPromptButton::kCopiedMilliseconds + 700);
    EXPECT_EQ(prompt->text(), "Copy Music Prompt");
    // Taken off screen while it says "Copied", it comes back as it was.
    click(prompt);
    ASSERT_TRUE(waitFor([&] { return prompt->isCopied(); }));
    // No wait follows: hiding the button must end the copied state at once, not when its time runs
    // out.
    prompt->hide();
    EXPECT_FALSE(prompt->isCopied());
}

TEST_F(EditorInspectorX11Test, TheZoomLimitNoteShowsAboveTheRenderersLimitForTheOutputsShape) {
    editor().editAspect(CanvasAspect::portrait);
    select(EditorSelection::zoom(blocks.zoom.id));
    // The limit is optional, so it is checked before it is read.
    const auto limit = editor().zoomLimit();
    ASSERT_TRUE(limit);
    ASSERT_LT(*limit, 2.9) << "a portrait output of a landscape stage cuts the phone off sooner";
    auto* pane = partOf<ZoomInspector>(content());
    ASSERT_NE(pane, nullptr);
    // Sets the block's zoom through the model, which allows amounts a hundredth apart that the
    // preset buttons do not offer.
    auto amount = [&](double zoom) {
        editor().edit(std::nullopt, [&](ProjectEdits& e) {
            EditorZooms::updateZoom(e, blocks.zoom.id, [&](ZoomBlock& z) { z.zoom = zoom; });
        });
        settle();
    };
    // A hair above the limit does not count as above it. With a limit of 2.4, a zoom of 2.405
    // shows no note and 2.42 does, with the text giving the limit as 2.4.
    amount(*limit + 0.005);
    EXPECT_FALSE(pane->limitNote()->isVisibleTo(pane));
    amount(*limit + 0.02);
    ASSERT_TRUE(pane->limitNote()->isVisibleTo(pane));
    EXPECT_EQ(pane->limitNote()->text().toStdString(),
              "In 9:16 the zoom stops at " + formatFixed(*limit, 1) + "\u00D7 so the phone screen isn't cut off.");
    // The widget being visible in the tree does not prove it is on screen, so it is brought into
    // view and then looked for in the pixels.
    reveal(pane->limitNote());
    EXPECT_TRUE(drawn(grab("zoom-limit"), pane->limitNote()));
}

TEST_F(EditorInspectorX11Test, ASelectedZoomShowsTheWholeStageWithTheFramingBoxOnTheZoomsRectangle) {
    EditorPreview& preview = window->view()->preview();
    // Waits until the still preview reports exactly this camera and has a picture, then settles
    // again before taking it. The common pixel format makes two stills comparable. The check is an
    // EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
    auto stillAt = [&](const StageCamera& camera) {
        settle();
        EXPECT_TRUE(waitFor([&] {
            return editor().stillPreview().shownCamera().get() == camera && editor().stillPreview().preview();
        })) << camera.zoom;
        settle();
        return editor().stillPreview().preview()->convertToFormat(QImage::Format_RGB32);
    };
    // Compares every second pixel in both directions, a quarter of the picture, and counts those
    // more than 8 apart, so slight drawing noise is ignored. Only the area common to both pictures
    // is read, so a difference in size cannot run past an edge.
    auto differing = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < std::min(a.height(), b.height()); y += 2)
            for (int x = 0; x < std::min(a.width(), b.width()); x += 2)
                count += distance(a.pixel(x, y), b.pixel(x, y)) > 8;
        return count;
    };
    // The whole stage: centred at the middle and not enlarged.
    const StageCamera rest{{0.5, 0.5}, 1};
    // The stage at 3 s without the zoom, and with it while nothing is selected.
    select(std::nullopt);
    ProjectEdits without = editor().edits();
    // Keeps the edits with their zooms, to be put back once the picture without them has been
    // taken.
    const ProjectEdits with = without;
    without.zooms.clear();
    editor().applyEdits(without);
    // The zoom runs from 2 to 4 seconds, so 3 is in its middle.
    editor().setPlayhead(3);
    const QImage whole = stillAt(rest);
    editor().applyEdits(with);
    settle();
    // Halfway between the resting 1 and the block's 2.0, so the wait ends only once the zoom
    // clearly shows.
    ASSERT_TRUE(waitFor([&] { return editor().stillPreview().shownCamera().get().zoom > 1.5; }));
    const QImage zoomed = stillAt(editor().stillPreview().shownCamera().get());
    // Without a clear difference here, the likeness checked after selecting the zoom would prove
    // nothing.
    ASSERT_GT(differing(whole, zoomed), 100) << "the zoom shows while playing through it";

    // Selected, the zoom is edited on the whole stage.
    select(EditorSelection::zoom(blocks.zoom.id));
    const QImage editing = stillAt(rest);
    EXPECT_LT(differing(whole, editing), 20);
    FramingBox* box = preview.framingBox();
    ASSERT_TRUE(waitFor([&] { return box->isVisible(); }));
    const auto placement = editor().placement();
    ASSERT_TRUE(placement);
    const StageCamera camera = editor().zooms().selectedZoom()->cameraRect(*placement, *editor().zoomLimit());
    const Rect& shown = box->setup().rect;
    // The rectangle is in fractions of the stage: a zoom of 2 shows 1 / 2 = 0.5 of its width,
    // centred on the camera's focus.
    EXPECT_NEAR(shown.width(), 1 / camera.zoom, 1e-9);
    EXPECT_NEAR(shown.midX(), camera.focus.x, 1e-9);
    EXPECT_NEAR(shown.midY(), camera.focus.y, 1e-9);
    // The box's area is the picture's: the frame lies where the zoom's rectangle is on it.
    const QRectF picture = preview.frameRect();
    // The box gives its frame in its own coordinates, so it is moved into the preview's, where the
    // picture's rectangle is given.
    const QRectF frame = box->frameRect().translated(box->mapTo(&preview, QPoint(0, 0)));
    // With a picture 300 wide, a centred zoom of 2 begins at 0.25, so the frame starts 75 from the
    // picture's left edge and is 150 wide. The 1.5 allows for rounding to whole pixels.
    EXPECT_NEAR(frame.left(), picture.left() + shown.minX() * picture.width(), 1.5);
    EXPECT_NEAR(frame.top(), picture.top() + shown.minY() * picture.height(), 1.5);
    EXPECT_NEAR(frame.width(), shown.width() * picture.width(), 1.5);
}

}  // namespace
}  // namespace mirovan
