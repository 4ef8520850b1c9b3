// The song: added from an audio file, placed within the edit, changed and removed.
#include "editor/model/EditorMusic.h"

#include <algorithm>
#include <cctype>

#include "model/project/audio/MusicCue.h"

namespace mirovan {

// Both references are kept, so the core and the observed length must outlive this handle.
EditorMusic::EditorMusic(EditorCore& core, Observed<std::optional<double>>& musicDuration)
    : m_core(core), m_musicDuration(musicDuration) {}

const std::vector<std::string>& EditorMusic::musicExtensions() {
    static const std::vector<std::string> accepted{".mp3", ".m4a", ".aac", ".wav", ".aif", ".aiff", ".caf", ".flac"};
    return accepted;
}

bool EditorMusic::addMusic(const std::filesystem::path& file) {
    if (m_core.isClosed())
        return false;
    std::string extension = file.extension().string();
    // The cast matters: `tolower` is undefined for negative values, which a plain char can hold in
    // a non-ASCII name.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto& accepted = musicExtensions();
    if (std::find(accepted.begin(), accepted.end(), extension) == accepted.end())
        return false;
    std::string stored;
    try {
        // Imported before anything is changed, so a failed copy leaves the edits, the selection
        // and the present song as they were.
        stored = m_core.bundle().importMusic(file);
    } catch (const std::exception&) {
        return false;
    }
    MusicTrack track;
    track.file = stored;
    track.title = file.stem().string();
    track.volume = 0.5;
    track.fadesIn = true;
    track.fadesOut = true;
    track.ducks = false;
    // A new song takes over the old one's volume, fades and ducking, but not its offset or skip,
    // which belonged to the old file.
    if (const auto& previous = m_core.edits().audio.music) {
        track.volume = previous->volume;
        track.fadesIn = previous->fadesIn;
        track.fadesOut = previous->fadesOut;
        track.ducks = previous->ducks;
    }
    m_core.edit(std::nullopt, [&](ProjectEdits& e) { e.audio.music = track; });
    // The old length would give the new song a wrong range in the timeline.
    m_musicDuration.set(std::nullopt);
    m_core.setSelection(EditorSelection::music());
    return true;
}

void EditorMusic::removeMusic() {
    editRemoveMusic();
    m_musicDuration.set(std::nullopt);
    // Only a selected song is deselected; another selection survives the removal.
    if (m_core.selection().get() == EditorSelection::music())
        m_core.setSelection(std::nullopt);
}

// In an edit of 20 s an offset of 25 becomes 19.5, and a skip of -2 becomes 0. The inner maximum
// keeps the upper bound at 0 when the edit or the song is shorter than half a second.
void EditorMusic::placeMusic(MusicTrack& track, double offset, double skip, double songLength) const {
    track.offset = std::min(std::max(0.0, m_core.outputDuration() - 0.5), std::max(0.0, offset));
    track.skip = std::min(std::max(0.0, songLength - 0.5), std::max(0.0, skip));
}

void EditorMusic::copyMusicPrompt() {
    if (!m_core.services().setClipboardText)
        return;
    const ProjectContent& content = m_core.content();
    const ProjectEdits& edits = m_core.edits();
    // A muted voice counts as no voiceover.
    const bool voiceover = content.voice.has_value() && !edits.audio.voice.isMuted;
    m_core.services().setClipboardText(MusicCue::soundtrackPrompt(edits, content.log.samples, content.log, voiceover));
}

// With no song `change` isn't called. The volume is held between 0 and 2 afterwards, so callers
// needn't limit it themselves.
void EditorMusic::editMusic(const EditorCore::Key& key, const std::function<void(MusicTrack&)>& change) {
    m_core.edit(key, [&](ProjectEdits& e) {
        if (!e.audio.music)
            return;
        change(*e.audio.music);
        e.audio.music->volume = std::clamp(e.audio.music->volume, 0.0, 2.0);
    });
}

void EditorMusic::editRemoveMusic() {
    m_core.edit(std::nullopt, [](ProjectEdits& e) { e.audio.music.reset(); });
}

}  // namespace mirovan
