#pragma once

#include <optional>
#include <string_view>

namespace mirovan {

// One command of the stage, as sent by "mirovan:" links, the global hot keys and the
// presenter controls to the presentation controller.
struct StageCommand {
    enum class Kind {
        shot,        // recall stored camera shot `number`
        updateShot,  // store the current framing as shot `number`
        cue,         // play cue `number` of the stage's cue list
        toggleZoom,
        zoomIn,
        zoomOut,
        togglePhone,
        showPhone,
        hidePhone,
        toggleRecording,
        pauseRecording,
        flagRecording,
        saveStill,
    };

    Kind kind = Kind::toggleZoom;
    int number = 0;  // 1…9 for shot, updateShot and cue; 0 otherwise

    static StageCommand shot(int n) { return {Kind::shot, n}; }
    static StageCommand updateShot(int n) { return {Kind::updateShot, n}; }
    static StageCommand cue(int n) { return {Kind::cue, n}; }
    static StageCommand simple(Kind kind) { return {kind, 0}; }

    // Reads a command link such as "mirovan://zoom/in" or "mirovan://shot/3/save".
    // Scheme, host and path words must match exactly (case-sensitive); query and
    // fragment are ignored. Anything else — another scheme, no host, an unknown command,
    // a number outside 1…9, a malformed link — gives nothing.
    static std::optional<StageCommand> parse(std::string_view url);

    friend bool operator==(const StageCommand&, const StageCommand&) = default;
};

}  // namespace mirovan
