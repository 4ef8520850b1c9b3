/*
 * Describes the caption, zoom, camera cue, take and mask lanes as data and callbacks for the
 * generic block lane. Each builder starts from common(), adds blocks read from the current edits
 * and replaces the callbacks that differ. Blocks, selection, duration and opacity are values taken
 * at build time, so a lane has to be built again after the model changes. The callbacks keep a
 * reference to the editor, which must outlive the lane, and name blocks by id.
 */
#include "editor/timeline/BlockLanes.h"

#include <QMenu>

#include <algorithm>
#include <cmath>

#include "editor/model/ClockText.h"
#include "editor/model/EditorModel.h"
#include "editor/model/MaskUpdate.h"
#include "editor/timeline/TimelinePalette.h"
#include "model/mask/MaskTrack.h"
#include "model/project/recording/LiveSample.h"
#include "platform/core/NumberFormat.h"

namespace mirovan::BlockLanes {

namespace {

// The select-if-needed step of the block menus: a block outside the selection becomes
// the only selection, so Duplicate, Copy and Delete act on what the user clicked.
void selectIfNeeded(EditorModel& editor, const EditorSelection& selection) {
    // A block that is already selected leaves the selection as it is, so a menu opened on one of
    // three selected blocks acts on the whole selection.
    if (editor.selecting().selectedRefs().contains(selection.id))
        return;
    editor.setSelection(selection);
    // The extra selection is held apart from the main one and is emptied too, so that only the
    // clicked block is left.
    editor.selecting().setExtraSelection({});
}

// The actions run after this function has returned, so they hold the selection by value. The
// editor is held by reference.
void addClipboardItems(QMenu& menu, EditorModel& editor, const EditorSelection& selection) {
    menu.addAction(QStringLiteral("Duplicate"), [&editor, selection] {
        selectIfNeeded(editor, selection);
        editor.clipboard().copySelection();
        // Duplicate goes by way of the clipboard, like Copy, and then inserts at the end time of
        // what was copied. When there is no board after the copy, nothing is inserted.
        if (auto board = editor.clipboard().board())
            editor.clipboard().insertClipboard(*board, board->endTime());
    });
    menu.addAction(QStringLiteral("Copy"), [&editor, selection] {
        selectIfNeeded(editor, selection);
        editor.clipboard().copySelection();
    });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Delete"), [&editor, selection] {
        selectIfNeeded(editor, selection);
        editor.selecting().deleteSelection();
    });
}

TimedBlock spanBlock(const Uuid& id, double start, double end) {
    TimedBlock block;
    block.id = id;
    block.start = start;
    block.end = end;
    return block;
}

// What every lane of recording-time blocks shares.
TimedBlockLane common(EditorModel& editor, BlockKind kind, QColor color, QString emptyTitle) {
    TimedBlockLane lane;
    // The edited slices let the lane convert between recording and edited time. Lanes whose blocks
    // live in another time must replace this, as takes() does.
    lane.timeline = editor.edits().slices;
    lane.duration = editor.outputDuration();
    lane.selection = editor.selecting().selectedRefs();
    lane.color = std::move(color);
    lane.emptyTitle = std::move(emptyTitle);
    // Snap times are asked for by block id when they are needed, not stored with the lane, so they
    // follow the model as it is at that moment.
    lane.snapCandidates = [&editor](const Uuid& id) { return editor.timing().blockSnapTimes(id); };
    lane.onSelect = [&editor, kind](const Uuid& id, bool extend) {
        editor.selecting().selectBlock(EditorSelection::block({kind, id}), extend);
    };
    lane.onSeek = [&editor](double t) { seek(editor, t); };
    // The lane reports start, end and then isMove, while moveBlock takes isMove before the times.
    // Swapping them could still compile, since bool and double convert to each other.
    lane.onMove = [&editor, kind](const Uuid& id, double start, double end, bool isMove) {
        editor.timing().moveBlock({kind, id}, isMove, start, end);
    };
    // An empty time is passed on as it is and takes the guide away.
    lane.onSnap = [&editor](std::optional<double> t) { editor.view.snapGuide = t; };
    lane.onDragging = [&editor](bool dragging) { editor.view.isDraggingBlock = dragging; };
    return lane;
}


}  // namespace

