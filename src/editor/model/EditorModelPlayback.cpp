// The playback clock: play, stop and the transport moves.
#include "editor/model/EditorModel.h"

namespace mirovan {

void EditorModel::stop() {
    m_playStop.reset();
    m_mutesPlayback = false;
    m_isPlaying.set(false);
}

}  // namespace mirovan
