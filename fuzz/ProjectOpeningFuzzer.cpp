// A project opened whatever its screen movie holds: any bytes as the movie of a 3 s
// recording whose cut is written on disk, opened as the editor opens it and closed
// without a change. A crash, a sanitizer finding, or a "project.json" that comes out
// other than it went in fails the run: a document is rewritten only from what was read
// whole, so a movie that cannot be read (or holds less than the cut) must leave the cut
// on disk byte for byte as it was.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzInputFile.h"
#include "editor/model/EditsLoading.h"
#include "media/project/RecordedMedia.h"

using namespace mirovan;

namespace {

constexpr double kRecorded = 3;

[[noreturn]] void broken(const char* what) { fuzzing::broken("project opening", what); }

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A bundle as the recorder leaves it, but for its movie: the cut 0…1.2 s as recorded and
// 1.8…3 s at double speed.
const ProjectBundle& bundle() {
    static const ProjectBundle made = [] {
        ProjectBundle bundle(fuzzing::scratchFolder("opening") / "Demo.mirovan");
        bundle.createRecordingDirectory();
        ProjectMeta meta;
        meta.videoSize = {320, 640};
        meta.duration = kRecorded;
        meta.placement.stage = {800, 600};
        meta.placement.phone = {{300, 50}, {200, 500}};
        ProjectBundle::writeMeta(meta, bundle.metaFile());
        bundle.writeSegments({VideoSegment{"video-0.mov", 0, kRecorded, 320, 640}});
        ProjectEdits edits;
        ClipSlice first;
        first.end = 1.2;
        ClipSlice second;
        second.start = 1.8;
        second.end = kRecorded;
        second.speed = 2;
        edits.slices = {first, second};
        ProjectBundle::writeEdits(edits, bundle.editsFile());
        return bundle;
    }();
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ProjectBundle& project = bundle();
    static const std::string stored = fileBytes(project.editsFile().full());
    fuzzing::writeInput("project opening", project.recordingFolder() / "video-0.mov", data, size);

    const ProjectContent content = ProjectContent::load(project);
    try {
        const LoadedEdits loaded = loadEdits(project, content);
        // Closing without a change writes the document the editor opened with, when it may.
        if (loaded.canSave)
            ProjectBundle::writeEdits(loaded.edits, project.editsFile());
    } catch (const UnreadableMovieError& error) {
        if (error.file() != "recording/video-0.mov")
            broken("the unreadable movie was not named");
    }
    if (fileBytes(project.editsFile().full()) != stored)
        broken("project.json was rewritten");
    if (std::filesystem::exists(project.url() / "project-unreadable.json"))
        broken("project.json was set aside");
    return 0;
}
