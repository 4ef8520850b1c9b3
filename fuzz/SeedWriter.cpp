// Writes the fuzz targets' first inputs, each made by our own encoders, into one folder
// per target: seed-writer <corpus root>.
#include <filesystem>
#include <fstream>
#include <string>

#include "model/look/Appearance.h"
#include "model/look/LookPreset.h"
#include "model/mask/MaskRegion.h"
#include "model/mask/SmartMaskFrames.h"
#include "model/phone/Cue.h"
#include "model/project/edit/ProjectEdits.h"
#include "model/project/recording/ProjectMeta.h"
#include "model/project/recording/RecordingLog.h"
#include "model/project/recording/VideoSegment.h"
#include "platform/core/JsonDocument.h"

using namespace mirovan;
namespace fs = std::filesystem;

namespace {

// Set once by main, before the first seed call; seed builds each path from it.
fs::path root;

// Writes one input as a file of its own, named after the seed. A file already there under that
// name is replaced, so running the program again refreshes the corpus instead of appending to it.
void seed(const char* target, const std::string& name, const std::string& text) {
    // Opening a stream does not create folders, so this has to come first. It does nothing when an
    // earlier seed has already made the target's folder.
    fs::create_directories(root / target);
    // Binary mode keeps zero bytes and line ends as they are, which the encoded frames need. The
    // unnamed stream closes at the end of the statement, so the file is flushed before the next
    // seed.
    std::ofstream(root / target / (name + ".seed"), std::ios::binary) << text;
}

// For types with a JSON encoder; text from a special writer and raw bytes go to seed directly.
template <class T>
void seedValue(const char* target, const std::string& name, const T& value) {
    seed(target, name, writeJson(encodeJson(value)));
}

// One cue for each of four action kinds, with the rest left at the defaults. The typed text holds
// double quotes, which the JSON writer must escape.
std::vector<Cue> cues() {
    std::vector<Cue> cues(4);
    cues[0].action.value = CueAction::Notification{"Lunch", "Table for two at noon"};
    cues[1].action.value = CueAction::OpenLink{"https://example.com/menu?day=1"};
    cues[2].action.value = CueAction::TypeText{"hello 'world' \"quoted\" $HOME"};
    cues[3].action.value = CueAction::PressKey{SystemKey::home};
    return cues;
}

// Fills the optional parts too, so the encoder writes them out; main pairs this with a default
// MaskRegion for the opposite case. Both track keys, at 1 and 2, lie within the mask's span of 1
// to 3.5.
MaskRegion mask() {
    MaskRegion mask;
    mask.start = 1;
    mask.end = 3.5;
    mask.rect = {{0.1, 0.2}, {0.3, 0.1}};
    mask.style = MaskStyle::pixelate;
    mask.track = {MaskKey{1, {{0.1, 0.2}, {0.3, 0.1}}, false}, MaskKey{2, {{0.2, 0.2}, {0.3, 0.1}}, true}};
    mask.shapeFile = "0A1B2C3D-0000-4000-8000-000000000000.smartmask";
    SmartMaskPrompt prompt;
    prompt.time = 1.5;
    prompt.box = Rect{{0.1, 0.1}, {0.2, 0.2}};
    prompt.clicks = {SmartMaskClick{{0.15, 0.15}, true}, SmartMaskClick{{0.2, 0.2}, false}};
    prompt.level = 2;
    mask.shapePrompt = prompt;
    mask.textTarget = "Total";
    return mask;
}

// Three frames: times, outlines and regions hold three entries each, and pixels holds 3 * 32 * 32
// = 3072 bytes, one per cell. Changing the number of frames or the side means changing all of
// these together.
SmartMaskFrames frames() {
    SmartMaskFrames frames;
    frames.times = {0.5, 0.55, 0.6};
    frames.side = 32;
    frames.pixels.assign(3 * 32 * 32, 0);
    // i % 32 is the column and i / 32 % 32 the row within a frame, so each frame gets the same
    // block: columns 9 to 19, rows 5 to 31. For example i = 1193 is in the second frame, column 9,
    // row 5, and becomes 255.
    for (size_t i = 0; i < frames.pixels.size(); ++i)
        frames.pixels[i] = (i % 32 > 8 && i % 32 < 20 && i / 32 % 32 > 4) ? 255 : 0;
    // Only the first frame has an outline, so both the present and the absent form get encoded.
    frames.outlines = {SmartMaskOutline{{{0.25, 0.125}, {0.375, 0.75}}, 0.0625}, std::nullopt, std::nullopt};
    frames.regions = {Rect{{0, 0}, {1, 1}}, Rect{{0.1, 0.2}, {0.5, 0.5}}, Rect{{0, 0}, {1, 1}}};
    return frames;
}

// Copies by range, so zero bytes inside the data do not end the string.
std::string bytesText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

Appearance look() {
    Appearance look;
    look.imagePath = "/home/user/Pictures/wall.png";
    look.floatingScreenLength = 6.1;
    look.cues = cues();
    return look;
}

// Nests look() and mask() in one document, so their encoders are exercised inside the project as
// well as by their own seeds.
ProjectEdits edits() {
    ProjectEdits edits;
    edits.look = look();
    ClipSlice slice;
    slice.start = 0;
    slice.end = 12.5;
    slice.speed = 2;
    // The slices run from 0 to 12.5 and from 14 to 20, which leaves a gap between them; only the
    // first changes the speed.
    edits.slices = {slice, ClipSlice{}};
    edits.slices[1].start = 14;
    edits.slices[1].end = 20;
    ZoomBlock zoom;
    zoom.start = 2;
    zoom.end = 4;
    edits.zooms = {zoom};
    edits.masks = {mask()};
    CaptionLine caption;
    caption.start = 1;
    caption.end = 2;
    caption.text = "Tap the plus button";
    edits.captions = {caption};
    WebcamCue cue;
    cue.start = 0.5;
    cue.end = 9;
    edits.webcamCues = {cue};
    edits.webcamMoves = {WebcamKeyframe{}};
    MusicTrack music;
    music.file = "0A1B2C3D-song.mp3";
    music.title = "Song";
    edits.audio.music = music;
    edits.removedFlags = {3.25};
    return edits;
}

// Each sample differs in which optional parts it has: the first has no pointer set here, the third
// is pressed and the fourth has fingers.
RecordingLog log() {
    RecordingLog log;
    for (int i = 0; i < 4; ++i) {
        LiveSample sample;
        // The 60.0 keeps the division in floating point; with an integer 60 all four times would
        // be 0.
        sample.time = i / 60.0;
        sample.zoom = 1 + i * 0.1;
        if (i > 0)
            sample.pointer = Point{0.25 * i, 0.5};
        sample.isPressed = i == 2;
        if (i == 3)
            sample.fingers = std::vector<Point>{{0.1, 0.2}, {0.3, 0.4}};
        log.samples.push_back(sample);
    }
    log.flags = {0.05};
    log.keystrokes = {0.02, 0.04};
    log.webcamMoves = {WebcamKeyframe{}};
    return log;
}

ProjectMeta meta() {
    ProjectMeta meta;
    meta.createdAt = Date{789'000'000};
    meta.deviceModel = "Pixel 8 Pro";
    meta.displayRotation = ScreenRotation::quarter;
    meta.videoSize = {1080, 2400};
    meta.duration = 20.25;
    meta.source = ProjectSource::recorded;
    return meta;
}

// The skin layout fuzzer puts files called back.png and mask.png in its folder, so a picture
// renamed here must be renamed there too. The 1080 by 2400 display sits at 60, 100 in the 1200 by
// 2600 layout, leaving 60 at each side and 100 above and below.
const char* kSkinLayout = R"(parts {
    portrait {
        background {
            image back.png
        }
        foreground {
            mask mask.png
        }
    }
    device {
        display {
            width 1080
            height 2400
            x 0
            y 0
            corner_radius 48
        }
    }
}
layouts {
    portrait {
        width 1200
        height 2600
        color 0x000000
        event EV_SW:0:1
        part1 {
            name portrait
            x 0
            y 0
        }
        part2 {
            name device
            x 60
            y 100
        }
    }
}
)";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    root = argv[1];
    seedValue("project_edits", "full", edits());
    seedValue("project_edits", "empty", ProjectEdits{});
    // Uses the streaming writer, not seedValue, so the corpus starts from that writer's own text.
    seed("recording_log", "log", writeRecordingLogText(log()));
    seed("recording_log", "empty", writeRecordingLogText(RecordingLog{}));
    seedValue("recording_documents", "meta", meta());
    seedValue("recording_documents", "segments",
              std::vector<VideoSegment>{{"video-0.mov", 0, 10.5, 1080, 2400}, {"video-1.mov", 10.5, 20, 2400, 1080}});
    seedValue("recording_documents", "audio", AudioTrackInfo{"audio.pcm", 0.25, 48000, 2, 960000});
    seedValue("look", "preset", LookPreset::from(look()));
    seedValue("look", "appearance", look());
    seedValue("mask", "masks", std::vector<MaskRegion>{mask(), MaskRegion{}});
    // mask() always sets the prompt, so the dereference holds, and the temporary mask lives until
    // the call returns.
    seedValue("mask", "prompt", *mask().shapePrompt);
    seedValue("cue", "cues", cues());
    seed("skin_layout", "layout", kSkinLayout);
    seed("smart_mask_frames", "frames", bytesText(frames().encodedData()));
    // A side but no frames: the encoding of a record whose lists are empty.
    SmartMaskFrames empty;
    empty.side = 256;
    seed("smart_mask_frames", "empty", bytesText(empty.encodedData()));
    seed("json_parser", "project", writeJson(encodeJson(edits())));
    // Edge cases for the parser: negative zero, exponents, both ends of the signed 64-bit range,
    // the largest unsigned 64-bit number and the one after it, each short escape, a surrogate
    // pair, a raw non-ASCII letter, an empty key and empty containers. The adjacent literals join
    // into one document.
    seed("json_parser", "values",
         R"({"a":[-0,0.5,-1.5e-7,1E+300,9223372036854775807,-9223372036854775808,18446744073709551615,)"
         R"(18446744073709551616,0.2222222222200000756381],"b":"\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00é",)"
         R"("c":{"":[],"d":{}},"e":[true,false,null]})");
    return 0;
}
