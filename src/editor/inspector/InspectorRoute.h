#pragma once

#include <optional>

#include "editor/model/EditorSelection.h"
#include "platform/core/Uuid.h"

namespace mirovan {

class EditorModel;

// Which inspector the column shows, chosen from the editor's selection in a fixed
// order; `tab` shows the stored tab's content.
struct InspectorRoute {
    enum class View { picking, multiSelection, zoom, mask, webcam, take, webcamCue, caption, music, audio, slice, tab };

    View view = View::tab;
    Uuid id;                                   // the block shown
    AudioSource source = AudioSource::phone;   // the audio lane shown

    static InspectorRoute of(const EditorModel& editor);
    friend bool operator==(const InspectorRoute&, const InspectorRoute&) = default;
};

// Whether the picker shows Selection: a mask is being picked or something is selected
// (the song only when the edit has one).
bool inspectorHasSelection(const EditorModel& editor);

}  // namespace mirovan
