#pragma once

#include <optional>
#include <string>

#include "media/project/ProjectBundle.h"
#include "media/project/ProjectContent.h"
#include "model/project/edit/ProjectEdits.h"

namespace mirovan {

// The edit document an editor opens with.
struct LoadedEdits {
    ProjectEdits edits;
    // False when "project.json" exists but could be neither read nor set aside: saving
    // would write over it, so the editor must not save.
    bool canSave = true;
    // Why saving is off, shown to the user.
    std::optional<std::string> problem;
    // Where an undecodable "project.json" was set aside.
    std::optional<std::string> setAsideName;
};

// The document of a recording that has none yet: one slice over the whole recording
// (no longer than the `recordedSeconds` its media hold), the recorded zooms and the
// suggested ones, the recorded webcam moves.
ProjectEdits defaultEdits(const ProjectContent& content, double recordedSeconds);

// Reads "project.json". A missing file gives the default document; a file that does not
// decode (or is larger than any honest edit) is renamed to the first free name of
// "project-unreadable.json", "project-unreadable-2.json", … (never over an earlier one)
// and the default document is used. Any other read failure, or a failed rename, leaves
// the file as it is and turns saving off. A cut that runs past what the media hold is
// kept to them with saving off, so that the cut on disk is not shortened with it. A
// movie of the screen video that cannot be read throws UnreadableMovieError before
// anything is read, and nothing on disk is touched.
LoadedEdits loadEdits(const ProjectBundle& bundle, const ProjectContent& content);

// Renames the bundle's "project.json" to the first free set-aside name; returns that name,
// or nothing when no name could be taken.
std::optional<std::string> setAsideUnreadableEdits(const ProjectBundle& bundle);

}  // namespace mirovan