void seek(EditorModel& editor, double t) {
    editor.setSelection(std::nullopt);
    editor.playback().stop();
    // Limits the time to the project: in one of 10 seconds, -0.5 becomes 0 and 12 becomes 10.
    editor.setPlayhead(std::min(editor.outputDuration(), std::max(0.0, t)));
}

TimedBlockLane captions(EditorModel& editor) {
    TimedBlockLane lane = common(editor, BlockKind::caption, LanePalette::captions(),
                                 QStringLiteral("Double-click to add a caption"));
    for (const CaptionLine& line : editor.edits().captions) {
        TimedBlock block = spanBlock(line.id, line.start, line.end);
        // The placeholder goes only into the block's title; the caption's own text stays empty.
        block.title = line.text.empty() ? "Empty caption" : line.text;
        block.shortTitle = block.title;
        block.systemImage = "text.bubble";
        block.color = LanePalette::captions();
        lane.blocks.push_back(std::move(block));
    }
    // Hidden captions dim the lane, but its blocks and callbacks stay in place, so they can still
    // be edited.
    lane.opacity = editor.edits().showsCaptions ? 1 : 0.45;
    lane.onAdd = [&editor](double t) { editor.captions().addCaptionAtPlayhead(t); };
    // Shared by opening a block and by the menu's Edit Text, so both stop playback, select the
    // caption and then mark it as the one being edited. The menu holds its own copy of this
    // closure.
    auto open = [&editor](const Uuid& id) {
        editor.playback().stop();
        editor.setSelection(EditorSelection::caption(id));
        editor.view.editingCaption = id;
    };
    lane.onOpen = open;
    lane.menu = [&editor, open](QMenu& menu, const Uuid& id) {
        menu.addAction(QStringLiteral("Edit Text"), [open, id] { open(id); });
        menu.addSeparator();
        addClipboardItems(menu, editor, EditorSelection::caption(id));
    };
    return lane;
}

// Tells whether the focus wanders during a recorded zoom; zooms of another origin never count.
// Each sample is compared with the first one inside the block, not with its neighbour, so a slow
// drift adds up until it passes the limit. With no sample or just one inside the block the answer
// is no.
bool isMovingZoom(const ZoomBlock& zoom, const std::vector<LiveSample>& samples) {
    if (zoom.origin != ZoomOrigin::recorded)
        return false;
    const LiveSample* first = nullptr;
    for (const LiveSample& sample : samples) {
        // The range is half open: a sample exactly at the start counts, one exactly at the end
        // does not.
        if (!(zoom.start <= sample.time && sample.time < zoom.end))
            continue;
        if (!first) {
            first = &sample;
            continue;
        }
        // The larger of the two axes decides, not the distance. A shift of 0.03 on both axes stays
        // under the limit, while one of 0.05 on x alone passes it.
        const double moved =
            std::max(std::abs(sample.focus.x - first->focus.x), std::abs(sample.focus.y - first->focus.y));
        if (moved > 0.04)
            return true;
    }
    return false;
}

TimedBlock zoomBlock(const ZoomBlock& zoom, const std::vector<LiveSample>& samples) {
    const bool moving = isMovingZoom(zoom, samples);
    TimedBlock block = spanBlock(zoom.id, zoom.start, zoom.end);
    const std::string factor = formatFixed(zoom.zoom, 1) + "×";
    block.title = (moving ? "Moving Zoom " : "Zoom ") + factor;
    block.shortTitle = (moving ? "Move " : "") + factor;
    // The order matters: a moving zoom is also a recorded one, so it has to be tested first to get
    // its own symbol. The last case, for the remaining origins, tells manual zooms from the
    // others.
    if (moving)
        block.systemImage = "arrow.up.and.down.and.arrow.left.and.right";
    else if (zoom.origin == ZoomOrigin::recorded)
        block.systemImage = "record.circle";
    else if (zoom.origin == ZoomOrigin::suggested)
        block.systemImage = "sparkles";
    else
        block.systemImage = zoom.isManual ? "viewfinder" : "hand.tap";
    block.color = LanePalette::zoom();
    block.endsWithCut = zoom.transition == ZoomTransition::cut;
    block.isSuggestion = zoom.origin == ZoomOrigin::suggested;
    return block;
}

