#pragma once

#include <functional>

class QMenu;

namespace mirovan {

class DeviceViewerModel;
class StageModel;

// The stage's right-click menu: the inspector, the ways of presenting, recording, the
// projects window, speaker notes, resetting the phone's place and size, and retrying the
// connection. Built anew at each opening, so its texts follow the inspector and the
// recorder as they are then.
struct StageContextMenu {
    StageModel& presentation;
    DeviceViewerModel& device;
    // Either may be empty: the entry then does nothing.
    std::function<void()> openLibrary;
    std::function<void()> toggleSpeakerNotes;

    void fill(QMenu& menu) const;
};

}  // namespace mirovan
