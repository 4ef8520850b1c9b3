#pragma once

#include <cstdint>
#include <string>

#include <QString>

namespace mirovan {

class EditorModel;

// The letter a key stands for in the editor's map: the US-layout character at the key's
// position (from its X11 key code) when the position is one the map uses, else the typed
// text in lower case. So the map stays on the same physical keys whatever the layout.
std::string shortcutCharacter(std::uint32_t nativeScanCode, const QString& text);

// One key press as the map reads it. Control stands for the Mac's Command, Alt for Option.
struct EditorKeyPress {
    int key = 0;  // Qt::Key
    bool shift = false;
    bool alt = false;
    bool control = false;
    std::string letter;  // shortcutCharacter of the press
    bool picking = false;  // a mask pick is open: Return commits it
};

// What a key does; `none` leaves the key to the rest of the window (menus, fields).
struct EditorKeyAction {
    enum class Kind {
        none,
        togglePlayback,
        jumpToTap,       // amount: +1 forward, -1 backward
        stepFrames,      // amount: frames of 1/60 s
        stepToSnapPoint, // amount: +1 forward, -1 backward
        goToStart,
        goToEnd,
        escape,
        finishPick,  // commits the open pick
        split,
        fitTimeline,
        addZoom,
        addMask,
        trimStart,
        trimEnd,
        revealSelection,
        playSelection,
        nudge,           // amount: frames of 1/60 s
        zoomIn,
        zoomOut,
        copy,
        cut,
        paste,
        duplicate,
        selectAll,
    };
    Kind kind = Kind::none;
    int amount = 0;

    friend bool operator==(const EditorKeyAction&, const EditorKeyAction&) = default;
};

// The editor's single-key and Control-key commands.
namespace EditorKeyMap {

EditorKeyAction action(const EditorKeyPress& press);
// Runs the action on the editor; the timeline zoom keys multiply the zoom within 1…24.
void perform(EditorModel& editor, const EditorKeyAction& action);
// Multiplies the timeline zoom, kept within 1…24.
void zoomTimeline(EditorModel& editor, double factor);

}  // namespace EditorKeyMap

}  // namespace mirovan
