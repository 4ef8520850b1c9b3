#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/model/EditorCore.h"
#include "platform/core/Signal.h"

namespace mirovan {

// The song under the edit: taken from an audio file, placed, changed and removed. A
// handle the editor model makes on demand; it keeps nothing of its own.
class EditorMusic {
public:
    // `musicDuration` is the song's length once the timeline has read it: a new or
    // removed song forgets it.
    EditorMusic(EditorCore& core, Observed<std::optional<double>>& musicDuration);

    // Copies an audio file into the bundle and makes it the song; false for another
    // type or a failed copy.
    bool addMusic(const std::filesystem::path& file);
    // The lower-case extensions, dot first, of the audio files `addMusic` takes.
    static const std::vector<std::string>& musicExtensions();
    void removeMusic();
    // Keeps the song starting at least 0.5 s before the end and leaving 0.5 s of it.
    void placeMusic(MusicTrack& track, double offset, double skip, double songLength) const;
    void copyMusicPrompt();

    // The specialised edits.
    void editMusic(const EditorCore::Key& key, const std::function<void(MusicTrack&)>& change);
    void editRemoveMusic();

private:
    EditorCore& m_core;
    Observed<std::optional<double>>& m_musicDuration;
};

}  // namespace mirovan
