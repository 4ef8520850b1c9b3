/*
 * Answers the music requests on a project: a soundtrack prompt, a grid brief, and taking in a
 * sound file as the edit's music. The two text answers load content and edits through loadForMusic
 * and store nothing. addMusic goes from cheap checks to a decoding probe, then reads the edits,
 * copies the file and stores the changed edits, so a refusal before the copy leaves the bundle as
 * it was. Probe and copy run on the host's workers while the coroutine waits.
 */
#include "agent/tools/project/MusicTools.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>

#include "agent/server/ToolArguments.h"
#include "agent/tools/project/GivenPath.h"
#include "agent/tools/project/MusicGrid.h"
#include "media/project/SoundFileProbe.h"
#include "model/project/edit/EditTimeline.h"
#include "platform/core/NumberFormat.h"

namespace mirovan {
namespace {

constexpr std::array<std::string_view, 8> kMusicExtensions = {"mp3", "m4a", "aac", "wav", "aif", "aiff", "caf", "flac"};

struct LoadedProject {
    ProjectContent content;
    ProjectEdits edits;
};

// Gives either the loaded project or a refusal ready to be returned, so callers test for
// MCPToolResult first. Exceptions thrown while reading end here as error text.
std::variant<LoadedProject, MCPToolResult> loadForMusic(ProjectAccess& access, const JSONValue& arguments) {
    const auto bundle = access.resolveProject(arguments);
    if (!bundle)
        return MCPToolResult::error(access.noProjectText(arguments));
    try {
        ProjectContent content = ProjectAccess::loadContent(*bundle);
        ProjectEdits edits = access.currentEdits(*bundle);
        return LoadedProject{std::move(content), std::move(edits)};
    } catch (const std::exception& error) {
        return MCPToolResult::error(std::string("Could not read the project: ") + error.what());
    }
}

// Takes the error_code overload because it is called from a catch block: an exception from here
// would hide the store error being reported.
void removeQuietly(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

}  // namespace

// Compares without the dot and in lower case, so "Song.MP3" passes. A file named just ".mp3" has
// no extension for std::filesystem and is refused.
bool isMusicFileExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    if (extension.empty())
        return false;
    extension.erase(0, 1);
    // std::tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(kMusicExtensions.begin(), kMusicExtensions.end(), extension) != kMusicExtensions.end();
}

MCPToolResult musicPrompt(ProjectAccess& access, const JSONValue& arguments) {
    auto loaded = loadForMusic(access, arguments);
    if (auto* refusal = std::get_if<MCPToolResult>(&loaded))
        return *refusal;
    const auto& [content, edits] = std::get<LoadedProject>(loaded);
    return MCPToolResult::text(
        MusicCue::soundtrackPrompt(edits, content.log.samples, content.log, content.voice.has_value()));
}

MCPToolResult musicGrid(ProjectAccess& access, const JSONValue& arguments) {
    auto loaded = loadForMusic(access, arguments);
    if (auto* refusal = std::get_if<MCPToolResult>(&loaded))
        return *refusal;
    const auto& [content, edits] = std::get<LoadedProject>(loaded);
    const double length = EditTimeline{edits.slices}.outputDuration();
    const std::vector<MusicCue> cues = soundtrackBrief(edits, content.log.samples, content.log);
    std::vector<double> tapTimes;
    // Only these cues pull on the tempo and the default drop; the others still appear in the
    // brief.
    for (const MusicCue& cue : cues)
        if (cue.text == "tap" || cue.text == "swipe")
            tapTimes.push_back(cue.time);
    const double drop = numberArgument(arguments, "drop").value_or(defaultDropTime(tapTimes, length));
    // Written as a negation so that NaN is refused too. An edit of zero length is refused for
    // every drop, the default included.
    if (!(drop > 0 && drop < length))
        return MCPToolResult::error("drop must be inside the edit, between 0 and " + formatFixed(length, 1) + " s.");
    return MCPToolResult::text(musicGridBrief(layMusicGrid(tapTimes, length, drop), cues, length));
}

// Both parameters are taken by value: the coroutine frame has to own them while it is suspended.
Task<MCPToolResult> addMusic(std::shared_ptr<ProjectAccess> access, JSONValue arguments) {
    const auto bundle = access->resolveProject(arguments);
    if (!bundle)
        co_return MCPToolResult::error(access->noProjectText(arguments));
    const auto given = existingAbsolutePath(arguments, "file_path");
    if (!given)
        co_return MCPToolResult::error("file_path must point to an existing audio file.");
    // A pipe or a device is no audio file; the copy would wait on it or read it forever.
    std::error_code unreadable;
    if (!std::filesystem::is_regular_file(*given, unreadable))
        co_return MCPToolResult::error(
            "file_path must point to an existing audio file: this is not a regular file (it is a pipe, a device or a "
            "folder).");
    const std::filesystem::path source = *given;
    if (!isMusicFileExtension(source))
        co_return MCPToolResult::error("Use .m4a, .mp3, .wav or .aiff.");
    // When the size cannot be read, file_size returns its largest value and sets unreadable, so
    // the file goes on to the probe instead of being called empty.
    if (std::filesystem::file_size(source, unreadable) == 0 && !unreadable)
        co_return MCPToolResult::error("file_path must point to an existing audio file: this file is empty.");
    // The name makes no song: a file whose sound cannot be decoded would be copied and
    // then left out of every export.
    auto probe = [source] { return holdsDecodableSound(source); };
    const bool isSound = co_await runBlocking(access->host().workers(), probe);
    if (!isSound)
        co_return MCPToolResult::error(
            "file_path must point to an existing audio file: no sound in this file can be decoded.");

    std::string failure;
    std::optional<ProjectEdits> edits;
    try {
        // Read first: a project whose edits cannot be read gets no copy at all.
        edits = access->currentEdits(*bundle);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!edits)
        co_return MCPToolResult::error("Could not add music: " + failure);

    std::string stored;
    try {
        // The lambda captures copies of bundle and path, so the worker does not reach into the
        // coroutine's own variables.
        const ProjectBundle target = *bundle;
        auto copy = [target, source] { return target.importMusic(source); };
        stored = co_await runBlocking(access->host().workers(), copy);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // stored doubles as the success flag: an exception in the copy leaves it empty and its text in
    // failure.
    if (stored.empty())
        co_return MCPToolResult::error("Could not add music: " + failure);

    MusicTrack track;
    track.file = stored;
    track.title = source.stem().string();
    track.ducks = false;
    // Replaces whatever music the edits named before.
    edits->audio.music = track;
    try {
        access->storeEdits(*edits, *bundle);
    } catch (const std::exception& e) {
        // The edits naming this copy were not stored, so it would stay behind in the bundle
        // unused.
        removeQuietly(bundle->musicFolder() / stored);
        co_return MCPToolResult::error(std::string("Could not add music: ") + e.what());
    }
    co_return MCPToolResult::text("Added music to " + projectName(*bundle) + ".");
}

}  // namespace mirovan
