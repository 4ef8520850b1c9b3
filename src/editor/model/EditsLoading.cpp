#include "editor/model/EditsLoading.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>

#include "model/project/edit/EditLimits.h"
#include "model/project/edit/EditTimeline.h"
#include "model/project/recording/LiveSamples.h"
#include "model/project/zoom/RecordedZooms.h"
#include "model/project/zoom/ZoomSuggestion.h"
#include "platform/core/ConfinedPath.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"

namespace mirovan {

namespace {

const LogCategory kLog("EditorModel");

// Enough set-aside copies for any real history of failures; past it the editor stops
// saving rather than lose a copy.
constexpr int kMaxSetAsideNames = 1000;

std::string setAsideName(int attempt) {
    return attempt == 1 ? "project-unreadable.json" : "project-unreadable-" + std::to_string(attempt) + ".json";
}

std::string projectName(const ProjectBundle& bundle) { return bundle.url().stem().string(); }

// True when the cut kept to the recording plays for less time than the stored one.
bool cutShortened(const std::vector<ClipSlice>& stored, const std::vector<ClipSlice>& kept) {
    return EditTimeline{kept}.outputDuration() < EditTimeline{stored}.outputDuration();
}

}  // namespace

ProjectEdits defaultEdits(const ProjectContent& content, double recordedSeconds) {
    // The stated length, unless the media hold less.
    const double duration = std::min(content.meta.duration, recordedSeconds);
    const auto& samples = content.log.samples;
    ProjectEdits edits;
    const Appearance defaultLook;
    edits.aspect = defaultLook.canvasAspect;
    edits.look = defaultLook;
    ClipSlice whole;
    whole.start = 0;
    whole.end = duration;
    edits.slices = {whole};
    std::vector<ZoomBlock> recorded;
    if (std::any_of(samples.begin(), samples.end(), [](const LiveSample& sample) { return sample.zoom > 1.01; }))
        recorded = ZoomBlock::markRecorded(RecordedZooms::fromSamples(samples, content.meta.placement, duration));
    auto suggested = suggestZoomBlocks(LiveSamples::touchGestures(samples), {}, duration);
    edits.zooms = ZoomBlock::mergeSuggestions(recorded, std::move(suggested));
    edits.cameraMode = CameraMode::zoomBlocks;
    edits.webcamMoves = content.log.webcamMoves;
    return edits;
}

std::optional<std::string> setAsideUnreadableEdits(const ProjectBundle& bundle) {
    const UniqueFd folder = openConfined(ConfinedPath(bundle.url(), ""), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!folder)
        return std::nullopt;
    for (int attempt = 1; attempt <= kMaxSetAsideNames; ++attempt) {
        const std::string name = setAsideName(attempt);
        // RENAME_NOREPLACE: an earlier set-aside copy is never overwritten, even by a
        // copy of this program racing with us.
        if (::renameat2(folder.get(), "project.json", folder.get(), name.c_str(), RENAME_NOREPLACE) == 0)
            return name;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

LoadedEdits loadEdits(const ProjectBundle& bundle, const ProjectContent& content) {
    // Measured before the document is read or set aside: a movie that cannot be read
    // throws here, and the bundle stays as it was.
    const double recorded = content.recordedDuration();
    LoadedEdits loaded;
    try {
        loaded.edits = ProjectBundle::readEdits(bundle.editsFile());
        std::vector<ClipSlice> kept = slicesWithinRecording(loaded.edits.slices, recorded);
        if (cutShortened(loaded.edits.slices, kept)) {
            // The cut on disk is kept for the day the rest of the movie is back.
            kLog.warning("the cut of {} runs past its {} s of media; saving is off", projectName(bundle), recorded);
            loaded.canSave = false;
            loaded.problem = "Changes can't be saved to " + projectName(bundle) +
                             ". Its cut runs past the end of the recording's movie, so project.json is left as "
                             "it was.";
        }
        loaded.edits.slices = std::move(kept);
        return loaded;
    } catch (const std::filesystem::filesystem_error& error) {
        const int code = error.code().value();
        // No file yet, or a link in its place (which a save replaces, never follows).
        if (code != ENOENT && code != ELOOP) {
            kLog.warning("project.json of {} is left as it is: {}", projectName(bundle), error.what());
            loaded.canSave = false;
            loaded.problem = "Changes can't be saved to " + projectName(bundle) +
                             ". Its project.json can't be read (" + std::to_string(code) +
                             "), so it is left as it was.";
        }
    } catch (const std::exception& error) {
        // The file was read but is no edit document (or too large to be one).
        kLog.warning("project.json of {} is unreadable: {}", projectName(bundle), error.what());
        loaded.setAsideName = setAsideUnreadableEdits(bundle);
        if (!loaded.setAsideName) {
            loaded.canSave = false;
            loaded.problem = "Changes can't be saved to " + projectName(bundle) +
                             ". Its project.json can't be read and couldn't be set aside, so it is left as it was.";
        }
    }
    loaded.edits = defaultEdits(content, recorded);
    return loaded;
}

}  // namespace mirovan
