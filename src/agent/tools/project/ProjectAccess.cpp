/*
 * Finds the bundle a request means, reads its edits and writes them back, preferring an open
 * editor over the disk in both directions. resolveProject and noProjectText run the same checks on
 * the same candidate, so the refusal text fits the reason. storeEdits and currentEdits have to
 * keep the same preference, or a tool would read one version and overwrite another.
 */
#include "agent/tools/project/ProjectAccess.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "agent/server/ToolArguments.h"
#include "agent/tools/project/GivenPath.h"
#include "media/project/ProjectRenderer.h"
#include "media/project/RecordedMedia.h"
#include "media/scene/BackgroundPictureSource.h"

namespace mirovan {
namespace {

// Drops the fraction and keeps at least one pixel, so a tiny stage does not yield an empty
// picture.
double wholePixels(double side) { return std::max(1.0, std::trunc(side)); }

}  // namespace

bool ProjectAccess::isProjectFolder(const std::filesystem::path& path) {
    if (!isPlainAbsolutePath(path))
        return false;
    std::error_code error;
    // is_directory follows links, symlink_status does not: the folder may be reached through a
    // link, but a meta.json that is itself a link is refused. A missing meta.json gives false
    // without throwing.
    if (!std::filesystem::is_directory(path, error))
        return false;
    // The documents themselves are never reached through a link (ProjectBundle's rule).
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path / "meta.json", error));
}

std::optional<std::filesystem::path> ProjectAccess::candidateProject(const JSONValue& arguments) {
    // A given path wins even if it turns out unusable; there is no falling back to the last
    // recording, which could change the wrong project.
    if (auto given = stringArgument(arguments, "project_path"))
        return std::filesystem::path(*given);
    return m_host.lastRecording();
}

bool ProjectAccess::isBeingRecorded(const std::filesystem::path& candidate) {
    const auto recording = m_host.recordingInProgress();
    std::error_code unreadable;
    // Compares the folders on disk rather than the spelling, so another path to the same bundle is
    // recognised. An error counts as no match.
    return recording && std::filesystem::equivalent(candidate, *recording, unreadable);
}

std::optional<ProjectBundle> ProjectAccess::resolveProject(const JSONValue& arguments) {
    const auto candidate = candidateProject(arguments);
    if (!candidate || !isProjectFolder(*candidate) || isBeingRecorded(*candidate))
        return std::nullopt;
    return ProjectBundle(*candidate);
}

std::string ProjectAccess::noProjectText(const JSONValue& arguments, std::string_view otherwise) {
    const auto candidate = candidateProject(arguments);
    return std::string(candidate && isProjectFolder(*candidate) && isBeingRecorded(*candidate) ? kBeingRecordedText
                                                                                               : otherwise);
}

ProjectContent ProjectAccess::loadContent(const ProjectBundle& bundle) {
    ProjectContent content = ProjectContent::load(bundle);
    requireReadableScreenMovies(content);
    return content;
}

ProjectEdits ProjectAccess::currentEdits(const ProjectBundle& bundle) {
    if (auto live = m_host.editorEdits(bundle))
        return std::move(*live);
    return ProjectBundle::readEdits(bundle.editsFile());
}

void ProjectAccess::storeEdits(const ProjectEdits& edits, const ProjectBundle& bundle) {
    if (m_host.commitToEditor(bundle, edits))
        return;
    // A document is written only over a recording that was read whole.
    loadContent(bundle);
    ProjectBundle::writeEdits(edits, bundle.editsFile());
}

Size ProjectAccess::renderSize(Size stage, CanvasAspect aspect) {
    // The shorter side of the stage sets the scale for every fixed aspect. A 1512 x 982 stage in
    // portrait becomes 982 x 1745.78, cut to 982 x 1745.
    const double m = std::min(stage.width, stage.height);
    Size size = stage;
    switch (aspect) {
    case CanvasAspect::free: break;
    case CanvasAspect::widescreen: size = {1.7777777777777777 * m, m}; break;
    case CanvasAspect::portrait: size = {m, m / 0.5625}; break;
    case CanvasAspect::square: size = {m, m}; break;
    case CanvasAspect::classic: size = {1.3333333333333333 * m, m}; break;
    }
    return {wholePixels(size.width), wholePixels(size.height)};
}

std::unique_ptr<ProjectRenderer> ProjectAccess::makeRenderer(const ProjectContent& content, const ProjectEdits& edits) {
    const Size size = renderSize(content.meta.placement.stage, edits.aspect);
    const ResolvedFrame frame = resolveProjectFrame(content, edits.look, m_host.frames());
    return ProjectRenderer::make(content, edits, frame, m_host.backgroundPictures().pictures(edits.look), nullptr,
                                 false, size);
}

std::string projectName(const ProjectBundle& bundle) {
    std::filesystem::path url = bundle.url();
    // A path ending in a slash has an empty file name; its parent is the same folder without the
    // slash, which then yields the name.
    if (!url.has_filename())
        url = url.parent_path();
    return url.stem().string();
}

}  // namespace mirovan
