/*
 * Reads and writes the edit document and filters the recorded flags. Decoding goes through the
 * known keys in turn, then gathers the keys it doesn't know, and last makes ids unique across the
 * lists; encoding joins the known values with the keys that were kept. A new field therefore needs
 * a place in the key list, in decode and in encode alike.
 */
#include "model/project/edit/ProjectEdits.h"

#include <algorithm>
#include <cmath>

#include "model/project/DocumentDecoding.h"
#include "model/project/edit/EditLimits.h"

namespace mirovan {

namespace {

// These names have to match the keys read in decode and set in encode, since they decide what
// counts as unknown. The size is spelled out: a seventeenth name fails to compile until it is
// raised, but a missing one compiles and leaves an empty entry at the end.
constexpr std::array<std::string_view, 16> kProjectEditsKeys{
    "aspect",        "look",         "slices", "zooms",      "cameraMode",  "masks",       "motionBlur", "captions",
    "showsCaptions", "captionStyle", "webcam", "webcamCues", "webcamMoves", "cameraTakes", "audio",      "removedFlags",
};

}  // namespace

std::vector<double> ProjectEdits::visibleFlags(const std::vector<double>& flags) const {
    std::vector<double> visible;
    for (double flag : flags) {
        // Times are compared with a tolerance rather than for equality, so a removed time of 12
        // also hides a flag at 12.00005. One entry hides every flag that close, and an entry near
        // no flag has no effect.
        bool removed = std::any_of(removedFlags.begin(), removedFlags.end(),
                                   [&](double time) { return std::fabs(flag - time) < 0.0001; });
        if (!removed)
            visible.push_back(flag);
    }
    return visible;
}

ProjectEdits JsonCoder<ProjectEdits>::decode(JsonNode json) {
    JsonObjectReader reader(json, "an edit document");
    ProjectEdits edits;
    edits.aspect = reader.required<CanvasAspect>("aspect");
    edits.look = reader.required<Appearance>("look");
    edits.slices = reader.required<std::vector<ClipSlice>>("slices");
    // Runs on the slices as soon as they are read. The throw leaves the caller without a
    // half-filled document, because edits is local until the return.
    if (auto breach = editLimitBreach(edits.slices))
        throw JsonDecodeError(*breach, "slices");
    edits.zooms = reader.required<std::vector<ZoomBlock>>("zooms");
    edits.cameraMode = reader.required<CameraMode>("cameraMode");
    // The fallbacks from here on repeat the member defaults of ProjectEdits, including true for
    // showsCaptions. Change both together, or a document without the key will differ from a
    // freshly made value.
    edits.masks = reader.optional<std::vector<MaskRegion>>("masks", {});
    edits.motionBlur = reader.optional<bool>("motionBlur", false);
    edits.captions = reader.optional<std::vector<CaptionLine>>("captions", {});
    edits.showsCaptions = reader.optional<bool>("showsCaptions", true);
    edits.captionStyle = reader.optional<CaptionStyle>("captionStyle", CaptionStyle{});
    edits.webcam = reader.optional<WebcamBubble>("webcam", WebcamBubble{});
    edits.webcamCues = reader.optional<std::vector<WebcamCue>>("webcamCues", {});
    edits.webcamMoves = reader.optional<std::vector<WebcamKeyframe>>("webcamMoves", {});
    edits.cameraTakes = reader.optional<std::vector<CameraTake>>("cameraTakes", {});
    edits.audio = reader.optional<AudioMix>("audio", AudioMix{});
    edits.removedFlags = readTimes(reader, "removedFlags");
    edits.unknownKeys = collectUnknownKeys(json, kProjectEditsKeys);
    // One id space for every kind: the editor's selection holds ids of any kind.
    std::set<Uuid> taken;
    // The same set runs through all these calls, so their order decides who keeps a shared id:
    // when a slice and a zoom carry the same one, the slice keeps it and the zoom is renewed.
    renewRepeatedIds(edits.slices, taken, "slices");
    renewRepeatedIds(edits.zooms, taken, "zooms");
    renewRepeatedIds(edits.masks, taken, "masks");
    renewRepeatedIds(edits.captions, taken, "captions");
    renewRepeatedIds(edits.webcamCues, taken, "webcamCues");
    renewRepeatedIds(edits.cameraTakes, taken, "cameraTakes");
    return edits;
}

Json JsonCoder<ProjectEdits>::encode(const ProjectEdits& edits) {
    // Every known key is written even when it holds its default, so the output doesn't depend on
    // the fallbacks in decode.
    Json known = JsonObjectWriter()
                     .set("aspect", edits.aspect)
                     .set("look", edits.look)
                     .set("slices", edits.slices)
                     .set("zooms", edits.zooms)
                     .set("cameraMode", edits.cameraMode)
                     .set("masks", edits.masks)
                     .set("motionBlur", edits.motionBlur)
                     .set("captions", edits.captions)
                     .set("showsCaptions", edits.showsCaptions)
                     .set("captionStyle", edits.captionStyle)
                     .set("webcam", edits.webcam)
                     .set("webcamCues", edits.webcamCues)
                     .set("webcamMoves", edits.webcamMoves)
                     .set("cameraTakes", edits.cameraTakes)
                     .set("audio", edits.audio)
                     .set("removedFlags", edits.removedFlags)
                     .take();
    return withUnknownKeys(std::move(known), edits.unknownKeys);
}

}  // namespace mirovan