TimedBlockLane zooms(EditorModel& editor) {
    TimedBlockLane lane = common(editor, BlockKind::zoom, LanePalette::zoom(),
                                 QStringLiteral("Double-click to add a zoom, or press Z"));
    for (const ZoomBlock& zoom : editor.edits().zooms)
        lane.blocks.push_back(zoomBlock(zoom, editor.content().log.samples));
    // The lane is dimmed while the camera mode is not the one that uses zoom blocks.
    lane.opacity = editor.edits().cameraMode == CameraMode::zoomBlocks ? 1 : 0.45;
    lane.onAdd = [&editor](double t) {
        // addZoomAtPlayhead takes no time, so the playhead has to be moved to the clicked time
        // first.
        editor.setPlayhead(t);
        editor.zooms().addZoomAtPlayhead();
    };
    // One closure serves the lane's accept callback and the menu's Keep Zoom, so both make the
    // same edit.
    auto keep = [&editor](const Uuid& id) {
        editor.edit(std::nullopt, [id](ProjectEdits& e) { EditorZooms::keepZoom(e, id); });
    };
    lane.onAccept = keep;
    lane.onReject = [&editor](const Uuid& id) { editor.zooms().removeZoom(id); };
    lane.menu = [&editor, keep](QMenu& menu, const Uuid& id) {
        const auto& zooms = editor.edits().zooms;
        // The zoom is looked up when the menu is built, so its present origin decides. A zoom that
        // is gone or is no suggestion gets the menu without the keep and remove items.
        auto zoom = std::find_if(zooms.begin(), zooms.end(), [&](const ZoomBlock& z) { return z.id == id; });
        if (zoom != zooms.end() && zoom->origin == ZoomOrigin::suggested) {
            menu.addAction(QStringLiteral("Keep Zoom"), [keep, id] { keep(id); });
            menu.addAction(QStringLiteral("Remove Suggestion"), [&editor, id] { editor.zooms().removeZoom(id); });
            menu.addSeparator();
        }
        menu.addAction(QStringLiteral("Reset Framing"), [&editor, id] { editor.zooms().aimZoomAtTaps(id); });
        menu.addSeparator();
        addClipboardItems(menu, editor, EditorSelection::zoom(id));
    };
    return lane;
}

TimedBlockLane webcamCues(EditorModel& editor) {
    TimedBlockLane lane = common(editor, BlockKind::webcamCue, LanePalette::camera(),
                                 QStringLiteral("Double-click to hide the camera for a while"));
    for (const WebcamCue& cue : editor.edits().webcamCues) {
        const bool hidden = cue.mode == WebcamMode::hidden;
        TimedBlock block = spanBlock(cue.id, cue.start, cue.end);
        // Set before the title, which is built from it: "Hidden" gives "Camera Hidden".
        block.shortTitle = hidden ? "Hidden" : "Fullscreen";
        block.title = "Camera " + block.shortTitle;
        block.systemImage = hidden ? "person.crop.circle.badge.xmark" : "person.crop.rectangle";
        block.color = LanePalette::camera();
        lane.blocks.push_back(std::move(block));
    }
    lane.opacity = editor.edits().webcam.isVisible ? 1 : 0.45;
    lane.onAdd = [&editor](double t) { editor.webcamCues().addWebcamCue(WebcamMode::hidden, t); };
    lane.menu = [&editor](QMenu& menu, const Uuid& id) {
        for (auto [mode, title] : {std::pair{WebcamMode::hidden, "Hidden"}, std::pair{WebcamMode::fullscreen, "Fullscreen"}}) {
            // The mode is copied into the action under its own name, because the loop's variable
            // is gone by the time the action runs.
            menu.addAction(QString::fromUtf8(title), [&editor, id, mode = mode] {
                editor.edit(std::nullopt, [&](ProjectEdits& e) { EditorWebcamCues::setWebcamCueMode(e, id, mode); });
            });
        }
        menu.addSeparator();
        addClipboardItems(menu, editor, EditorSelection::webcamCue(id));
    };
    return lane;
}

