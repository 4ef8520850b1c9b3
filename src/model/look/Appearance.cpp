/*
 * Reads, writes, limits and compares the stage look. Loading parses the stored text, and the
 * decoder fills a default look member by member and normalizes it; saving normalizes a copy before
 * encoding it. The field visitor connects these paths: the decoder passes it a mutable look, the
 * encoder and the change report a const one. The shot methods count slots from 1, while the vector
 * behind them counts from 0.
 */
#include "model/look/Appearance.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "model/look/LenientMember.h"
#include "model/look/MotionPreset.h"
#include "model/look/NumericClamp.h"
#include "model/project/DocumentDecoding.h"
#include "platform/core/SettingsStore.h"

namespace mirovan {

namespace {

// Chooses the branch for optional fields at compile time. It matches only the plain type, so a
// const or reference type has to be stripped before asking.
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Every field with its name and JSON key, in declaration order. One list drives the
// coder and the change report, so they cannot drift apart.
template <class Look, class Visit>
void visitFields(Look& look, Visit&& visit) {
    // A field left out of this list is neither stored, read back nor reported as changed.
    // unknownKeys is left out: the coder handles it separately, and a difference there shows in
    // operator== but not in changedFieldNames.
    visit("backgroundKind", "backgroundKind", look.backgroundKind);
    visit("wallpaperBlur", "wallpaperBlur", look.wallpaperBlur);
    visit("ambientIntensity", "ambientIntensity", look.ambientIntensity);
    visit("ambientStyle", "ambientStyle", look.ambientStyle);
    visit("ambientBase", "ambientBase", look.ambientBase);
    visit("gradientIndex", "gradientIndex", look.gradientIndex);
    visit("motionIndex", "motionIndex", look.motionIndex);
    visit("color", "color", look.color);
    visit("imagePath", "imagePath", look.imagePath);
    visit("stagePhoneScale", "stagePhoneScale", look.stagePhoneScale);
    visit("floatingScreenLength", "floatingScreenLength", look.floatingScreenLength);
    visit("shadowIntensity", "shadowIntensity", look.shadowIntensity);
    visit("alwaysOnTop", "alwaysOnTop", look.alwaysOnTop);
    visit("canvasAspect", "canvasAspect", look.canvasAspect);
    visit("stagePhoneOffset", "stagePhoneOffset", look.stagePhoneOffset);
    visit("frameSelection", "frameSelection", look.frameSelection);
    visit("genericFrame", "genericFrame", look.genericFrame);
    visit("showsTouches", "showsTouches", look.showsTouches);
    visit("touchStyle", "touchStyle", look.touchStyle);
    visit("adaptsTouchColor", "adaptsTouchColor", look.adaptsTouchColor);
    visit("smoothsPointer", "smoothsPointer", look.smoothsPointer);
    visit("showsFrontCamera", "showsFrontCamera", look.showsFrontCamera);
    visit("touchColor", "touchColor", look.touchColor);
    visit("cleanStatusBar", "cleanStatusBar", look.cleanStatusBar);
    visit("statusBarClock", "statusBarClock", look.statusBarClock);
    visit("phoneTweaks", "phoneTweaks", look.phoneTweaks);
    visit("silencesNotificationsWhileRecording", "silencesNotificationsWhileRecording",
          look.silencesNotificationsWhileRecording);
    visit("animationSpeed", "animationSpeed", look.animationSpeed);
    visit("screenProfile", "screenProfile", look.screenProfile);
    visit("zoomDepth", "zoomDepth", look.zoomDepth);
    visit("cameraFeel", "cameraFeel", look.cameraFeel);
    visit("zoomAim", "zoomAim", look.zoomAim);
    visit("phoneEntrance", "phoneEntrance", look.phoneEntrance);
    // For this field and the next two the name and the JSON key differ: the change report says
    // exportFrameRate, the stored member is recordingFrameRate. Changing a key would leave
    // existing values unread and move them among the unknown keys.
    visit("exportFrameRate", "recordingFrameRate", look.exportFrameRate);
    visit("exportFormat", "recordingFormat", look.exportFormat);
    visit("exportResolution", "recordingResolution", look.exportResolution);
    visit("recordingCountdown", "recordingCountdown", look.recordingCountdown);
    visit("liveAutoZoom", "liveAutoZoom", look.liveAutoZoom);
    visit("recordsPhoneSound", "recordsPhoneSound", look.recordsPhoneSound);
    visit("recordsVoice", "recordsVoice", look.recordsVoice);
    visit("recordsWebcam", "recordsWebcam", look.recordsWebcam);
    visit("webcamDeviceID", "webcamDeviceID", look.webcamDeviceID);
    visit("webcam", "webcam", look.webcam);
    visit("shots", "shots", look.shots);
    visit("cues", "cues", look.cues);
}

// A text per field for the change report. An absent optional renders as an object, which
// no present value of an optional field (a text or a number) can equal.
std::string renderedField(const Json& json) {
    // The replace handler substitutes invalid UTF-8 in a text field; the default handler would
    // throw in the middle of a comparison.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <class T>
Json encodedField(const T& value) {
    if constexpr (IsOptional<T>::value)
        return value ? encodeJson(*value) : Json::object({{"absent", true}});
    else
        return encodeJson(value);
}

}  // namespace

// Works on a copy, so fields not named here pass through unchanged.
Appearance Appearance::normalized() const {
    static const Appearance defaults;
    Appearance look = *this;
    look.wallpaperBlur = clampedOrDefault(wallpaperBlur, 0, 40, defaults.wallpaperBlur);
    look.ambientIntensity = clampedOrDefault(ambientIntensity, 0.2, 1, defaults.ambientIntensity);
    look.stagePhoneScale = clampedOrDefault(stagePhoneScale, 0.5, 0.95, defaults.stagePhoneScale);
    look.shadowIntensity = clampedOrDefault(shadowIntensity, 0, 1, defaults.shadowIntensity);
    look.genericFrame = genericFrame.clamped();
    look.zoomDepth = clampedOrDefault(zoomDepth, 1.3, 3.0, defaults.zoomDepth);
    look.stagePhoneOffset = {clampedOrDefault(stagePhoneOffset.x, -0.5, 0.5, 0),
                             clampedOrDefault(stagePhoneOffset.y, -0.5, 0.5, 0)};
    // The negated test also catches NaN, along with infinity, zero and negative lengths. Such a
    // length becomes absent instead of being moved to a limit.
    if (floatingScreenLength && !(std::isfinite(*floatingScreenLength) && *floatingScreenLength > 0))
        look.floatingScreenLength.reset();
    // Indexes move to the nearest end: with a maximum of 16, 20 becomes 16 and -3 becomes 0.
    look.gradientIndex = std::clamp(gradientIndex, 0, kMaxGradientIndex);
    // The upper bound is the last preset's index, so the preset list must hold at least one entry:
    // std::clamp requires its low bound not to exceed its high one.
    look.motionIndex = std::clamp(motionIndex, 0, static_cast<int>(MotionPreset::all().size()) - 1);
    // A short list gains empty slots at its end; a longer one loses the shots after the ninth.
    look.shots.resize(kShotSlots);
    return look;
}

Appearance Appearance::load(const SettingsStore& store) {
    const auto stored = store.value(kSettingsKey);
    // A setting stored as something other than text gives a null pointer here and counts as no
    // look.
    const auto* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
    if (!text)
        return {};
    // The fallback look and a decoded one differ in a detail: defaults use h264, while a readable
    // object without a format member gets hevc.
    try {
        return decodeJson<Appearance>(parseJson(*text));
    } catch (const JsonParseError&) {
    } catch (const JsonDecodeError&) {
    }
    return {};
}

void Appearance::save(const Appearance& look, SettingsStore& store) {
    std::string text;
    try {
        text = writeJson(encodeJson(look.normalized()));
    } catch (const JsonWriteError&) {
        return;
    }
    // Reached only once the complete text exists, so a failed encoding cannot replace the stored
    // look.
    store.setString(kSettingsKey, std::move(text));
}

// With slots 1, 2 and 4 filled the answer is 3. Slots past the end of a short vector are not
// considered, so the look should be normalized first.
std::optional<int> Appearance::firstEmptyShotSlot() const {
    for (size_t i = 0; i < shots.size() && i < kShotSlots; ++i)
        if (!shots[i])
            return static_cast<int>(i) + 1;
    return std::nullopt;
}

// Works on the filled slots paired with their numbers. With A, B, C in slots 1 to 3 and D in 5,
// moving 1 to 3 gives B, C, A, D, and moving 5 to 2 gives A, D, B, C, both packed into slots 1 to
// 4.
void Appearance::moveShot(int from, int to) {
    std::vector<std::pair<int, Shot>> filled;
    for (size_t i = 0; i < shots.size(); ++i)
        if (shots[i])
            filled.emplace_back(static_cast<int>(i) + 1, *shots[i]);
    auto moving = std::find_if(filled.begin(), filled.end(), [from](const auto& pair) { return pair.first == from; });
    if (moving == filled.end())
        return;
    // Copied before the erase, which invalidates the iterator; the target is searched for
    // afterwards for the same reason.
    const auto moved = *moving;
    filled.erase(moving);

    auto target = std::find_if(filled.begin(), filled.end(), [to](const auto& pair) { return pair.first == to; });
    if (target != filled.end()) {
        // Moving towards higher slots places the shot after the target, moving towards lower ones
        // before it.
        if (from < to)
            ++target;
    } else {
        // An empty target slot means the place before the next higher filled slot, or the end when
        // there is none. Equal from and to also arrive here, as the shot was just removed; it
        // returns to its place in the order, but gaps are still closed.
        target = std::find_if(filled.begin(), filled.end(), [to](const auto& pair) { return pair.first > to; });
    }
    filled.insert(target, moved);

    // Clears every slot before refilling. The size grows beyond nine if there are more shots, so
    // none is lost.
    shots.assign(std::max<size_t>(kShotSlots, filled.size()), std::nullopt);
    for (size_t i = 0; i < filled.size(); ++i)
        shots[i] = filled[i].second;
}

// Compares fields by their encoded text, so a difference that the encoding does not show is not
// reported. The second visit sets the order of the names.
std::vector<std::string> Appearance::changedFieldNames(const Appearance& other) const {
    std::map<std::string, std::string> theirs;
    visitFields(other, [&](const char* name, const char*, const auto& field) {
        theirs[name] = renderedField(encodedField(field));
    });
    std::vector<std::string> names;
    visitFields(*this, [&](const char* name, const char*, const auto& field) {
        auto it = theirs.find(name);
        if (it == theirs.end() || it->second != renderedField(encodedField(field)))
            names.emplace_back(name);
    });
    return names;
}

Json JsonCoder<std::vector<std::optional<Shot>>>::encode(const std::vector<std::optional<Shot>>& shots) {
    Json json = Json::array();
    // An empty slot must still write its null, because a shot's position in the array is its slot.
    for (const auto& shot : shots)
        json.push_back(shot ? encodeJson(*shot) : Json());
    return json;
}

Appearance JsonCoder<Appearance>::decode(JsonNode json) {
    // load() catches this error and returns the default look.
    if (!json.isObject())
        throw JsonDecodeError("expected an object for the stage look");
    Appearance look;
    // Looks saved before the format choice was stored were recorded in HEVC.
    look.exportFormat = RecordingFormat::hevc;
    // Collected during the visit and needed complete below, where members outside this list are
    // kept as unknown. The views point to string literals, so they stay valid.
    std::vector<std::string_view> codingKeys;
    visitFields(look, [&](const char*, const char* key, auto& field) {
        readLenient(json, key, field);
        codingKeys.emplace_back(key);
    });
    look.unknownKeys = collectUnknownKeys(json, codingKeys);
    std::set<Uuid> taken;
    renewRepeatedIds(look.cues, taken, "cues");
    return look.normalized();
}

Json JsonCoder<Appearance>::encode(const Appearance& look) {
    JsonObjectWriter writer;
    visitFields(look, [&](const char*, const char* key, const auto& field) {
        using Field = std::decay_t<decltype(field)>;
        // The parameter is a const reference, so its type is decayed first; otherwise IsOptional
        // would never match.
        if constexpr (IsOptional<Field>::value)
            writer.setOptional(key, field);
        else
            writer.set(key, field);
    });
    return withUnknownKeys(writer.take(), look.unknownKeys);
}

}  // namespace mirovan
