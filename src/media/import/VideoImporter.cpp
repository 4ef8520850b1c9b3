/*
 * Builds a project bundle from a probed video in two stages. importVideo first works out the
 * phone's placement, then hands writeBundle to the background executor and resumes with the
 * finished bundle. writeBundle claims a folder, copies the video, extracts its sound, and writes
 * segments, log, metadata and edits in turn, checking for a stop request after the long steps. An
 * error after the claim removes the whole folder, so callers get a complete bundle or none.
 */
#include "media/import/VideoImporter.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "media/import/AudioExtraction.h"
#include "media/import/MotionSampler.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/RecordingScene.h"
#include "model/project/edit/ProjectEdits.h"
#include "model/project/recording/ProjectMeta.h"
#include "platform/core/FreedMemory.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"

namespace mirovan {

namespace {

const LogCategory kVideoImporterLog("VideoImporter");

// Width over height, used when the video's size has a zero side.
constexpr double kUnknownAspect = 6.0 / 13.0;

Size stageSize(CanvasAspect aspect) {
    switch (aspect) {
    case CanvasAspect::free:
    case CanvasAspect::widescreen: return {1280, 720};
    case CanvasAspect::portrait: return {720, 1280};
    case CanvasAspect::square: return {720, 720};
    case CanvasAspect::classic: return {960, 720};
    }
    return {1280, 720};
}

// Gives the extension without its dot: "clip.MOV" becomes "mov", and a name without one counts as
// "mp4". The lambda takes unsigned char because std::tolower is undefined for negative values.
std::string lowerExtension(const std::filesystem::path& url) {
    std::string extension = url.extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension.empty() ? "mp4" : extension;
}

// Claims the first free bundle name by creating its folder: a folder made meanwhile by
// another import moves on to the next name.
std::filesystem::path claimBundle(const std::string& name, const std::filesystem::path& folder) {
    for (;;) {
        // create_directory returns false when the folder already exists, which repeats the search;
        // other failures throw and end the loop. The parent folder must exist by now.
        const auto url = VideoImporter::freeBundleURL(name, folder);
        if (std::filesystem::create_directory(url))
            return url;
    }
}

}  // namespace

std::filesystem::path VideoImporter::freeBundleURL(const std::string& name, const std::filesystem::path& folder) {
    std::filesystem::path candidate = folder / (name + ".mirovan");
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    for (int number = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate)); ++number)
        candidate = folder / (name + " " + std::to_string(number) + ".mirovan");
    return candidate;
}

PhonePlacement VideoImporter::placement(const ImportedVideo& video, const VideoImportOptions& options) {
    const Size stage = stageSize(look.canvasAspect);
    // The generic frame stands unless an iPhone was chosen or a skin that matches the aspect also
    // has its images.
    ResolvedFrame frame{ResolvedFrame::Generic{look.genericFrame, std::nullopt}};
    if (options.iPhone) {
        frame = {ResolvedFrame::IPhone{look.genericFrame, *options.iPhone}};
    } else {
        const double aspect =
            video.size.width > 0 && video.size.height > 0 ? video.size.width / video.size.height : kUnknownAspect;
        if (auto skin = DeviceSkin::matching(look.frameSelection, std::nullopt, frames.skins().get(), aspect))
            if (auto images = frames.images(*skin))
                frame = {ResolvedFrame::Skin{skin->rotated(ScreenRotation::natural), *images}};
    }
    return {stage, RecordingScene::layout(look, frame, stage, video.size).phoneRect};
}

ProjectBundle VideoImporter::writeBundle(const ImportedVideo& video, const VideoImportOptions& options,
                                         const std::filesystem::path& folder, const Appearance& look,
                                         const PhonePlacement& placement, std::stop_token stop) {
    std::filesystem::create_directories(folder);
    // Claimed outside the try block: if claiming itself fails, there is no folder of this import
    // to remove.
    const ProjectBundle bundle(claimBundle(video.url.stem().string(), folder));
    const auto stopped = [&stop] {
        if (stop.stop_requested())
            throw CancelledError();
    };
    try {
        bundle.createRecordingDirectory();
        // The copy keeps the source's container extension, and the segment below refers to it by
        // this name.
        const std::string file = "display-0." + lowerExtension(video.url);
        // A link is resolved once, so the copy, the sound and the sampler read one file.
        const std::filesystem::path source = userChosenFile(video.url).full();
        std::filesystem::copy_file(source, bundle.recordingFolder() / file);
        stopped();
        const VideoSegment segment{file, 0, video.duration, static_cast<int>(video.size.width),
                                   static_cast<int>(video.size.height)};
        if (video.hasAudio) {
            // A track without sound yields nothing, and the bundle then gets no track description.
            if (auto track = extractAudio(source, bundle.recordingFile("audio.pcm"), "audio.pcm"))
                bundle.writeTrackInfo(*track, "audio");
            stopped();
        }
        bundle.writeSegments({segment});
        bundle.writeLog(RecordingLog{});

        ProjectMeta meta;
        meta.createdAt = Date::now();
        if (options.iPhone)
            meta.deviceModel = options.iPhone->name;
        meta.isIPhone = options.iPhone.has_value();
        meta.videoSize = video.size;
        meta.placement = placement;
        meta.backingScale = 2.0;
        meta.duration = video.duration;
        meta.source = ProjectSource::imported;
        ProjectBundle::writeMeta(meta, bundle.metaFile());

        ProjectEdits edits;
        edits.aspect = look.canvasAspect;
        edits.look = look;
        // One slice from its default start to the video's end, so the first edit shows the full
        // recording.
        ClipSlice whole;
        whole.end = video.duration;
        edits.slices = {whole};
        edits.cameraMode = CameraMode::zoomBlocks;
        if (options.suggestsZooms) {
            auto samples = sampleMotion(source, video.size.width, video.size.height, video.duration, stop);
            // A stopped sampler returns the samples it has so far; throwing here keeps zooms from
            // being suggested from a partial run.
            stopped();
            edits.zooms = ZoomBlock::mergeSuggestions({}, MotionSample::zoomBlocks(std::move(samples), video.duration));
        }
        ProjectBundle::writeEdits(edits, bundle.editsFile());
    } catch (...) {
        // The folder was made by this import alone, so all of it goes.
        std::error_code ignored;
        // The error_code overload does not throw on file system errors, so a failed removal cannot
        // replace the error being passed on.
        std::filesystem::remove_all(bundle.url(), ignored);
        throw;
    }
    return bundle;
}

Task<ProjectBundle> VideoImporter::importVideo(ImportedVideo video, VideoImportOptions options,
                                               std::filesystem::path folder) {
    // Computed before the switch to the worker, because it uses the frame service, which belongs
    // to the main thread.
    const PhonePlacement where = placement(video, options);
    // Everything is captured by value, the look through its own copy, so the worker never reaches
    // into the importer or its frame service.
    auto work = [video, options, folder, look = look, where](std::stop_token stop) {
        ProjectBundle made = writeBundle(video, options, folder, look, where, stop);
        // The sampler decoded the whole video on this worker.
        returnFreedMemory();
        return made;
    };
    ProjectBundle bundle = co_await runBlocking(background, work);
    kVideoImporterLog.info("imported {} as {}", video.url.string(), bundle.url().string());
    co_return bundle;
}

}  // namespace mirovan
