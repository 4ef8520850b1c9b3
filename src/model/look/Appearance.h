#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/look/CameraSettings.h"
#include "model/look/FrameSelection.h"
#include "model/look/GenericFrameStyle.h"
#include "model/look/LookEnums.h"
#include "model/look/RGBAColor.h"
#include "model/look/RecordingOptions.h"
#include "model/look/Shot.h"
#include "model/phone/Cue.h"
#include "model/phone/PhoneTweaks.h"
#include "model/phone/ScreenProfile.h"
#include "model/project/webcam/WebcamBubble.h"
#include "platform/core/Geometry.h"
#include "platform/core/UnknownKeys.h"

namespace mirovan {

class SettingsStore;

// The stage look: background, phone placement and frame, touches, the phone's demo
// preparation, camera feel, recording and export options, webcam bubble, nine shot
// slots and the cues. Stored as JSON in the settings ("appearance.v1") and as the
// "look" member of a project's edits.
struct Appearance {
    static constexpr int kShotSlots = 9;
    static constexpr int kMaxGradientIndex = 16;
    static constexpr const char* kSettingsKey = "appearance.v1";

    BackgroundKind backgroundKind = BackgroundKind::wallpaper;
    double wallpaperBlur = 0;
    double ambientIntensity = 0.85;
    AmbientStyle ambientStyle = AmbientStyle::glow;
    RGBAColor ambientBase{0.02, 0.02, 0.03, 1};
    int gradientIndex = 0;
    int motionIndex = 0;
    RGBAColor color{0.11, 0.11, 0.13, 1};
    // A background image file. Read only as an image, never followed into a special file.
    std::optional<std::string> imagePath;
    double stagePhoneScale = 0.86;
    std::optional<double> floatingScreenLength;
    double shadowIntensity = 0.6;
    bool alwaysOnTop = true;
    CanvasAspect canvasAspect = CanvasAspect::free;
    Point stagePhoneOffset{0, 0};
    FrameSelection frameSelection;
    GenericFrameStyle genericFrame;
    bool showsTouches = true;
    TouchStyle touchStyle = TouchStyle::ring;
    bool adaptsTouchColor = true;
    bool smoothsPointer = true;
    bool showsFrontCamera = true;
    RGBAColor touchColor{1, 1, 1, 1};
    bool cleanStatusBar = false;
    StatusBarClock statusBarClock = StatusBarClock::noon;
    PhoneTweaks phoneTweaks;
    bool silencesNotificationsWhileRecording = false;
    AnimationSpeed animationSpeed = AnimationSpeed::normal;
    ScreenProfile screenProfile = ScreenProfile::native;
    double zoomDepth = 1.8;
    CameraFeel cameraFeel = CameraFeel::balanced;
    ZoomAim zoomAim = ZoomAim::smart;
    PhoneEntrance phoneEntrance = PhoneEntrance::blurRise;
    RecordingFrameRate exportFrameRate = RecordingFrameRate::sixty;
    RecordingFormat exportFormat = RecordingFormat::h264;
    RecordingResolution exportResolution = RecordingResolution::window;
    bool recordingCountdown = true;
    bool liveAutoZoom = false;
    bool recordsPhoneSound = false;
    bool recordsVoice = false;
    bool recordsWebcam = false;
    std::string webcamDeviceID;
    WebcamBubble webcam;
    std::vector<std::optional<Shot>> shots = std::vector<std::optional<Shot>>(kShotSlots);
    std::vector<Cue> cues;
    // Keys written by a newer version, kept for the next save.
    UnknownKeys unknownKeys{};

    // Clamped fields in range, exactly nine shot slots, a floating length only when
    // finite and positive.
    Appearance normalized() const;

    // The stored look, or the default one when none is stored or it cannot be read.
    static Appearance load(const SettingsStore& store);
    // Stores the normalized look; a look that cannot be encoded (a non-finite number)
    // leaves the stored value as it was.
    static void save(const Appearance& look, SettingsStore& store);

    // 1…9, or nothing when every slot is filled.
    std::optional<int> firstEmptyShotSlot() const;
    // Moves the shot in slot `from` before or after the shot in slot `to` and packs the
    // shots into the first slots. An empty `from` changes nothing.
    void moveShot(int from, int to);
    // Names of the fields (not JSON keys) whose values differ, in declaration order.
    std::vector<std::string> changedFieldNames(const Appearance& other) const;

    friend bool operator==(const Appearance&, const Appearance&) = default;
};

// Written with null for an empty slot; read by the look's lenient reading.
template <>
struct JsonCoder<std::vector<std::optional<Shot>>> {
    static Json encode(const std::vector<std::optional<Shot>>& shots);
};

// Decoding never fails for a bad member: each falls back to its default (an absent or
// unreadable "recordingFormat" becomes hevc) and the result is normalized. In the shots
// and cues only the bad entry is lost (a shot's slot stays empty); a cue repeating an
// earlier id gets a fresh one. Only a value that is no object fails. Unknown keys are
// kept. Encoding writes the look as it is.
template <>
struct JsonCoder<Appearance> {
    static Appearance decode(JsonNode json);
    static Json encode(const Appearance& look);
};

}  // namespace mirovan