TimedBlockLane takes(EditorModel& editor) {
    TimedBlockLane lane = common(editor, BlockKind::take, LanePalette::camera(),
                                 QStringLiteral("Record Camera puts your takes here"));
    // Takes live in edited time: an identity timeline leaves their times as they are.
    ClipSlice identity;
    // The slice is at least 0.1 seconds long, so an empty project does not give the lane a
    // timeline without length.
    identity.end = std::max(0.1, editor.outputDuration());
    lane.timeline = {identity};
    // Replaces the selection from common(): a take shows as selected only when it is the editor's
    // main selection.
    lane.selection.clear();
    if (auto selection = editor.selection().get(); selection && selection->kind == EditorSelection::Kind::take)
        lane.selection.insert(selection->id);
    for (const CameraTake& take : editor.edits().cameraTakes) {
        // A take stores its length, not its end: one that starts at 4 and lasts 2.5 covers 4 to
        // 6.5.
        TimedBlock block = spanBlock(take.id, take.start, take.start + take.length);
        block.title = "Take · " + formatClock(take.length);
        block.shortTitle = "Take";
        block.systemImage = take.voice ? "person.wave.2.fill" : "video.fill";
        block.color = LanePalette::camera();
        lane.blocks.push_back(std::move(block));
    }
    lane.opacity = editor.edits().webcam.isVisible ? 1 : 0.45;
    // Replaces the recording-time candidates from common() with the general ones and the playhead.
    // The block's id is not used, so every take gets the same list.
    lane.snapCandidates = [&editor](const Uuid&) {
        auto candidates = editor.timing().snapCandidates();
        candidates.push_back(editor.playhead());
        return candidates;
    };
    // The extend flag is ignored: a click selects this one take, whether or not the user meant to
    // add to the selection.
    lane.onSelect = [&editor](const Uuid& id, bool) { editor.setSelection(EditorSelection::take(id)); };
    lane.menu = [&editor](QMenu& menu, const Uuid& id) {
        menu.addAction(QStringLiteral("Record Again"), [&editor, id] { editor.takes().retake(id); });
        menu.addSeparator();
        menu.addAction(QStringLiteral("Delete Take"), [&editor, id] {
            // deleteSelection takes no id, so the take has to be selected before it is called.
            editor.setSelection(EditorSelection::take(id));
            editor.selecting().deleteSelection();
        });
    };
    return lane;
}

QColor maskColor(MaskStyle style) {
    switch (style) {
    case MaskStyle::blur: return LanePalette::blur();
    case MaskStyle::pixelate: return LanePalette::pixelate();
    case MaskStyle::redact: return LanePalette::redact();
    case MaskStyle::highlight: return LanePalette::highlight();
    }
    // Reached only by a value outside the four styles, which is then treated as blur. The effect
    // name and the symbol fall back in the same way.
    return LanePalette::blur();
}

std::string maskEffectName(MaskStyle style) {
    switch (style) {
    case MaskStyle::blur: return "Blur";
    case MaskStyle::pixelate: return "Pixelate";
    case MaskStyle::redact: return "Redact";
    // The highlight style is called Spotlight in the interface, so the shown name cannot be turned
    // back into the enum's name.
    case MaskStyle::highlight: return "Spotlight";
    }
    return "Blur";
}

namespace {

std::string maskSymbol(MaskStyle style) {
    switch (style) {
    case MaskStyle::blur: return "drop.fill";
    case MaskStyle::pixelate: return "square.grid.2x2.fill";
    case MaskStyle::redact: return "rectangle.fill";
    case MaskStyle::highlight: return "circle.dashed.inset.filled";
    }
    return "drop.fill";
}

enum class Motion { stay, content, shape, text };

// Puts the mask's motion down to one kind, which the name, the symbol and the block all use. The
// order is the rule: a text target wins over a shape file, and both win over a track, so a mask
// with a text target and a track counts as following text.
Motion motionOf(const MaskRegion& mask) {
    if (mask.textTarget)
        return Motion::text;
    if (mask.shapeFile)
        return Motion::shape;
    return mask.track.empty() ? Motion::stay : Motion::content;
}

}  // namespace

std::string maskMotionName(const MaskRegion& mask) {
    switch (motionOf(mask)) {
    case Motion::stay: return "Stay Put";
    case Motion::content: return "Follow Content";
    case Motion::shape: return "Follow Shape";
    case Motion::text: return "Follow Text";
    }
    return "Stay Put";
}

std::string maskMotionSymbol(const MaskRegion& mask) {
    switch (motionOf(mask)) {
    case Motion::stay: return "square.dashed";
    case Motion::content: return "arrow.up.and.down";
    case Motion::shape: return "dot.viewfinder";
    case Motion::text: return "text.viewfinder";
    }
    return "square.dashed";
}

