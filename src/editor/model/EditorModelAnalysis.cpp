// Work that asks the recording: zooms suggested from touches, and the song.
#include "editor/model/EditorModel.h"

#include <cctype>

#include "model/project/audio/MusicCue.h"
#include "model/project/recording/LiveSamples.h"
#include "model/project/zoom/ZoomSuggestion.h"

namespace mirovan {

// Turns what the recording holds into edits: zooms suggested from its touches, and a song imported
// into the project bundle. suggestZooms() starts a coroutine that holds the editor weakly, awaits
// the frame grabber and, if the editor is still open, replaces the earlier suggestions in one
// undoable edit. Adding or removing a song changes the document first, then resets musicDuration
// and brings the selection into line.
void EditorModel::suggestZooms() {
    if (m_closed || !m_services.grabEventFrames)
        return;
    m_zoomSuggestion = spawn(m_services.main, runZoomSuggestion(weak_from_this(), m_services.grabEventFrames, m_content));
}

Task<void> EditorModel::runZoomSuggestion(std::weak_ptr<EditorModel> weak, EditorServices::GrabEventFrames grab,
                                          ProjectContent content) {
    // The coroutine owns copies of all its inputs, because the editor may be gone before the
    // grabber answers.
    const std::vector<TouchGesture> gestures = LiveSamples::touchGestures(content.log.samples);
    const std::map<double, TapEffect> effects = co_await grab(gestures, content);
    auto model = weak.lock();
    if (!model || model->m_closed)
        co_return;
    const std::vector<ZoomBlock> suggestions = suggestZoomBlocks(gestures, effects, content.meta.duration);
    model->edit(std::nullopt, [&](ProjectEdits& e) { replaceSuggestions(e, suggestions); });
    // The selected zoom may have been one of the suggestions just replaced.
    model->setSelection(std::nullopt);
}

// --- Music -------------------------------------------------------------------------------------

const std::vector<std::string>& EditorModel::musicExtensions() {
    static const std::vector<std::string> accepted{".mp3", ".m4a", ".aac", ".wav", ".aif", ".aiff", ".caf", ".flac"};
    return accepted;
}

bool EditorModel::addMusic(const std::filesystem::path& file) {
    if (m_closed)
        return false;
    std::string extension = file.extension().string();
    // Lower-cased so that .MP3 passes as .mp3; the unsigned char cast matters because std::tolower
    // is undefined for negative char values.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto& accepted = musicExtensions();
    if (std::find(accepted.begin(), accepted.end(), extension) == accepted.end())
        return false;
    std::string stored;
    // Imported before the document changes, so a failed import returns false with the previous
    // song still in place.
    try {
        stored = m_bundle.importMusic(file);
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
    // A replacement song keeps the mix of the one before it; the values above apply when no song
    // is stored.
    if (const auto& previous = m_storedEdits.audio.music) {
        track.volume = previous->volume;
        track.fadesIn = previous->fadesIn;
        track.fadesOut = previous->fadesOut;
        track.ducks = previous->ducks;
    }
    edit(std::nullopt, [&](ProjectEdits& e) { e.audio.music = track; });
    musicDuration.set(std::nullopt);
    setSelection(EditorSelection::music());
    return true;
}

void EditorModel::removeMusic() {
    editRemoveMusic();
    musicDuration.set(std::nullopt);
    if (m_selection.get() == EditorSelection::music())
        setSelection(std::nullopt);
}

void EditorModel::placeMusic(MusicTrack& track, double offset, double skip, double songLength) const {
    // With 20 s of output an offset of 25 becomes 19.5 and one of -3 becomes 0; with less than 0.5
    // s of output it is 0.
    track.offset = std::min(std::max(0.0, outputDuration() - 0.5), std::max(0.0, offset));
    track.skip = std::min(std::max(0.0, songLength - 0.5), std::max(0.0, skip));
}

void EditorModel::copyMusicPrompt() {
    if (!m_services.setClipboardText)
        return;
    const bool voiceover = m_content.voice.has_value() && !m_storedEdits.audio.voice.isMuted;
    m_services.setClipboardText(
        MusicCue::soundtrackPrompt(m_storedEdits, m_content.log.samples, m_content.log, voiceover));
}

}  // namespace mirovan
