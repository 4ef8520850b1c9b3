/*
 * Derives from the editor's state which inspector to show and whether the picker offers Selection.
 * `of` returns at the first test that holds, so the order of the tests decides when several would.
 * Fields a view does not need keep their default values, so two routes to the same view and block
 * compare equal.
 */
#include "editor/inspector/InspectorRoute.h"

#include "editor/model/EditorModel.h"

namespace mirovan {

InspectorRoute InspectorRoute::of(const EditorModel& editor) {
    using Kind = EditorSelection::Kind;
    if (editor.picking().maskPicking().get())
        return {View::picking, Uuid(), AudioSource::phone};
    // Tested before the single blocks, so that a group never opens the inspector of one of its
    // members.
    if (editor.selecting().selectedRefs().size() >= 2)
        return {View::multiSelection, Uuid(), AudioSource::phone};
    const auto& selection = editor.selection().get();
    if (auto zoom = editor.zooms().selectedZoom())
        return {View::zoom, zoom->id, AudioSource::phone};
    if (auto mask = editor.masks().selectedMask())
        return {View::mask, mask->id, AudioSource::phone};
    if (selection && selection->kind == Kind::webcam)
        return {View::webcam, Uuid(), AudioSource::phone};
    if (auto take = editor.takes().selectedTake())
        return {View::take, take->id, AudioSource::phone};
    if (auto cue = editor.webcamCues().selectedWebcamCue())
        return {View::webcamCue, cue->id, AudioSource::phone};
    if (auto caption = editor.captions().selectedCaption())
        return {View::caption, caption->id, AudioSource::phone};
    // A selected song that the edit no longer has falls through to the tests below.
    if (selection && selection->kind == Kind::music && editor.edits().audio.music)
        return {View::music, Uuid(), AudioSource::phone};
    if (selection && selection->kind == Kind::audio)
        return {View::audio, Uuid(), selection->source};
    if (auto slice = editor.selecting().selectedSlice())
        return {View::slice, slice->id, AudioSource::phone};
    return {};
}

bool inspectorHasSelection(const EditorModel& editor) {
    // Picking counts even with nothing selected, so it is tested before the selection.
    if (editor.picking().maskPicking().get())
        return true;
    const auto& selection = editor.selection().get();
    if (!selection)
        return false;
    if (selection->kind == EditorSelection::Kind::music)
        return editor.edits().audio.music.has_value();
    return true;
}

}  // namespace mirovan