std::string maskHelp(const MaskRegion& mask, const std::map<Uuid, std::string>& labels) {
    // A mask missing from the labels is named by its kind instead, so a map that is out of date
    // still gives a usable text.
    const auto label = labels.find(mask.id);
    return (label != labels.end() ? label->second : MaskTrack::kindLabel(mask)) + " \u00b7 " +
           maskEffectName(mask.style) + " \u00b7 " + maskMotionName(mask);
}

TimedBlock maskBlock(const MaskRegion& mask, const std::string& label, const EditorModel& editor) {
    TimedBlock block = spanBlock(mask.id, mask.start, mask.end);
    block.title = label;
    block.shortTitle = label;
    block.systemImage = maskSymbol(mask.style);
    block.color = maskColor(mask.style);
    // A mask that stays put gets no trailing symbol, so the symbol on a block means that the mask
    // moves.
    if (motionOf(mask) != Motion::stay)
        block.trailingImage = maskMotionSymbol(mask);
    block.checks = MaskTrack::guessStarts(mask);
    // A follow of this mask fills the block from where it started, once it has a shape.
    const auto& tracking = editor.following().maskTracking().get();
    const auto& shape = editor.following().maskWorkingShape().get();
    // All three are needed: a follow is running, it belongs to this mask and a shape is there to
    // give the time it has reached. Other masks' blocks show no progress.
    if (tracking && tracking->id == mask.id && shape)
        block.work = TimedBlockWork{shape->time, tracking->progress};
    return block;
}

void addMaskMenu(QMenu& menu, EditorModel& editor, const Uuid& id) {
    QMenu* effect = menu.addMenu(QStringLiteral("Effect"));
    for (MaskStyle style : {MaskStyle::blur, MaskStyle::pixelate, MaskStyle::redact, MaskStyle::highlight}) {
        effect->addAction(QString::fromStdString(maskEffectName(style)), [&editor, id, style] {
            editor.edit(std::nullopt,
                        [&](ProjectEdits& e) { updateMask(e, id, [&](MaskRegion& mask) { mask.style = style; }); });
        });
    }
    menu.addSeparator();
    const auto& masks = editor.edits().masks;
    const auto at = std::find_if(masks.begin(), masks.end(), [&](const MaskRegion& m) { return m.id == id; });
    // The index serves only to enable the two move actions; the move itself finds the mask by id
    // when it is triggered.
    const auto index = at - masks.begin();
    for (auto [title, step] : {std::pair{"Move Up", -1}, std::pair{"Move Down", 1}}) {
        QAction* action = menu.addAction(QString::fromUtf8(title), [&editor, id, step = step] {
            editor.edit(std::nullopt, [&](ProjectEdits& e) { moveMaskInOrder(e, id, step); });
        });
        const auto other = index + step;
        // With three masks, the first has -1 above it and 1 below, so only Move Down is enabled.
        // The test for a found mask is needed as well: a missing one has index 3, and a step of -1
        // would land on 2, which is in range.
        action->setEnabled(at != masks.end() && other >= 0 && other < static_cast<long>(masks.size()));
    }
    menu.addSeparator();
    addClipboardItems(menu, editor, EditorSelection::mask(id));
}

// Without a mask this is an empty lane that adds a blur mask on a double-click. With one it is a
// row of lower height holding that single block, and it sets no add callback.
TimedBlockLane maskRow(EditorModel& editor, const MaskRegion* mask) {
    TimedBlockLane lane = common(editor, BlockKind::mask, LanePalette::blur(),
                                 QStringLiteral("Double-click to hide or highlight part of the screen, or press M"));
    lane.isCalm = true;
    lane.menu = [&editor](QMenu& menu, const Uuid& id) { addMaskMenu(menu, editor, id); };
    if (!mask) {
        lane.onAdd = [&editor](double t) {
            editor.setPlayhead(t);
            editor.masks().addMaskAtPlayhead(MaskStyle::blur);
        };
        return lane;
    }
    lane.rowHeight = 30;
    lane.blockHeight = 24;
    // Labels are made from all the masks, not from this one alone, because being unique depends on
    // the others.
    const auto labels = MaskTrack::uniqueLabels(editor.edits().masks);
    const auto label = labels.find(mask->id);
    lane.blocks.push_back(
        maskBlock(*mask, label != labels.end() ? label->second : MaskTrack::kindLabel(*mask), editor));
    return lane;
}

}  // namespace mirovan::BlockLanes
