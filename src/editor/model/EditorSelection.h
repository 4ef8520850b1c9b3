#pragma once

#include <optional>
#include <variant>

#include "model/project/audio/AudioMix.h"
#include "model/project/edit/BlockClipboard.h"
#include "platform/core/Uuid.h"

namespace mirovan {

// What is selected in an open editor: one block, clip slice or audio lane, the webcam
// bubble or the song. Not stored with the project.
struct EditorSelection {
    enum class Kind { slice, zoom, mask, caption, webcamCue, take, audio, webcam, music };

    Kind kind = Kind::slice;
    Uuid id;                               // slices and blocks
    AudioSource source = AudioSource::phone;  // audio lanes

    static EditorSelection slice(Uuid id) { return {Kind::slice, id, AudioSource::phone}; }
    static EditorSelection zoom(Uuid id) { return {Kind::zoom, id, AudioSource::phone}; }
    static EditorSelection mask(Uuid id) { return {Kind::mask, id, AudioSource::phone}; }
    static EditorSelection caption(Uuid id) { return {Kind::caption, id, AudioSource::phone}; }
    static EditorSelection webcamCue(Uuid id) { return {Kind::webcamCue, id, AudioSource::phone}; }
    static EditorSelection take(Uuid id) { return {Kind::take, id, AudioSource::phone}; }
    static EditorSelection audio(AudioSource source) { return {Kind::audio, Uuid(), source}; }
    static EditorSelection webcam() { return {Kind::webcam, Uuid(), AudioSource::phone}; }
    static EditorSelection music() { return {Kind::music, Uuid(), AudioSource::phone}; }
    // The selection of a block of that kind.
    static EditorSelection block(const BlockRef& ref);

    // The id of a zoom, mask, caption or webcam cue: the kinds that join a multi-selection.
    std::optional<Uuid> groupID() const;
    // The block this selects (takes included), none for slices, lanes, webcam and music.
    std::optional<BlockRef> blockRef() const;

    friend bool operator==(const EditorSelection& a, const EditorSelection& b) {
        if (a.kind != b.kind)
            return false;
        if (a.kind == Kind::audio)
            return a.source == b.source;
        if (a.kind == Kind::webcam || a.kind == Kind::music)
            return true;
        return a.id == b.id;
    }
};

}  // namespace mirovan
