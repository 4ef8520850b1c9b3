/*
 * Turns key presses into editor commands in two separate steps. action() only maps a press to a
 * kind and an amount and touches no editor, while perform() carries the result out on the model.
 * The letter in the press is expected to come from shortcutCharacter(), so the comparisons here
 * are with lower-case US characters. Control presses have a map of their own, and named keys are
 * looked up before letters.
 */
#include "editor/window/EditorKeyMap.h"

#include <algorithm>
#include <array>
#include <utility>

#include "editor/model/EditorModel.h"

namespace mirovan {

namespace {

// X11 key codes of the US layout's keys the map uses (evdev code + 8).
constexpr std::array<std::pair<std::uint32_t, const char*>, 15> kKeyPositions{{
    {38, "a"}, {54, "c"}, {40, "d"}, {41, "f"}, {58, "m"}, {24, "q"}, {55, "v"}, {25, "w"},
    {53, "x"}, {52, "z"}, {59, ","}, {60, "."}, {61, "/"}, {21, "="}, {20, "-"},
}};

using Kind = EditorKeyAction::Kind;

// Letters not listed here, such as "z" and "e", give none, which leaves Ctrl+Z and Ctrl+E to the
// menu shortcuts. Shift and Alt make no difference.
EditorKeyAction controlAction(const EditorKeyPress& press) {
    const std::string& letter = press.letter;
    if (letter == "c")
        return {Kind::copy};
    if (letter == "x")
        return {Kind::cut};
    if (letter == "v")
        return {Kind::paste};
    if (letter == "d")
        return {Kind::duplicate};
    if (letter == "a")
        return {Kind::selectAll};
    if (letter == "=")
        return {Kind::zoomIn};
    if (letter == "-")
        return {Kind::zoomOut};
    return {};
}

// Alt wins over Shift. Shift+Left gives -1 * 60 = -60 frames, one second back; plain Right gives
// 1.
EditorKeyAction arrowAction(const EditorKeyPress& press, int direction) {
    if (press.alt)
        return {Kind::jumpToTap, direction};
    return {Kind::stepFrames, direction * (press.shift ? 60 : 1)};
}

}  // namespace

// Code 52 gives "z" even on a layout that types "y" there. A position outside the table falls back
// to the typed text, and a key without text gives an empty string, which matches no command.
std::string shortcutCharacter(std::uint32_t nativeScanCode, const QString& text) {
    for (const auto& [code, letter] : kKeyPositions)
        if (code == nativeScanCode)
            return letter;
    return text.toLower().toStdString();
}

EditorKeyAction EditorKeyMap::action(const EditorKeyPress& press) {
    // Returning here keeps Control presses out of the plain map: "c" copies with Control and
    // splits without it, and Ctrl+Left does nothing.
    if (press.control)
        return controlAction(press);
    switch (press.key) {
    case Qt::Key_Space: return {Kind::togglePlayback};
    case Qt::Key_Left: return arrowAction(press, -1);
    case Qt::Key_Right: return arrowAction(press, 1);
    case Qt::Key_Up: return {Kind::stepToSnapPoint, -1};
    case Qt::Key_Down: return {Kind::stepToSnapPoint, 1};
    case Qt::Key_Home: return {Kind::goToStart};
    case Qt::Key_End: return {Kind::goToEnd};
    case Qt::Key_Escape: return {Kind::escape};
    case Qt::Key_Return:
    case Qt::Key_Enter: return press.picking ? EditorKeyAction{Kind::finishPick} : EditorKeyAction{};
    default: break;
    }
    const std::string& letter = press.letter;
    if (letter == "c")
        return {Kind::split};
    if (letter == "z")
        return {press.shift ? Kind::fitTimeline : Kind::addZoom};
    if (letter == "m")
        return {Kind::addMask};
    if (letter == "q")
        return {Kind::trimStart};
    if (letter == "w")
        return {Kind::trimEnd};
    if (letter == "f")
        return {Kind::revealSelection};
    if (letter == "/")
        return {Kind::playSelection};
    // Shift+comma gives -1 * 10 = -10, and a plain period gives 1.
    if (letter == "," || letter == ".")
        return {Kind::nudge, (letter == "," ? -1 : 1) * (press.shift ? 10 : 1)};
    // The letter comes from the key's position, so Shift with this key still reads as "=" and
    // zooms in.
    if (letter == "=")
        return {Kind::zoomIn};
    if (letter == "-")
        return {Kind::zoomOut};
    return {};
}

void EditorKeyMap::zoomTimeline(EditorModel& editor, double factor) {
    // From 20, a factor of 1.5 would give 30 and is held at 24; from 1.2, a factor of 2/3 would
    // give 0.8 and is held at 1.
    editor.view.timelineZoom.set(std::min(24.0, std::max(1.0, editor.view.timelineZoom.get() * factor)));
}

void EditorKeyMap::perform(EditorModel& editor, const EditorKeyAction& action) {
    switch (action.kind) {
    case Kind::none: return;
    case Kind::togglePlayback:
        if (editor.playback().isPlaying().get())
            editor.playback().stop();
        else
            editor.playback().play();
        return;
    case Kind::jumpToTap: editor.playback().jumpToTap(action.amount > 0); return;
    case Kind::stepFrames: editor.playback().stepFrames(action.amount); return;
    case Kind::stepToSnapPoint: editor.timing().stepToSnapPoint(action.amount > 0); return;
    case Kind::goToStart:
        editor.playback().stop();
        editor.setPlayhead(std::min(0.0, editor.outputDuration()));
        return;
    case Kind::goToEnd:
        editor.playback().stop();
        editor.setPlayhead(std::max(editor.outputDuration(), 0.0));
        return;
    case Kind::finishPick: editor.picking().finishMaskPicking(); return;
    case Kind::escape:
        // An open mask pick takes Escape first and returns, so the same press neither cancels a
        // countdown nor clears the selection.
        if (editor.picking().maskPicking().get()) {
            editor.picking().cancelMaskPicking();
            return;
        }
        // A countdown is cancelled by the take control; anything else clears the selection
        // (a take that records goes on).
        if (editor.takes().takeState().get().phase == TakeState::Phase::countingDown)
            editor.takes().startTake();
        else
            editor.setSelection(std::nullopt);
        return;
    // The playhead goes through the timeline's sourceTime() first, as in the menu's split command.
    case Kind::split: editor.timing().editSplitSlices(editor.timeline().sourceTime(editor.playhead().get())); return;
    case Kind::fitTimeline: editor.view.timelineZoom.set(1.0); return;
    case Kind::addZoom: editor.zooms().addZoomAtPlayhead(); return;
    case Kind::addMask: editor.masks().addMaskAtPlayhead(MaskStyle::blur); return;
    case Kind::trimStart: editor.timing().trimToPlayhead(true); return;
    case Kind::trimEnd: editor.timing().trimToPlayhead(false); return;
    case Kind::revealSelection: editor.timing().revealSelection(); return;
    case Kind::playSelection: editor.playback().playSelection(); return;
    case Kind::nudge: editor.timing().nudgeSelection(action.amount); return;
    case Kind::zoomIn: zoomTimeline(editor, 1.5); return;
    // The inverse of the zoom-in factor: 2 goes to 3 and back to 2. Once the limit has cut in, the
    // way back differs: 20 goes to 24, then to 16.
    case Kind::zoomOut: zoomTimeline(editor, 2.0 / 3.0); return;
    case Kind::copy: editor.clipboard().copySelection(); return;
    case Kind::cut: editor.clipboard().cutSelection(); return;
    case Kind::paste: editor.clipboard().paste(); return;
    case Kind::duplicate: editor.clipboard().duplicateSelection(); return;
    case Kind::selectAll: editor.selecting().selectAll(); return;
    }
}

}  // namespace mirovan
